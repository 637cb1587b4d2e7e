/*
 * Generates a synthetic question bank and writes it into one bank file through BankWriter. Write
 * builds the catalogue first (app info, sources, subjects, styles, materials), then the chapters
 * in order. Each question's style comes from a fixed cycle, and every answerable unit (a plain
 * question, or one item of a group) is recorded with its answer as it is built. Those units then
 * drive the practice history: attempts are planned, units are picked for each attempt, and reply
 * and history rows are inserted while per-question and per-chapter counters build up. WriteMarks
 * runs last and turns those counters, plus random favourites and stars, into updates. The order
 * matters: Question reads m_styles, which Catalogue fills, and the attempts use the units and
 * chapter heads that Chapter records.
 */
#include "BankSynthesizer.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <numeric>

#include "BankRules.h"
#include "BankWriter.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"

namespace {

// Styles by index (id = index + 1) and how often each comes up: a cycle of 20
// questions holds 7 single-choice, 3 multiple-choice, 2 true/false, 2 fill-in,
// 2 short-answer, 2 shared-option groups and one group of each shared-stem kind.
enum StyleIndex { Single, Multiple, SharedStem, CaseAnalysis, SharedOptions, TrueFalse, FillIn, ShortAnswer, Scenario };
// Indexed by question id, as kStyleCycle[(id - 1) % 20]. For example, id 9 gives SharedStem, and
// id 21 starts the cycle again with Single. Single and Scenario together make the seven
// single-choice slots.
constexpr std::array<int, 20> kStyleCycle{
    Single, Multiple,      Single,   TrueFalse, Single,    FillIn, Multiple,     Single, SharedStem,  ShortAnswer,
    Single, SharedOptions, Multiple, Scenario,  TrueFalse, Single, CaseAnalysis, FillIn, ShortAnswer, SharedOptions};

// Used as a divisor for the chapter count, with a floor of six: 1000 questions give max(6, 3) = 6
// chapters, and 3300 give 10.
constexpr int kQuestionsPerChapter = 330;
// Caps the number of stored attempts: 200000 questions would give 10000 attempts, which is cut to
// 5000.
constexpr int kMaxAttempts = 5000;

// Stored in Unit::childKind. NoChild marks a question that has no items.
enum ChildKind { NoChild, SharedStemItem, SharedOptionItem };

// Gives the ChildTableName value for a ReplyLog row. A unit without a child gets a fixed
// placeholder name.
QString ChildTableName(int childKind)
{
    switch (childKind) {
    case SharedStemItem:
        return QStringLiteral("A3TESTITEM");
    case SharedOptionItem:
        return QStringLiteral("BTESTITEM");
    default:
        return QStringLiteral("NoChildTable");
    }
}

}  // namespace

BankSynthesizer::BankSynthesizer(int questions, quint32 variant, QDate today)
    : m_questionCount(questions), m_variant(variant), m_today(today), m_random(variant), m_text(m_random)
{
    // The outer min keeps at least one question per chapter when there are fewer than six
    // questions. For example, 4 questions give 4 chapters, and 0 questions give 0 chapters.
    m_chapterCount = std::min(questions, std::max(6, questions / kQuestionsPerChapter));
    // Sized id + 1 so that 1-based question ids index these vectors directly; slot 0 is never
    // used.
    m_testedNum.assign(size_t(questions) + 1, 0);
    m_isRight.assign(size_t(questions) + 1, 0);
    m_chapterTestedNum.assign(size_t(m_chapterCount), 0);
}

BankSynthesizer::Summary BankSynthesizer::Write(const QString &fileName)
{
    Summary summary;
    // All writing happens inside the CreateBank callback, in this order: catalogue, chapters,
    // attempts, marks.
    BankWriter::CreateBank(fileName, [this, &summary](BankWriter &writer) {
        const BankContent catalogue = Catalogue();
        writer.WriteCatalogue(catalogue);
        summary.styles = int(catalogue.styles.size());
        summary.materials = int(catalogue.materials.size());
        int written = 0;
        for (int c = 0; c < m_chapterCount; ++c) {
            // The product is taken in 64 bits so it cannot overflow, and chapter sizes differ by
            // at most one. For N = 1000 and 6 chapters, the ends are 166, 333, 500, 666, 833 and
            // 1000, so the chapters hold 166, 167, 167, 166, 167 and 167 questions.
            const int end = int(qint64(c + 1) * m_questionCount / m_chapterCount);
            writer.WriteChapter(Chapter(c, written + 1, end - written));
            written = end;
        }
        // After the loop, written equals m_questionCount, because the last end is N * C / C.
        summary.questions = written;
        summary.chapters = m_chapterCount;
        WriteAttempts(writer, summary);
        WriteMarks(writer);
    });
    return summary;
}

