#pragma once

#include <QList>
#include <QString>

#include "core/grading/TTestResultRec.h"
#include "core/paper/TMcTestDataRec.h"

// One part of a computer-based exam paper.
struct TMcPartRec
{
    QString Label;         // the part key: "单选题", "多选题", "共用题干单选题" or "案例分析题"
    double Points = 0;     // per question
    bool Grouped = false;  // parts 3 and 4: questions are sub-questions of groups, numbered "%d.%d"
    TMcTestDataArr Tests;  // in drawing order; empty when the bank has no style for the part
};

// The four-part paper of the computer-based exam: drawn at random from the
// context's bank, answered in memory, scored by exact match. Nothing of it is
// stored.
class TMcPaper
{
public:
    static constexpr int TimeLimitSeconds = 1800;

    // The part keys, in the parts' order.
    static const QString SingleChoice;
    static const QString MultipleChoice;
    static const QString SharedStem;
    static const QString CaseAnalysis;

    // A part as the examination sets it: what it draws (questions in parts 1
    // and 2, groups in parts 3 and 4) and how it scores.
    struct TPartPlan
    {
        QString Label;
        double Points = 0;
        bool Grouped = false;
        int Amount = 0;
    };
    // The four parts in their order.
    static const QList<TPartPlan> &Plan();

    // Draws the four parts in their order from the styles of each part's group.
    static TMcPaper Draw();

    QList<TMcPartRec> Parts;  // always four, in the fixed order

    int TotalCount() const;
    int AnsweredCount() const;
    bool IsEmpty() const { return TotalCount() == 0; }
    // "%d" with TestNo in parts 1 and 2, "%d.%d" with TestNo and SubNo in parts 3 and 4.
    static QString NumberText(const TMcPartRec &part, const TMcTestDataRec &test);
    // The numbers of the unanswered questions in part and array order, joined with ",".
    QString UnansweredList() const;
    // One row per part that holds questions, then the "合计" row.
    TTestResultArr ResultRows() const;
};
