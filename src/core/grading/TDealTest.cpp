/*
 * Grades a posted answer sheet and optionally records the attempt. Grade runs the steps in a fixed
 * order. ReadReplies decodes the form, merges each part's Answer and Reply fields into one record
 * and scores it. MarkReplies colours the page through IReplyMarker. SumByStyle totals by question
 * style and puts a total row last. BuildResultPage and AddPrediction build the result HTML. Only
 * when confirmSave agrees are the totals copied into the attempt, and then SaveAttempt writes
 * everything in one transaction. m_styles supplies the style scores, types and names, and m_htmlID
 * supplies the marker ids.
 */
#include "TDealTest.h"

#include <QStringList>
#include <algorithm>

#include "core/catalog/TTestAllTest.h"
#include "core/catalog/TTestChapter.h"
#include "core/catalog/TTestStyle.h"
#include "core/catalog/TTestUserSetting.h"
#include "core/context/TGlobe.h"
#include "core/grading/FormEncoding.h"
#include "core/grading/IReplyMarker.h"
#include "core/paper/PageFormat.h"
#include "core/records/THistoryRec.h"
#include "core/records/TTestHistory.h"
#include "core/records/TTestReplyLog.h"
#include "core/review/TMemoryStates.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"
#include "core/util/THash.h"
#include "core/util/TextUtils.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Which half of a part a posted field carries: the hidden right answer or the user's input.
enum class TFieldKind { Answer, Reply };

struct TPostedUnit
{
    TFieldKind Kind;
    TTestUserReplyRec Unit;
};

[[noreturn]] void RaiseUnknownFormat(const TPostedField &field)
{
    throw QuizoraError(u"未知格式的数据："_s + field.Name + u'=' + field.Value);
}

bool ToInt(QStringView text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

// A field named "ID_[AllTestID]_[ChildTableName]_[ChildTableID]_[StyleID]"
// + "_Answer" (the hidden right answer) or "_Reply" (a reply input).
TPostedUnit ReadField(const TPostedField &field)
{
    // Kind starts as Reply. A name ending in neither suffix raises before its pieces are parsed.
    TPostedUnit posted{TFieldKind::Reply, {}};
    if (field.Name.endsWith(u"_Answer"))
        posted.Kind = TFieldKind::Answer;
    else if (!field.Name.endsWith(u"_Reply"))
        RaiseUnknownFormat(field);

    // Exactly six pieces are required. "ID_12_T_3_2_Reply" gives AllTestID 12, ChildTableName "T",
    // ChildTableID 3 and StyleID 2, so a table name containing "_" raises.
    const QList<QStringView> pieces = QStringView(field.Name).split(u'_');
    TTestUserReplyRec &unit = posted.Unit;
    if (pieces.size() != 6 || pieces.at(0) != u"ID" || !ToInt(pieces.at(1), unit.AllTestID) || pieces.at(2).isEmpty()
        || !ToInt(pieces.at(3), unit.ChildTableID) || !ToInt(pieces.at(4), unit.StyleID))
        RaiseUnknownFormat(field);
    unit.ChildTableName = pieces.at(2).toString();

    // An empty value is stored as TTestUserReplyRec::EmptyField() instead.
    const QString value = field.Value.isEmpty() ? TTestUserReplyRec::EmptyField() : field.Value;
    if (posted.Kind == TFieldKind::Answer)
        unit.Answer = value;
    else
        unit.Reply = value;
    return posted;
}

QString ReplyKey(const TTestUserReplyRec &unit)
{
    // StyleID is left out of the key so that the Answer and the Reply fields of one part meet
    // under it, for example "12_T_3".
    return QString::number(unit.AllTestID) + u'_' + unit.ChildTableName + u'_' + QString::number(unit.ChildTableID);
}

void Merge(THash<TTestUserReplyRec> &units, TPostedUnit &&posted)
{
    const QString key = ReplyKey(posted.Unit);
    TTestUserReplyRec *stored = units.Lookup(key);
    if (!stored) {
        // The first field of a part is stored whole, whichever kind it is.
        units.Store(key, std::move(posted.Unit));
        return;
    }
    if (posted.Kind == TFieldKind::Reply) {
        // Ticked boxes of one question arrive one field each, in page order.
        stored->Reply += posted.Unit.Reply;
        return;
    }
    // An Answer arriving after the replies fills in the answer and the ids but keeps the ticks
    // already collected in Reply.
    stored->AllTestID = posted.Unit.AllTestID;
    stored->ChildTableName = posted.Unit.ChildTableName;
    stored->ChildTableID = posted.Unit.ChildTableID;
    stored->Answer = posted.Unit.Answer;
    stored->StyleID = posted.Unit.StyleID;
}

// A3TEST and BTEST items are coloured one by one; the other types get one marker per question. A
// value outside the enum raises.
bool MarksItemsOneByOne(TTestStyleType type)
{
    switch (type) {
    case TTestStyleType::A3TEST:
    case TTestStyleType::BTEST:
        return true;
    case TTestStyleType::ATEST:
    case TTestStyleType::XTEST:
    case TTestStyleType::JDTEST:
    case TTestStyleType::TKTEST:
    case TTestStyleType::PDTEST:
        return false;
    }
    throw QuizoraError(FormatText(u"不能处理ATestStyleType=%d的情况"_s, {int(type)}));
}

// "#0.00": at least one integer digit, two decimals, a full stop.
QString ScoreText(double value)
{
    // For example, 7.5 gives "7.50".
    return QString::number(value, 'f', 2);
}

// A rate of score; nothing to gain shows 0.00.
QString RightRateText(const TTestResultRec &row)
{
    // For example, a UserScore of 6 out of an AllScore of 8 gives "75.00%".
    return ScoreText(row.AllScore != 0 ? row.UserScore * 100 / row.AllScore : 0) + u'%';
}

QString ResultRow(const TTestResultRec &row)
{
    static const QString rowTemplate =
        uR"(<tr><td align="center" class="table2">[TestStyle]</td><td align="center" class="table2">[TestCount]</td><td align="center" class="table2">[TestCount_Right]</td><td align="center" class="table2">[AllScore]</td><td align="center" class="table2">[UserScore]</td><td align="center" class="table1">[RightRate]</td></tr>)"_s;
    const QString testCount = QString::number(row.TestCount);
    const QString testCountRight = QString::number(row.TestCount_Right);
    const QString allScore = ScoreText(row.AllScore);
    const QString userScore = ScoreText(row.UserScore);
    const QString rightRate = RightRateText(row);
    // Only the style name goes through CaptionToHTML; the other cells are digits.
    const QString styleName = CaptionToHTML(row.StyleName);
    return FillTemplate(rowTemplate, {{u"[TestStyle]", styleName},
                                      {u"[TestCount]", testCount},
                                      {u"[TestCount_Right]", testCountRight},
                                      {u"[AllScore]", allScore},
                                      {u"[UserScore]", userScore},
                                      {u"[RightRate]", rightRate}});
}

}  // namespace