// Ids and sort ids are list positions plus one. This must run before any Chapter call, because it
// fills m_styles.
BankContent BankSynthesizer::Catalogue()
{
    BankContent content;
    content.appInfo = {QStringLiteral("Quizora 考试练习"),
                       QStringLiteral("Quizora"),
                       QStringLiteral("1.0"),
                       QStringLiteral("synth-%1").arg(m_variant),
                       QStringLiteral("http://127.0.0.1:8080"),
                       QStringLiteral("feedback@quizora.example"),
                       QStringLiteral("https://quizora.example"),
                       true,
                       QStringLiteral("项目管理专业资格考试")};
    content.testBgColor = BankRules::DefaultTestBgColor();
    const QStringList sources{QStringLiteral("章节同步练习"), QStringLiteral("专项强化训练"),
                              QStringLiteral("全真模拟试卷")};
    // Source ids run 1 to 3, matching Chapter's sourceId of index % 3 + 1.
    for (int i = 0; i < sources.size(); ++i)
        content.sources.push_back({i + 1, sources.at(i), i + 1, {}});
    const QStringList subjects{QStringLiteral("项目管理基础"),   QStringLiteral("范围与进度管理"),
                               QStringLiteral("成本与质量管理"), QStringLiteral("资源与沟通管理"),
                               QStringLiteral("风险与采购管理"), QStringLiteral("综合案例分析")};
    // Subject ids run 1 to 6, matching Chapter's subjectId of (index / 3) % 6 + 1.
    for (int i = 0; i < subjects.size(); ++i)
        content.subjects.push_back({i + 1, subjects.at(i), i + 1, {}});
    struct StyleDef
    {
        const char16_t *name;
        const char16_t *type;
        double score;
        const char16_t *explain;
    };
    // The order must follow the StyleIndex enum, because style id = index + 1 and Question looks
    // up m_styles[styleIndex]. Two pairs share a type code (ATEST, and A3TEST), so a type alone
    // does not identify a style.
    const StyleDef styles[] = {
        {u"单选题", u"ATEST", 1, u"单项选择题（每题的备选项中，只有1个最符合题意）"},
        {u"多选题", u"XTEST", 2, u"多项选择题（每题的备选项中，有2个或2个以上符合题意，错选、少选均不得分）"},
        {u"共用题干单选题", u"A3TEST", 1, u"共用题干单选题（每组题目共用一段题干，每题只有1个最符合题意）"},
        {u"案例分析题", u"A3TEST", 2, u"案例分析题（每题的备选项中，有1个或多个符合题意）"},
        {u"共用备选答案题", u"BTEST", 1,
         u"共用备选答案题（每组题目共用一组备选答案，每个备选答案可选用一次、多次或不选用）"},
        {u"判断题", u"PDTEST", 1, u"判断题（判断下列说法是否正确）"},
        {u"填空题", u"TKTEST", 1, u"填空题（在横线处填写最恰当的内容）"},
        {u"简答题", u"JDTEST", 5, u"简答题（按要点作答）"},
        {u"情景单选题", u"ATEST", 1.5, u"情景单项选择题（结合情景，每题只有1个最符合题意）"},
    };
    for (int i = 0; i < int(std::size(styles)); ++i)
        content.styles.push_back({i + 1,
                                  QString::fromUtf16(styles[i].name),
                                  styles[i].score,
                                  QString::fromUtf16(styles[i].explain),
                                  QString::fromUtf16(styles[i].type),
                                  i + 1,
                                  {}});
    // Kept for Question, WrongReply and WriteAttempts, which read each style's type and score.
    m_styles = content.styles;
    content.materials = Materials();
    return content;
}

