#include "TAttemptReplies.h"

#include "core/db/TResultSet.h"
#include "core/paper/TCreateTest_GetHTMLID.h"

using namespace Qt::Literals::StringLiterals;

TReplyFields TAttemptReplies::ReplyFields(int historyID)
{
    // The reply log keeps no style: the question's style of today names the
    // input, as it does on the page rebuilt from today's bank.
    const auto rs = OpenDataSet(u"SELECT B.[AllTestID],B.[ChildTableName],B.[ChildTableID],A.[StyleID],B.[Reply] "
                                "FROM [ReplyLog] B INNER JOIN [AllTest] A ON A.[AllTestID]=B.[AllTestID] "
                                "WHERE B.[HistoryID]=? ORDER BY B.[ReplyLogID]"_s,
                                {historyID});
    const TCreateTest_GetHTMLID names;
    TReplyFields fields;
    for (; !rs->Eof(); rs->Next()) {
        const TTestHTMLIDRec id{int(rs->Field(0).AsInteger()), rs->Field(1).AsString(), int(rs->Field(2).AsInteger()),
                                int(rs->Field(3).AsInteger())};
        fields.insert(names.GetReplyID(id), rs->Field(4).AsString());
    }
    return fields;
}
