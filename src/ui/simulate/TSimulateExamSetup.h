#pragma once

#include <QList>
#include <QString>

#include "core/assembly/TPaperConditions.h"

// The rules of the simulated-exam set-up that need no window: which count
// an editor refuses when it is left, and what
// "开始考试" makes of the editors' texts, the range and the ticked rows.
class TSimulateExamSetup
{
public:
    // The dialog's pages, in tab order.
    enum TPage { PageCounts = 0, PageSubjects = 1, PageSources = 2 };

    // One count editor: the style it stands for and its text.
    struct TCountText
    {
        int StyleID = 0;
        QString Text;
    };

    // What the dialog holds when "开始考试" is pressed.
    struct TInput
    {
        QList<TCountText> Counts;   // in editor creation order
        int TestRange = 0;          // the checked range button's code; 0 when none is
        TTestSubjectArr Subjects;   // every listed subject, in list order
        QList<int> TickedSubjects;  // rows of Subjects
        TTestSourceArr Sources;     // every listed source, in list order
        QList<int> TickedSources;   // rows of Sources
    };

    enum TVerdict {
        Confirmed,     // Settings are complete
        InvalidCount,  // Counts[InvalidIndex] is not a whole number
        NoRange,       // no range button is checked
        Incomplete     // Message lists what is missing
    };

    struct TOutcome
    {
        TVerdict Verdict = Confirmed;
        TSimulateExamRec Settings;
        int InvalidIndex = -1;
        QString Message;        // the failed checks, one line each, in check order
        int Page = PageCounts;  // the page of the last failed check
    };

    static TOutcome Confirm(const TInput &input);

    // A count the editor refuses when it is left: a whole number outside 0 to 100.
    static bool IsOutOfRange(const QString &text);
    // The whole number a count text holds; false when it holds none.
    static bool ToCount(const QString &text, int &count);
};