// Six parts with four sections each make 30 materials. Ids use three digits per level: part 2 is
// "002" and its third section is "002003", so a section's parent is its id without the last three
// characters.
std::vector<BankMaterial> BankSynthesizer::Materials()
{
    std::vector<BankMaterial> materials;
    // Each article is a heading followed by Between(2, 4) paragraphs.
    const auto article = [this](const QString &title) {
        QString html = QStringLiteral("<h3>%1</h3>\n").arg(title);
        for (int p = m_text.Between(2, 4); p > 0; --p)
            html += QStringLiteral("<p>%1</p>\n").arg(m_text.Sentence(80, 240));
        return html;
    };
    for (int part = 1; part <= 6; ++part) {
        const QString id = QStringLiteral("%1").arg(part, 3, 10, QLatin1Char('0'));
        const QString title = QStringLiteral("第%1部分 %2").arg(NumToChinese(part), m_text.Name(2));
        materials.push_back({id, title, article(title), {}});
        for (int section = 1; section <= 4; ++section) {
            const QString childTitle = QStringLiteral("%1.%2 %3").arg(part).arg(section).arg(m_text.Name(2));
            materials.push_back(
                {id + QStringLiteral("%1").arg(section, 3, 10, QLatin1Char('0')), childTitle, article(childTitle), {}});
        }
    }
    return materials;
}

// The source cycles with every chapter, and the subject advances every three chapters. For
// example, index 7 gives source 2 and subject 3, and its name number is 7 / 18 + 1 = 1.
BankChapter BankSynthesizer::Chapter(int index, int firstQuestion, int count)
{
    BankChapter chapter;
    chapter.id = index + 1;
    chapter.sourceId = index % 3 + 1;
    chapter.subjectId = (index / 3) % 6 + 1;
    chapter.sortId = chapter.id;
    chapter.name = QStringLiteral("第%1章 %2").arg(index / 18 + 1).arg(m_text.Name(2));
    // Start of this chapter's units in m_units. The stored [first, end) pair lets PickUnits draw
    // chapter practice from this chapter alone.
    const size_t firstUnit = m_units.size();
    for (int i = 0; i < count; ++i) {
        const int id = firstQuestion + i;
        // The style follows the global id, not the position in the chapter, so the cycle carries
        // on across chapter boundaries.
        const int styleIndex = kStyleCycle[size_t(id - 1) % kStyleCycle.size()];
        chapter.questions.push_back(Question(id, styleIndex, i + 1));
        RecordUnits(chapter.questions.back(), index, styleIndex);
    }
    m_chapterUnits.emplace_back(firstUnit, m_units.size());
    // A copy without questions is kept, so that attempt captions can use the chapter name without
    // holding every question a second time.
    BankChapter head = chapter;
    head.questions.clear();
    m_chapterHeads.push_back(std::move(head));
    return chapter;
}

BankQuestion BankSynthesizer::Question(int id, int styleIndex, int order)
{
    BankQuestion question;
    question.id = id;
    question.tableId = id;
    question.orderId = order;
    question.styleId = styleIndex + 1;
    question.type = m_styles[size_t(styleIndex)].type;
    switch (styleIndex) {
    case Single:
    case Scenario:
        // Four options 80% of the time, otherwise five, with one answer letter.
        FillChoice(question, m_text.Chance(80) ? 4 : 5, 1);
        break;
    case Multiple:
        FillChoice(question, 5, m_text.Between(2, 4));
        break;
    case SharedStem:
        FillSharedStem(question, false);
        break;
    case CaseAnalysis:
        FillSharedStem(question, true);
        break;
    case SharedOptions:
        FillSharedOptions(question);
        break;
    case TrueFalse:
        question.title = m_text.Sentence(30, 120);
        question.options = BankRules::DefaultTrueFalseOptions();
        question.answer = m_text.Chance(50) ? QStringLiteral("A") : QStringLiteral("B");
        break;
    case FillIn:
        // The blank marker sits between a leading phrase and a trailing sentence; the answer is
        // the phrase that fills it.
        question.title = m_text.Phrase(20, 80) + QStringLiteral("______") + m_text.Sentence(5, 40);
        question.answer = m_text.Phrase(2, 8);
        break;
    case ShortAnswer:
        question.title = QStringLiteral("简述") + m_text.Sentence(40, 120);
        question.answer = m_text.Sentence(100, 300);
        break;
    }
    if (m_text.Chance(90))
        question.explain = m_text.Sentence(50, 300);
    return question;
}

QStringList BankSynthesizer::Options(int count, int minChars, int maxChars)
{
    QStringList options;
    for (int i = 0; i < count; ++i)
        options.append(m_text.Phrase(minChars, maxChars));
    return options;
}

