/*
 * Builds the shared-option section of a paper. The group row carries up to fifteen option texts
 * and an optional text of its own; ReadGroupItems loads the sub-questions of all groups in one
 * query and hands each to its group by BTESTID. AppendTestHTML writes a header listing the shared
 * options, a table with one letter select per sub-question plus its hidden answer, and a tool bar
 * of answers and explanations, advancing counter.TestNo once per sub-question. The group's picture
 * id governs picture replacement throughout.
 */
#include "TCreateTest_BTEST.h"

#include <array>

#include "core/paper/PageFormat.h"
#include "core/paper/PageTemplates.h"
#include "core/util/TextUtils.h"

using namespace Qt::Literals::StringLiterals;
using namespace PageTemplates;

namespace {

// Fifteen option members in letter order, shared by ReadOptions, ReplyItemsOf and GetOptionCount.
constexpr std::array OptionFields = {&TBTestRec::A, &TBTestRec::B, &TBTestRec::C, &TBTestRec::D, &TBTestRec::E,
                                     &TBTestRec::F, &TBTestRec::G, &TBTestRec::H, &TBTestRec::I, &TBTestRec::J,
                                     &TBTestRec::K, &TBTestRec::L, &TBTestRec::M, &TBTestRec::N, &TBTestRec::O};

}  // namespace

QString TCreateTest_BTEST::GetTestSQL() const
{
    // AllTest rows tagged 'BTEST' joined to their group by TableID; the LEFT JOIN keeps groups
    // without an Explain row.
    return u"SELECT A.[AllTestID],A.EplID AS [AllTest_EplID],A.ImgID AS [AllTest_ImgID],B.[BTESTID],B.[MainTitle],"
           u"B.[A],B.[B],B.[C],B.[D],B.[E],B.[F],B.[G],B.[H],B.[I],B.[J],B.[K],B.[L],B.[M],B.[N],B.[O],B.[ItemNum],"
           u"C.[Explain] FROM [AllTest] A INNER JOIN [BTEST] B ON A.[TableID]=B.[BTESTID] AND A.[TABLENAME]='BTEST' "
           u"LEFT JOIN [Explain] C ON A.[EplID]=C.[EplID]"_s;
}

QString TCreateTest_BTEST::GetProgressText() const
{
    return u"正在生成B型题..."_s;
}

void TCreateTest_BTEST::ReadTestRec(const TTestRecReader &reader, TBTestRec &row)
{
    row.BTESTID = reader.Integer(u"BTESTID"_s);
    row.MainTitle = reader.Text(u"MAINTITLE"_s);
    ReadOptions(reader, row, OptionFields);
    row.ItemNum = reader.Integer(u"ITEMNUM"_s);
}

void TCreateTest_BTEST::ReadGroupItems(TBTestArr &groups)
{
    if (groups.isEmpty())
        return;
    // The same key lambda feeds both the id list queried and the matching, so both use BTESTID.
    const auto groupOf = [](const TBTestRec &group) { return group.BTESTID; };
    AssignItemsToGroups(
        groups, GetTestItemRecs(GroupIDs(groups, groupOf)), groupOf,
        [](const TBTestItemRec &item) { return item.BTESTID; }, &TBTestRec::Items);
}

TBTestItemArr TCreateTest_BTEST::GetTestItemRecs(const QList<int> &groupIDs)
{
    // Ordering by ItemOrder lets AssignItemsToGroups, which appends in the order given, leave each
    // group's Items sorted by ItemOrder.
    const std::unique_ptr<TResultSet> data =
        OpenDataSet(u"SELECT T.[BTESTItemID],T.[BTESTID],T.[BTitle],T.[ItemOrder],T.[Answer],T.[Imgid],T.[EplID],"
                    u"T.[OrderID],C.[Explain] FROM [BTESTItem] T LEFT JOIN [Explain] C ON T.[EplID]=C.[EplID] "
                    u"WHERE T.[BTESTID] IN ("_s
                    + JoinIds(groupIDs) + u") ORDER BY T.[ItemOrder] ASC"_s);
    const TTestRecReader reader(*data);
    TBTestItemArr items;
    items.reserve(data->RecordCount());
    for (; !data->Eof(); data->Next()) {
        TBTestItemRec item;
        item.BTESTItemID = reader.Integer(u"BTESTITEMID"_s);
        item.BTESTID = reader.Integer(u"BTESTID"_s);
        item.BTitle = reader.Text(u"BTITLE"_s);
        item.ItemOrder = reader.Integer(u"ITEMORDER"_s);
        item.Answer = reader.ShortText(u"ANSWER"_s);
        item.ImgID = reader.Integer(u"IMGID"_s);
        item.EplID = reader.Integer(u"EPLID"_s);
        item.OrderID = reader.Integer(u"ORDERID"_s);
        item.Explain = reader.Text(u"EXPLAIN"_s);
        items.append(std::move(item));
    }
    return items;
}