TDealTest::TDealTest() : m_styles(std::make_unique<TTestStyle>())
{
}

TDealTest::~TDealTest() = default;

TGradeResult TDealTest::Grade(const QByteArray &postedData, IReplyMarker &marker, const QString &rightColor,
                              const QString &wrongColor, THistoryRec &attempt,
                              const std::function<bool(const TGradeResult &)> &confirmSave)
{
    TGradeResult result;
    result.Replies = ReadReplies(postedData);
    MarkReplies(result.Replies, rightColor, marker, wrongColor);
    result.Rows = SumByStyle(result.Replies);
    result.ResultPage = BuildResultPage(result.Rows);
    // A negative PredictedScore means there is no prediction, and the page has no card.
    if (attempt.PredictedScore >= 0)
        result.ResultPage = AddPrediction(result.ResultPage, attempt.PredictedScore, result.Rows);
    // Without confirmSave, or when it declines, nothing is written and attempt keeps its values.
    // confirmSave sees the rows and the page before any write.
    if (!confirmSave || !confirmSave(result))
        return result;
    CopyTotals(result.Rows, attempt);
    SaveAttempt(attempt, result.Replies);
    result.Saved = true;
    return result;
}

TTestUserReplyArr TDealTest::ReadReplies(const QByteArray &postedData)
{
    THash<TTestUserReplyRec> units;
    for (const TPostedField &field : FormDecode(postedData))
        Merge(units, ReadField(field));

    TTestUserReplyArr replies;
    replies.reserve(units.Count());
    for (auto &entry : units) {
        TTestUserReplyRec &unit = entry.value;
        // Score comes from the style, so every part of one style weighs the same.
        unit.Score = m_styles->GetStyleScore(unit.StyleID);
        // All or nothing: no partial credit for a multiple choice.
        unit.UserScore = !unit.Reply.isEmpty() && unit.Reply == unit.Answer ? unit.Score : 0;
        replies.append(std::move(unit));
    }
    return replies;
}

void TDealTest::MarkReplies(const TTestUserReplyArr &units, const QString &rightColor, IReplyMarker &marker,
                            const QString &wrongColor)
{
    QStringList rightIDs;
    QStringList wrongIDs;
    for (const TTestUserReplyRec &unit : units) {
        // Group items carry their own markers; a single question has one.
        const TTestHTMLIDRec id =
            MarksItemsOneByOne(m_styles->GetStyleType(unit.StyleID))
                ? TTestHTMLIDRec{unit.AllTestID, unit.ChildTableName, unit.ChildTableID, unit.StyleID}
                : TTestHTMLIDRec::Question(unit.AllTestID, unit.StyleID);
        (unit.Reply == unit.Answer ? rightIDs : wrongIDs).append(m_htmlID.GetColorID(id));
    }
    marker.ColorMarkers(rightIDs, rightColor, wrongIDs, wrongColor);
}