// A partial Fisher-Yates shuffle over the first `letters` slots picks distinct option indices.
// Sorting them makes the answer list its letters alphabetically, which the validator requires. For
// example, 5 options and 2 letters might pick 3 and then 1, which sorts to 1, 3 and gives "BD".
// letters must not exceed optionCount.
QString BankSynthesizer::Letters(int optionCount, int letters)
{
    std::vector<int> indices(static_cast<size_t>(optionCount));
    std::iota(indices.begin(), indices.end(), 0);
    for (int i = 0; i < letters; ++i)
        std::swap(indices[size_t(i)], indices[size_t(m_text.Between(i, optionCount - 1))]);
    std::sort(indices.begin(), indices.begin() + letters);
    QString answer;
    for (int i = 0; i < letters; ++i)
        answer += BankRules::OptionLetter(indices[size_t(i)]);
    return answer;
}

void BankSynthesizer::FillChoice(BankQuestion &question, int optionCount, int answerLetters)
{
    question.title = m_text.Stem(40, 200);
    question.options = Options(optionCount, 5, 30);
    question.itemNum = optionCount;
    question.answer = Letters(optionCount, answerLetters);
}

void BankSynthesizer::FillSharedStem(BankQuestion &question, bool caseAnalysis)
{
    // Case analysis: 6 to 8 options and answers of one to three letters; the
    // plain kind: 4 or 5 options and one letter, so the program tells them apart.
    question.title = caseAnalysis ? m_text.Sentence(200, 500) : m_text.Sentence(100, 300);
    const int items = caseAnalysis ? m_text.Between(3, 4) : m_text.Between(2, 3);
    for (int i = 0; i < items; ++i) {
        BankItem item;
        // The counter is shared across every question and chapter, so shared-stem item ids never
        // repeat in the bank.
        item.id = m_nextSharedStemItem++;
        item.title = m_text.Stem(20, 80);
        const int optionCount = caseAnalysis ? m_text.Between(6, 8) : m_text.Between(4, 5);
        item.options = Options(optionCount, 5, 20);
        item.itemNum = optionCount;
        item.answer = Letters(optionCount, caseAnalysis ? m_text.Between(1, 3) : 1);
        if (m_text.Chance(caseAnalysis ? 80 : 50))
            item.explain = m_text.Sentence(50, 200);
        item.itemOrder = i + 1;
        item.orderId = i + 1;
        question.items.push_back(std::move(item));
    }
}

// The question holds five options that its 2 to 4 items share. Each item answers with one letter
// and has no options of its own.
void BankSynthesizer::FillSharedOptions(BankQuestion &question)
{
    question.options = Options(5, 2, 12);
    question.itemNum = 5;
    // A group title is present only 30% of the time.
    if (m_text.Chance(30))
        question.title = m_text.Sentence(10, 40);
    const int items = m_text.Between(2, 4);
    for (int i = 0; i < items; ++i) {
        BankItem item;
        // A separate counter from shared-stem items, since the two kinds are written to different
        // item tables.
        item.id = m_nextSharedOptionItem++;
        item.title = m_text.Sentence(10, 40);
        item.answer = Letters(5, 1);
        item.itemOrder = i + 1;
        item.orderId = i + 1;
        question.items.push_back(std::move(item));
    }
}

// Appends one unit per plain question, or one per item of a group, each carrying the answer a
// reply is compared with. Units go in question-id order.
void BankSynthesizer::RecordUnits(const BankQuestion &question, int chapterIndex, int styleIndex)
{
    if (question.items.empty()) {
        // The page carries this as the right answer of a short-answer question.
        const QString answer = styleIndex == ShortAnswer ? QStringLiteral("详见参考答案") : question.answer;
        m_units.push_back({question.id, chapterIndex, styleIndex, NoChild, 0, answer});
        return;
    }
    // Both shared-stem styles produce A3TEST groups; every other question with items is a
    // shared-options group.
    const int kind = question.type == u"A3TEST" ? SharedStemItem : SharedOptionItem;
    for (const BankItem &item : question.items)
        m_units.push_back({question.id, chapterIndex, styleIndex, kind, item.id, item.answer});
}