TReplyItemArr TCreateTest_BTEST::GetReplyItems(const TBTestRec &group) const
{
    return ReplyItemsOf(group, OptionFields);
}

int TCreateTest_BTEST::GetOptionCount(const TBTestRec &group)
{
    // The texts were trimmed when loaded.
    int count = 0;
    // Counts every non-empty field, wherever it sits: texts in A to E give 5.
    for (const auto field : OptionFields) {
        if (!(group.*field).isEmpty())
            ++count;
    }
    return count;
}

TTestHTMLIDRec TCreateTest_BTEST::GetItemHTMLIDRec(const TBTestRec &group, const TBTestItemRec &item, int styleID)
{
    return {group.AllTestID, u"BTESTITEM"_s, item.BTESTItemID, styleID};
}

QString TCreateTest_BTEST::GetItemAnswersHTML(int first, const TBTestItemArr &items)
{
    QString html;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const TBTestItemRec &item = items.at(k);
        // Plain comma and full stop separators, unlike the full-width ones of the shared-stem
        // answers.
        if (k > 0)
            html += u',';
        html += GetAnswerDisplayHTML(QString::number(first + k) + u'.' + item.Answer, item.Explain);
    }
    return html;
}

QString TCreateTest_BTEST::GetGroupHeaderHTML(const TBTestRec &group, int first, int last) const
{
    // The shared option lines come first; the group's own text follows after the separator only
    // when it is not empty.
    QString front = GetOptionLinesHTML(GetReplyItems(group));
    if (!group.MainTitle.isEmpty())
        front += ReplyItemSeparator + TextToHTML(group.MainTitle);
    return FillTemplate(GroupTitleTemplate, {{u"[TestNum]", FormatText(SharedOptionNumbersFormat, {first, last})},
                                             {u"[FrontTitle]", front}});
}

void TCreateTest_BTEST::AppendTestHTML(QString &html, const TBTestRec &group, TPaperCounterRec &counter)
{
    // Computed once and applied to the header, every title and the tool bar.
    const bool hasImages = group.AllTest_ImgID > 0;
    const int first = counter.TestNo;
    const int last = first + int(group.Items.size()) - 1;
    QString header = GetGroupHeaderHTML(group, first, last);
    if (hasImages)
        ReplaceImages(header);

    // Letters A up to the n-th, n counted over all fifteen options.
    const QString selectOptions = GetSelectOptionsHTML(GetOptionCount(group));
    // Opened before the loop and closed after it, so a group without sub-questions still yields an
    // empty table.
    QString table = ItemTableOpenTemplate;
    for (const TBTestItemRec &item : group.Items) {
        QString title = GetNumberedTitleHTML(item.BTitle, counter.TestNo);
        ++counter.TestNo;
        if (hasImages)
            ReplaceImages(title);
        const TTestHTMLIDRec id = GetItemHTMLIDRec(group, item, counter.StyleID);
        // Each select is named by its sub-question's reply id, so the letter chosen in each row is
        // kept apart.
        table += FillTemplate(SelectRowOpenTemplate, {{u"[ReplyItemName]", GetReplyID(id)}});
        table += selectOptions;
        table += FillTemplate(SelectRowCloseTemplate, {{u"[BTitleSpandID]", GetColorID(id)}, {u"[BTitle]", title}});
        table += GetHiddenAnswerHTML(id, item.Answer);
    }
    table += ItemTableClose;

    // The group's own explanation follows all the sub-questions' answers;
    // the group's picture id governs every explanation.
    QString toolBar = GetToolBarHTMLOfDisplay(GetHTMLIDRec(group, counter.StyleID),
                                              GetItemAnswersHTML(first, group.Items)
                                                  + GetAnswerDisplayHTML(QString(), group.Explain));
    if (hasImages)
        ReplaceImages(toolBar);

    html += header;
    html += table;
    html += toolBar;
}