TTestResultArr TDealTest::SumByStyle(const TTestUserReplyArr &units)
{
    THash<TTestResultRec> styles;
    for (const TTestUserReplyRec &unit : units) {
        // Rows are keyed by StyleID, and each part counts once, so the items of a group question
        // each add to TestCount.
        TTestResultRec &row = styles.FindOrAdd(QString::number(unit.StyleID));
        row.StyleID = unit.StyleID;
        ++row.TestCount;
        row.AllScore += unit.Score;
        // A part counts as right only if it scored, so a right reply in a style worth 0 does not
        // raise TestCount_Right.
        if (unit.UserScore > 0) {
            ++row.TestCount_Right;
            row.UserScore += unit.UserScore;
        }
    }

    TTestResultArr rows;
    rows.reserve(styles.Count() + 1);
    TTestResultRec total;
    total.StyleName = u"合计"_s;
    for (const auto &entry : styles) {
        TTestResultRec row = entry.value;
        row.StyleName = m_styles->GetStyleName(row.StyleID);
        total.TestCount += row.TestCount;
        total.TestCount_Right += row.TestCount_Right;
        total.AllScore += row.AllScore;
        total.UserScore += row.UserScore;
        rows.append(std::move(row));
    }
    // The total row is appended last. AddPrediction and CopyTotals read it as rows.last().
    rows.append(total);
    return rows;
}

QString TDealTest::BuildResultPage(const TTestResultArr &rows)
{
    QString allRows;
    for (const TTestResultRec &row : rows)
        allRows += ResultRow(row);
    // The template is read from disk on each call, with [LocalPath] set to StylePath.
    return FillTemplate(LoadTextFile(Globe().MenuPath + u"Model/TestResult.html"_s),
                        {{u"[LocalPath]", Globe().StylePath}, {u"[AllRows]", allRows}});
}

QString TDealTest::AddPrediction(const QString &resultPage, double predicted, const TTestResultArr &rows)
{
    const TTestResultRec total = rows.isEmpty() ? TTestResultRec() : rows.last();
    const QString card = FillTemplate(
        uR"(<p class="ResultNote">记忆模型在考前的预计与本次的实际得分：</p><div class="ResultCard"><table class="ResultTable"><thead><tr><th>预计得分</th><th>实际得分</th><th>总分</th></tr></thead><tbody><tr><td align="center" class="table2">[Predicted]</td><td align="center" class="table2">[UserScore]</td><td align="center" class="table2">[AllScore]</td></tr></tbody></table></div>)"_s,
        {{u"[Predicted]", ScoreText(predicted)},
         {u"[UserScore]", ScoreText(total.UserScore)},
         {u"[AllScore]", ScoreText(total.AllScore)}});
    // Inside the page's frame, after the result table: before the last
    // closing block of the body.
    QString page = resultPage;
    // The card goes before the last </div> that precedes </body>. Without such a </div> it goes
    // before </body>, and without </body> it goes at the end of the page.
    const qsizetype body = page.lastIndexOf(u"</body>"_s, -1, Qt::CaseInsensitive);
    qsizetype at = body < 0 ? page.size() : page.lastIndexOf(u"</div>"_s, body, Qt::CaseInsensitive);
    if (at < 0)
        at = body < 0 ? page.size() : body;
    page.insert(at, card);
    return page;
}

void TDealTest::CopyTotals(const TTestResultArr &rows, THistoryRec &attempt)
{
    // From Grade, rows always end with the total row, so the empty case does not arise there.
    const TTestResultRec total = rows.isEmpty() ? TTestResultRec{} : rows.last();
    attempt.TestNum = total.TestCount;
    attempt.RightTestNum = total.TestCount_Right;
    attempt.Score = total.AllScore;
    attempt.UserScore = total.UserScore;
}

// For example, parts of questions 5, 3 and 5 give [3, 5], so a group question is updated once.
QList<int> TDealTest::QuestionIDs(const TTestUserReplyArr &units)
{
    QList<int> ids;
    ids.reserve(units.size());
    for (const TTestUserReplyRec &unit : units)
        ids.append(unit.AllTestID);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void TDealTest::SaveAttempt(THistoryRec &attempt, const TTestUserReplyArr &units)
{
    // The attempt, its replies, the question marks and the chapter's counter
    // are one unit for the user: all of them are written, or none.
    TTestHistory history;
    // Every table below is built on this connection, so all of their writes fall inside history's
    // transaction.
    const TConnection &connection = history.Connection();
    int historyID = 0;
    history.InTransaction([&] {
        // A table left behind by a restore is made whole before this
        // attempt's questions are brought up to date.
        TMemoryStates memory(connection);
        memory.EnsureCurrent();
        // The attempt is added first because its id is the key under which the replies are stored.
        historyID = history.AddAttempt(attempt);
        TTestReplyLog(connection).AddReplies(units, historyID);
        TTestAllTest questions(connection);
        questions.IncTestedNum(units);
        questions.UpdateIsRight(units);
        memory.Update(QuestionIDs(units));
        // Chapter counters and the last chapter are updated only for chapter attempts.
        if (attempt.TestKind == TestKindChapter) {
            TTestChapter(connection).IncChapterTestedNum(attempt.Cptid);
            TTestUserSetting(connection).SetLastCptID(attempt.Cptid);
        }
    });
    // HistoryID is set only after InTransaction has returned.
    attempt.HistoryID = historyID;
}