// For example, 1000 questions give 50 attempts. Each starts on a day 0 to 364 days before m_today,
// between 7:00 and 22:59. Sorting by start makes history ids ascend in time.
std::vector<BankSynthesizer::Attempt> BankSynthesizer::PlanAttempts()
{
    const int count = std::min(m_questionCount / 20, kMaxAttempts);
    std::vector<Attempt> attempts;
    for (int i = 0; i < count; ++i) {
        const QDate day = m_today.addDays(-m_text.Between(0, 364));
        const QTime time(m_text.Between(7, 22), m_text.Between(0, 59), m_text.Between(0, 59));
        // Paper kinds: 1 chapter practice, 2 simulated exam, 4 favourites, 6 search results.
        const int roll = m_text.Between(1, 100);
        // Rolls 1-60 give kind 1, 61-80 kind 2, 81-90 kind 4, and 91-100 kind 6.
        const int kind = roll <= 60 ? 1 : roll <= 80 ? 2 : roll <= 90 ? 4 : 6;
        // A chapter is drawn for every attempt, but only kind 1 uses it.
        attempts.push_back({QDateTime(day, time), kind, m_text.Between(0, m_chapterCount - 1)});
    }
    std::sort(attempts.begin(), attempts.end(), [](const Attempt &a, const Attempt &b) { return a.start < b.start; });
    return attempts;
}

std::vector<const BankSynthesizer::Unit *> BankSynthesizer::PickUnits(const Attempt &attempt, int count)
{
    std::vector<size_t> picked;
    if (attempt.kind == 1) {
        // Chapter practice shuffles only this chapter's unit range. It takes count units, or the
        // whole chapter if the chapter is smaller.
        const auto [first, end] = m_chapterUnits[size_t(attempt.chapterIndex)];
        std::vector<size_t> pool(end - first);
        std::iota(pool.begin(), pool.end(), first);
        const size_t take = std::min(pool.size(), size_t(count));
        for (size_t i = 0; i < take; ++i)
            std::swap(pool[i], pool[size_t(m_text.Between(int(i), int(pool.size()) - 1))]);
        picked.assign(pool.begin(), pool.begin() + qsizetype(take));
    } else {
        // Other kinds draw across all units, rejecting repeats. take is capped by the unit count,
        // so the loop always ends.
        QSet<size_t> seen;
        const size_t take = std::min(m_units.size(), size_t(count));
        while (picked.size() < take) {
            const size_t index = size_t(m_random.bounded(quint32(m_units.size())));
            if (!seen.contains(index)) {
                seen.insert(index);
                picked.push_back(index);
            }
        }
    }
    // Units in paper order: by question, then item.
    std::sort(picked.begin(), picked.end());
    std::vector<const Unit *> units;
    for (size_t index : picked)
        units.push_back(&m_units[index]);
    return units;
}

QString BankSynthesizer::WrongReply(const Unit &unit)
{
    const QString &type = m_styles[size_t(unit.styleIndex)].type;
    if (type == u"TKTEST")
        return m_text.Phrase(2, 8);
    if (type == u"JDTEST")
        return m_text.Sentence(20, 80);
    // A wrong choice: another single letter, or a multi-letter answer missing its last letter.
    if (unit.answer.size() > 1)
        return unit.answer.chopped(1);
    return unit.answer == u"A" ? QStringLiteral("B") : QStringLiteral("A");
}

