#pragma once

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <vector>

#include "BankRecords.h"
#include "SynthText.h"

class BankWriter;

// A synthetic keyed bank for benchmarks and load tests: N questions over nine
// styles of all seven types, three sources, six subjects, about one chapter per
// 330 questions, a syllabus of 30 materials, and N/20 stored attempts (at most
// 5000) with 20 to 100 reply rows each, dated over the year before today, plus
// the counters, favourites, stars and right marks those attempts leave.
class BankSynthesizer
{
public:
    struct Summary
    {
        int questions = 0;
        int styles = 0;
        int chapters = 0;
        int materials = 0;
        int attempts = 0;
        int replies = 0;
    };

    BankSynthesizer(int questions, quint32 variant, QDate today = QDate::currentDate());
    Summary Write(const QString &fileName);

private:
    // One reply unit: a question, or an item of a group.
    struct Unit
    {
        int questionId;
        int chapterIndex;
        int styleIndex;
        int childKind;  // 0 none, 1 shared-stem item, 2 shared-option item
        int childId;
        QString answer;
    };
    struct Attempt
    {
        QDateTime start;
        int kind;
        int chapterIndex;
    };

    BankContent Catalogue();
    BankChapter Chapter(int index, int firstQuestion, int count);
    BankQuestion Question(int id, int styleIndex, int order);
    void FillChoice(BankQuestion &question, int optionCount, int answerLetters);
    void FillSharedStem(BankQuestion &question, bool caseAnalysis);
    void FillSharedOptions(BankQuestion &question);
    QStringList Options(int count, int minChars, int maxChars);
    QString Letters(int optionCount, int letters);
    void RecordUnits(const BankQuestion &question, int chapterIndex, int styleIndex);
    std::vector<BankMaterial> Materials();

    void WriteAttempts(BankWriter &writer, Summary &summary);
    std::vector<Attempt> PlanAttempts();
    std::vector<const Unit *> PickUnits(const Attempt &attempt, int count);
    QString WrongReply(const Unit &unit);
    void WriteMarks(BankWriter &writer);

    int m_questionCount;
    quint32 m_variant;
    QDate m_today;
    QRandomGenerator m_random;
    SynthText m_text;
    int m_chapterCount = 0;
    int m_nextSharedStemItem = 1;
    int m_nextSharedOptionItem = 1;
    std::vector<BankStyle> m_styles;
    std::vector<Unit> m_units;
    std::vector<std::pair<size_t, size_t>> m_chapterUnits;  // [first, end) per chapter
    std::vector<BankChapter> m_chapterHeads;                // chapters without questions
    std::vector<int> m_testedNum;                           // by question id
    std::vector<char> m_isRight;
    std::vector<int> m_chapterTestedNum;
};
