// Posted form bytes: decoded into fields, then graded as a question page
// (replies read, markers coloured, scores summed by style) on the sample bank.
#include "FuzzSupport.h"
#include "core/grading/FormEncoding.h"
#include "core/grading/IReplyMarker.h"
#include "core/grading/TDealTest.h"
#include "core/records/THistoryRec.h"
#include "core/util/Errors.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TDealTest *g_deal = nullptr;

class CountingMarker : public IReplyMarker
{
public:
    void ColorMarkers(const QStringList &rightIDs, const QString &, const QStringList &wrongIDs,
                      const QString &) override
    {
        marked = rightIDs.size() + wrongIDs.size();
    }
    qsizetype marked = -1;
};

QString FieldsText(const TPostedFieldArr &fields)
{
    QStringList texts;
    for (const TPostedField &field : fields)
        texts.append(field.Name + u'=' + field.Value);
    return texts.join(u'&');
}

bool SameFields(const TPostedFieldArr &a, const TPostedFieldArr &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).Name != b.at(i).Name || a.at(i).Value != b.at(i).Value)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    FuzzSupport::BuildGlobeOnRuntimeCopy();
    g_deal = new TDealTest;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray posted = FuzzSupport::Bytes(data, size);

    TPostedFieldArr fields;
    try {
        fields = FormDecode(posted);
    } catch (const EConvertError &) {
        return 0;
    }
    // What the page's script would post for these fields reads back as them.
    const TPostedFieldArr again = FormDecode(FormEncode(fields));
    FuzzSupport::Check(SameFields(again, fields), "FormDecode(FormEncode(fields)) == fields",
                       FieldsText(fields) + u"\n"_s + FieldsText(again));

    try {
        const TTestUserReplyArr units = g_deal->ReadReplies(posted);
        CountingMarker marker;
        g_deal->MarkReplies(units, QStringLiteral("#008000"), marker, QStringLiteral("#FF0000"));
        FuzzSupport::Check(marker.marked == units.size(), "one marker per unit");
        const TTestResultArr rows = g_deal->SumByStyle(units);
        THistoryRec attempt;
        TDealTest::CopyTotals(rows, attempt);
        FuzzSupport::Check(attempt.TestNum == units.size() && attempt.RightTestNum <= attempt.TestNum,
                           "totals count every unit once");
    } catch (const QuizoraError &) {
        // Unknown fields and styles the bank cannot grade are refused with a message.
    }
    return 0;
}
