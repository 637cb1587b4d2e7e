/*
 * Builds the shared-stem section of a paper and the computer-based exam's records for it.
 * GetTestRecs in TCreateTestOf loads the groups through GetTestSQL and ReadTestRec, then calls
 * ReadGroupItems, which fetches the sub-questions of all groups in one query and hands each to its
 * group by A3TESTID. AppendTestHTML writes, for each group, a numbered header, one check-box block
 * and hidden answer per sub-question, and a tool bar with every answer and explanation, advancing
 * counter.TestNo once per sub-question. CreateMcTests instead draws random groups through
 * DrawGroupIDs, loads them the same way and emits one standalone record per sub-question.
 */
#include "TCreateTest_A3TEST.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <limits>

#include "core/paper/PageFormat.h"
#include "core/paper/PageTemplates.h"
#include "core/util/RandomSample.h"
#include "core/util/TextUtils.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The fifteen option members in letter order; ReadOptions fills them and ReplyItemsOf turns them
// into reply items, so reading and offering both walk A to O in this one order.
constexpr std::array ItemOptionFields = {&TA3TestItemRec::A, &TA3TestItemRec::B, &TA3TestItemRec::C, &TA3TestItemRec::D,
                                         &TA3TestItemRec::E, &TA3TestItemRec::F, &TA3TestItemRec::G, &TA3TestItemRec::H,
                                         &TA3TestItemRec::I, &TA3TestItemRec::J, &TA3TestItemRec::K, &TA3TestItemRec::L,
                                         &TA3TestItemRec::M, &TA3TestItemRec::N, &TA3TestItemRec::O};

}  // namespace

QString TCreateTest_A3TEST::GetTestSQL() const
{
    // AllTest rows tagged 'A3TEST' are joined to their group by TableID, and the LEFT JOIN keeps
    // groups whose EplID matches no Explain row. The text ends without a WHERE clause, so
    // CreateMcTests can append its own.
    return u"SELECT A.[AllTestID],A.EplID AS [AllTest_EplID],A.ImgID AS [AllTest_ImgID],B.[A3TESTID],B.[FrontTitle],"
           u"C.[Explain] FROM [AllTest] A INNER JOIN  [A3TEST] B ON A.[TableID]=B.[A3TESTID] "
           u"AND A.[TABLENAME]='A3TEST' LEFT JOIN [Explain] C ON A.[EplID]=C.[EplID]"_s;
}

QString TCreateTest_A3TEST::GetProgressText() const
{
    return u"正在生成A3型题..."_s;
}

void TCreateTest_A3TEST::ReadTestRec(const TTestRecReader &reader, TA3TestRec &row)
{
    row.A3TESTID = reader.Integer(u"A3TESTID"_s);
    row.FrontTitle = reader.Text(u"FRONTTITLE"_s);
}

void TCreateTest_A3TEST::ReadGroupItems(TA3TestArr &groups)
{
    // With no groups the item query is not run.
    if (groups.isEmpty())
        return;
    // One key lambda serves both GroupIDs and the matching in AssignItemsToGroups, so the ids
    // queried and the ids matched are the same A3TESTID values.
    const auto groupOf = [](const TA3TestRec &group) { return group.A3TESTID; };
    AssignItemsToGroups(
        groups, GetTestItemRecs(GroupIDs(groups, groupOf)), groupOf,
        [](const TA3TestItemRec &item) { return item.A3TestID; }, &TA3TestRec::Items);
}

TA3TestItemArr TCreateTest_A3TEST::GetTestItemRecs(const QList<int> &groupIDs)
{
    // The ORDER BY matters: AssignItemsToGroups appends items in the order given, so each group's
    // Items ends up sorted by ItemOrder even though the result mixes items of different groups.
    const std::unique_ptr<TResultSet> data = OpenDataSet(
        u"SELECT T.[A3TestItemID],T.[A3TestID],T.[Maintitle],T.[ItemOrder],T.[A],T.[B],T.[C],T.[D],T.[E],T.[F],T.[G],"
        u"T.[H],T.[I],T.[J],T.[K],T.[L],T.[M],T.[N],T.[O],T.[Answer],T.[ItemNum],T.[Imgid],T.[EplID],T.[OrderID],"
        u"C.[Explain] FROM [A3TestItem] T LEFT JOIN [Explain] C ON T.[EplID]=C.[EplID] WHERE T.[A3TestID] IN ("_s
        + JoinIds(groupIDs) + u") ORDER BY T.[ItemOrder] ASC"_s);
    const TTestRecReader reader(*data);
    TA3TestItemArr items;
    items.reserve(data->RecordCount());
    for (; !data->Eof(); data->Next()) {
        TA3TestItemRec item;
        item.A3TestItemID = reader.Integer(u"A3TESTITEMID"_s);
        item.A3TestID = reader.Integer(u"A3TESTID"_s);
        item.Maintitle = reader.Text(u"MAINTITLE"_s);
        item.ItemOrder = reader.Integer(u"ITEMORDER"_s);
        ReadOptions(reader, item, ItemOptionFields);
        item.Answer = reader.ShortText(u"ANSWER"_s);
        item.ItemNum = reader.Integer(u"ITEMNUM"_s);
        item.EplID = reader.Integer(u"EPLID"_s);
        item.ImgID = reader.Integer(u"IMGID"_s);
        item.OrderID = reader.Integer(u"ORDERID"_s);
        item.Explain = reader.Text(u"EXPLAIN"_s);
        items.append(std::move(item));
    }
    return items;
}