void BankSynthesizer::WriteAttempts(BankWriter &writer, Summary &summary)
{
    const QString historyColumns = QStringLiteral(
        "HistoryID,Caption,TestNum,RightTestNum,ReplyStartTime,ReplyEndTime,OldHistoryID,Cptid,TestKind,Score,UserScore,ReplyDate");
    const QString replyColumns = QStringLiteral(
        "ReplyLogID,HistoryID,AllTestID,ChildTableName,ChildTableID,Answer,Reply,Score,UserScore,IsRight");
    int historyId = 0;
    int replyId = 0;
    int lastChapter = -1;
    for (const Attempt &attempt : PlanAttempts()) {
        ++historyId;
        // Each attempt asks for 20 to 100 units; chapter practice may get fewer.
        const std::vector<const Unit *> units = PickUnits(attempt, m_text.Between(20, 100));
        int rightCount = 0;
        double score = 0;
        double userScore = 0;
        for (const Unit *unit : units) {
            const double unitScore = m_styles[size_t(unit->styleIndex)].score;
            // 5% of replies are blank. Among non-blank replies, those to short-answer questions
            // are never right, and the rest are right 65% of the time.
            const bool blank = m_text.Chance(5);
            // Short answers only score when the reply is the page's hidden text, which nobody types.
            const bool right = !blank && unit->styleIndex != ShortAnswer && m_text.Chance(65);
            // Blank gives an empty reply, a right reply is the exact answer, and a wrong one comes
            // from WrongReply.
            const QString reply = blank ? QString() : right ? unit->answer : WrongReply(*unit);
            writer.Insert(QStringLiteral("ReplyLog"), replyColumns,
                          {++replyId, historyId, unit->questionId, ChildTableName(unit->childKind), unit->childId,
                           unit->answer, reply, unitScore, right ? unitScore : 0.0, BoolToText(right)});
            rightCount += right ? 1 : 0;
            score += unitScore;
            userScore += right ? unitScore : 0.0;
            // Counts every reply. m_isRight keeps only the latest result, so for a group the last
            // item replied to decides the question's mark. Because attempts run in time order,
            // "latest" means latest in time.
            ++m_testedNum[size_t(unit->questionId)];
            m_isRight[size_t(unit->questionId)] = right ? 1 : 0;
        }
        QString caption;
        int chapterId = -1;
        switch (attempt.kind) {
        case 1:
            // Only chapter practice sets a 1-based chapter id and a chapter counter; the other
            // kinds keep chapterId at -1.
            caption = m_chapterHeads[size_t(attempt.chapterIndex)].name;
            chapterId = attempt.chapterIndex + 1;
            ++m_chapterTestedNum[size_t(attempt.chapterIndex)];
            // Ends as the chapter of the latest chapter-practice attempt.
            lastChapter = chapterId;
            break;
        case 2:
            caption = QStringLiteral("模拟考试");
            break;
        case 4:
            caption = QStringLiteral("精华试题");
            break;
        default:
            caption = QStringLiteral("包含“%1”的试题(第1页/共%2页)").arg(m_text.Name(1)).arg(m_text.Between(1, 9));
        }
        // Now and then an attempt repeats an earlier one (history re-show).
        const int oldHistoryId = historyId > 1 && m_text.Chance(5) ? m_text.Between(1, historyId - 1) : -1;
        // A single per-question time of 15 to 90 seconds is drawn per attempt. For example, 40
        // units at 30 s give an end 20 minutes after the start, and ReplyDate is taken from that
        // end.
        const QDateTime end = attempt.start.addSecs(qint64(units.size()) * m_text.Between(15, 90));
        writer.Insert(QStringLiteral("History"), historyColumns,
                      {historyId, caption, int(units.size()), rightCount, DateTimeToText(attempt.start),
                       DateTimeToText(end), oldHistoryId, chapterId, attempt.kind, score, userScore, DateToText(end)});
    }
    // Runs only if at least one chapter-practice attempt was written.
    if (lastChapter > 0)
        writer.Database().RunStatement(QStringLiteral("UPDATE UserSetting SET LastCptID=%1").arg(lastChapter));
    // Both ids are counters starting at 1, so their final values are the row counts.
    summary.attempts = historyId;
    summary.replies = replyId;
}

// Each question is a favourite with a 2% chance and gets a 1-5 star with a 3% chance. One prepared
// statement is reused for every row, and a question with no replies, no favourite and no star is
// skipped.
void BankSynthesizer::WriteMarks(BankWriter &writer)
{
    TSQLiteStatement question(
        writer.Database().Handle(),
        QStringLiteral("UPDATE AllTest SET TestedNum=?,IsFav=?,Star=?,IsRight=? WHERE AllTestID=?"));
    for (int id = 1; id <= m_questionCount; ++id) {
        const bool favourite = m_text.Chance(2);
        const int star = m_text.Chance(3) ? m_text.Between(1, 5) : 0;
        const int tested = m_testedNum[size_t(id)];
        if (tested == 0 && !favourite && star == 0)
            continue;
        // IsRight is the result of the question's latest reply, or false if it was never replied
        // to.
        question.BindAll({tested, BoolToText(favourite), star, BoolToText(m_isRight[size_t(id)] != 0), id});
        question.Execute();
    }
    TSQLiteStatement chapter(writer.Database().Handle(),
                             QStringLiteral("UPDATE Chapter SET TestedNum=? WHERE CptID=?"));
    // Only chapters that got chapter practice are updated.
    for (int c = 0; c < m_chapterCount; ++c) {
        if (m_chapterTestedNum[size_t(c)] == 0)
            continue;
        chapter.BindAll({m_chapterTestedNum[size_t(c)], c + 1});
        chapter.Execute();
    }
}
