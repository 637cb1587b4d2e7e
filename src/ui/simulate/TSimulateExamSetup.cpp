/*
 * Confirm turns the dialog's inputs into simulated-exam settings in a fixed order. First it parses
 * the count texts, skipping empty ones and stopping at the first that is unparsable. Next it
 * checks the range, copies the ticked subjects and sources and works out the condition flags. Last
 * it gathers every completeness failure into one message. IsOutOfRange is the editors' leave rule
 * and shares ToCount with Confirm.
 */
#include "TSimulateExamSetup.h"

#include "core/util/TextUtils.h"

namespace {

constexpr int MaxCount = 100;

}  // namespace

TSimulateExamSetup::TOutcome TSimulateExamSetup::Confirm(const TInput &input)
{
    TOutcome outcome;
    TSimulateExamRec &settings = outcome.Settings;
    for (int index = 0; index < input.Counts.size(); ++index) {
        const TCountText &entry = input.Counts.at(index);
        // An empty editor leaves its style out of StyleNums altogether; it is not entered as a
        // zero.
        if (entry.Text.isEmpty())
            continue;
        int count = 0;
        // Confirm does not check the 0 to 100 range; only the editors' leave rule does that.
        if (!ToCount(entry.Text, count)) {
            outcome.Verdict = InvalidCount;
            outcome.InvalidIndex = index;
            return outcome;
        }
        // A typed "0" is kept as an entry with count 0.
        settings.StyleNums.append({entry.StyleID, count});
    }

    if (input.TestRange == 0) {
        outcome.Verdict = NoRange;
        return outcome;
    }
    settings.TestRange = static_cast<quint8>(input.TestRange);
    // The ticked rows are used as indexes into Subjects and Sources, so they must be valid rows of
    // those lists.
    for (int row : input.TickedSubjects)
        settings.Subjects.append(input.Subjects.at(row));
    for (int row : input.TickedSources)
        settings.Sources.append(input.Sources.at(row));
    // A restriction only where the choice narrows the questions: the weak
    // spots choose among all of them.
    const bool narrows = settings.TestRange != TestRangeAll && settings.TestRange != TestRangeWeakSpots;
    // For example, "new questions" with all subjects ticked and 2 of 3 sources gives
    // ConditionRange | ConditionSources.
    settings.Conditions = (narrows ? ConditionRange : 0)
                          | (settings.Subjects.size() < input.Subjects.size() ? ConditionSubjects : 0)
                          | (settings.Sources.size() < input.Sources.size() ? ConditionSources : 0);

    // Every failed check is reported at once; the user is left on the page of the last.
    qint64 total = 0;
    for (const TStyleNumRec &styleNum : std::as_const(settings.StyleNums))
        total += styleNum.Count;
    // Each failure appends a line and overwrites Page, so the last failure decides the page. With
    // no counts and no sources, the message has two lines and Page is PageSources.
    const auto fail = [&outcome](TPage page, const QString &line) {
        outcome.Verdict = Incomplete;
        outcome.Page = page;
        AppendLine(outcome.Message, line);
    };
    if (total == 0)
        fail(PageCounts, QStringLiteral("请设置题量！"));
    if (settings.Subjects.isEmpty())
        fail(PageSubjects, QStringLiteral("最少要选择一个试题科目！"));
    if (settings.Sources.isEmpty())
        fail(PageSources, QStringLiteral("最少要选择一个试题来源！"));
    return outcome;
}

bool TSimulateExamSetup::IsOutOfRange(const QString &text)
{
    int count = 0;
    // A text that is not a number is not out of range here; Confirm catches it instead.
    return ToCount(text, count) && (count < 0 || count > MaxCount);
}

bool TSimulateExamSetup::ToCount(const QString &text, int &count)
{
    bool ok = false;
    // Base 10 only, so a prefix such as "0x" makes the text invalid.
    const int value = text.toInt(&ok, 10);
    if (ok)
        count = value;
    return ok;
}