TReplyItemArr TCreateTest_A3TEST::GetReplyItems(const TA3TestItemRec &item) const
{
    return ReplyItemsOf(item, ItemOptionFields);
}

TTestHTMLIDRec TCreateTest_A3TEST::GetItemHTMLIDRec(const TA3TestRec &group, const TA3TestItemRec &item, int styleID)
{
    return {group.AllTestID, u"A3TESTITEM"_s, item.A3TestItemID, styleID};
}

QString TCreateTest_A3TEST::GetItemAnswersHTML(int first, const TA3TestItemArr &items)
{
    QString html;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const TA3TestItemRec &item = items.at(k);
        if (k > 0)
            html += u'；';
        // k counts from 0, so the k-th sub-question is labelled first + k, the same number
        // AppendTestHTML gave it; with first 5 the third entry reads 6 after "5．B；" and then 7.
        QString answer = GetAnswerDisplayHTML(QString::number(first + k) + u'．' + item.Answer, item.Explain);
        // The sub-question's picture id governs its explanation as it does its title.
        if (item.ImgID > 0 && !item.Explain.isEmpty())
            ReplaceImages(answer);
        html += answer;
    }
    return html;
}

void TCreateTest_A3TEST::AppendTestHTML(QString &html, const TA3TestRec &group, TPaperCounterRec &counter)
{
    // first and last are taken before the loop advances counter.TestNo: with TestNo 5 and three
    // sub-questions the header shows 5 to 7, and TestNo is 8 afterwards.
    const int first = counter.TestNo;
    const int last = first + int(group.Items.size()) - 1;
    QString header = FillTemplate(PageTemplates::GroupTitleTemplate,
                                  {{u"[TestNum]", FormatText(PageTemplates::SharedStemNumbersFormat, {first, last})},
                                   {u"[FrontTitle]", TextToHTML(group.FrontTitle)}});

    QString itemsHTML;
    for (const TA3TestItemRec &item : group.Items) {
        QString title = GetNumberedTitleHTML(item.Maintitle, counter.TestNo);
        ++counter.TestNo;
        // An id per sub-question, so each block gets its own reply name and color id under the
        // group's AllTestID.
        const TTestHTMLIDRec id = GetItemHTMLIDRec(group, item, counter.StyleID);
        // Check boxes whatever the answer's length.
        QString replies = GetCheckboxItemsHTML(GetReplyItems(item), GetReplyID(id));
        // The sub-question's own picture id covers its title and options.
        if (item.ImgID > 0) {
            ReplaceImages(title);
            ReplaceImages(replies);
        }
        itemsHTML += GetMainTitleHTML(GetColorID(id), title, replies);
        itemsHTML += GetHiddenAnswerHTML(id, item.Answer);
    }

    // The group's picture id covers the header and every sub-question block, whatever the
    // sub-questions' own ids are.
    const bool hasImages = group.AllTest_ImgID > 0;
    if (hasImages) {
        ReplaceImages(header);
        ReplaceImages(itemsHTML);
    }
    // The group's own explanation follows all the sub-questions' answers.
    QString toolBar = GetToolBarHTMLOfDisplay(GetHTMLIDRec(group, counter.StyleID),
                                              GetItemAnswersHTML(first, group.Items)
                                                  + GetAnswerDisplayHTML(QString(), group.Explain));
    // Explanations in the tool bar also follow the group's picture id.
    if (hasImages)
        ReplaceImages(toolBar);

    html += header;
    html += itemsHTML;
    html += toolBar;
}

QList<int> TCreateTest_A3TEST::DrawGroupIDs(int styleID, int count, bool singleAnswer)
{
    // The style's groups in random order, from the index alone; then the
    // answers of a few of them at a time, until enough groups have a
    // sub-question of the kind. Ordering all the style's sub-questions by a
    // random key would read every option text of the style.
    const QList<int> candidates = RandomSample::Draw(
        IdList(u"SELECT A.[TableID] FROM [AllTest] A WHERE A.[StyleID]=? AND A.[TableName]='A3TEST'"_s, {styleID}),
        std::numeric_limits<qsizetype>::max());
    const QString answerLength = singleAnswer ? u"LENGTH([Answer])=1"_s : u"LENGTH([Answer])>1"_s;
    QList<int> drawn;
    // Batches start at max(16, 4 × count) candidates and double each round: for count 5 they cover
    // candidates 0–19, then 20–59, then 60–139, so a common kind costs one query and a rare one
    // only a few more.
    qsizetype batchSize = std::max<qsizetype>(16, 4 * qsizetype(count));
    // Stops once count groups are drawn or the candidates run out, in which case fewer than count
    // ids come back; count 0 or less returns none.
    for (qsizetype next = 0; next < candidates.size() && drawn.size() < count; next += batchSize, batchSize *= 2) {
        const QList<int> batch = candidates.mid(next, batchSize);
        const QList<int> fitting = IdList(u"SELECT DISTINCT [A3TestID] FROM [A3TestItem] WHERE [A3TestID] IN ("_s
                                          + JoinIds(batch) + u") AND "_s + answerLength);
        const QSet<int> fits(fitting.cbegin(), fitting.cend());
        // Walking the batch rather than the query result keeps the random order of the candidates;
        // the DISTINCT result is used only as a membership set.
        for (const int id : batch) {
            if (drawn.size() < count && fits.contains(id))
                drawn.append(id);
        }
    }
    return drawn;
}

void TCreateTest_A3TEST::CreateMcTests(TMcGroupKind kind, int styleID, int count, TMcTestDataArr &tests,
                                       int &testCounter, double styleScore)
{
    // tests is cleared first, so every early return leaves it empty.
    tests.clear();
    if (count <= 0)
        return;
    const bool single = kind == TMcGroupKind::SingleAnswer;
    const QList<int> groupIDs = DrawGroupIDs(styleID, count, single);
    if (groupIDs.isEmpty())
        return;
    // The groups come in the database's order, not in the drawn one.
    const TA3TestArr groups = GetTestRecs(GetTestSQL() + u" WHERE A3TESTID IN ("_s + JoinIds(groupIDs) + u')', {});

    qsizetype itemCount = 0;
    for (const TA3TestRec &group : groups)
        itemCount += group.Items.size();
    tests.reserve(itemCount);
    const QString styleName = single ? u"共用题干单选题"_s : u"案例分析题"_s;
    for (const TA3TestRec &group : groups) {
        // testCounter rises once per group, not per sub-question: two groups of three after
        // testCounter 10 give TestNo 11, 11, 11, 12, 12, 12 with SubNo 1 to 3 in each.
        ++testCounter;
        const QString groupTitle = u"第%1题　"_s.arg(testCounter) + TextToHTML(group.FrontTitle);
        // Every sub-question is shown alone, so all of them share the group's identity.
        const TTestHTMLIDRec id = GetHTMLIDRec(group, styleID);
        const bool hasImages = group.AllTest_ImgID > 0;
        for (qsizetype k = 0; k < group.Items.size(); ++k) {
            const TA3TestItemRec &item = group.Items.at(k);
            TMcTestDataRec test;
            test.AllTestID = group.AllTestID;
            test.TableName = u"A3TEST"_s;
            test.TableID = group.A3TESTID;
            test.ItemTableName = u"A3TESTITEM"_s;
            test.ItemID = item.A3TestItemID;
            test.Answer = item.Answer;
            test.ItemNum = item.ItemNum;
            test.StyleName = styleName;
            test.TestNo = testCounter;
            test.SubNo = int(k) + 1;
            test.StyleID = styleID;
            test.StyleScore = styleScore;

            // Each title repeats the group's stem before "第k问", since the sub-question is shown
            // without its siblings.
            QString title = groupTitle + u"<br>第%1问　"_s.arg(k + 1) + TextToHTML(item.Maintitle);
            // Radio buttons for the single-answer part, check boxes for case analysis.
            QString options = GetReplyItemsHTML(GetReplyItems(item), GetReplyID(id),
                                                single ? THTML_ItemType::siRadio : THTML_ItemType::siCheckbox);
            // The sub-question's answer and explanation come first, then the group's explanation
            // with no answer.
            QString answer = GetAnswerHTMLOfDisplay(id, GetAnswerDisplayHTML(item.Answer, item.Explain)
                                                            + GetAnswerDisplayHTML(QString(), group.Explain));
            // Only the group's picture id is consulted here; the sub-question's ImgID is not,
            // unlike in AppendTestHTML.
            if (hasImages) {
                ReplaceImages(title);
                ReplaceImages(options);
                ReplaceImages(answer);
            }
            test.TestHTML = GetMainTitleHTML(GetColorID(id), title, options) + answer;
            tests.append(std::move(test));
        }
    }
}
