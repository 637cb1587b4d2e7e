/*
 * Pure checks on the score editors' texts. Leaving an editor accepts 1 to 100 inclusive, while
 * Confirm requires a value strictly between 0 and 100. So 100 passes on leaving but fails Confirm,
 * and 0.5 fails on leaving but passes Confirm.
 */
#include "TStyleScoreRules.h"

#include "core/util/TextUtils.h"

namespace {

constexpr double LeaveMin = 1;
constexpr double LeaveMax = 100;
constexpr double ConfirmMax = 100;

}  // namespace

QString TStyleScoreRules::ScoreText(double score)
{
    return FormatText(QStringLiteral("%2.1f"), {score});
}

bool TStyleScoreRules::ToNumber(const QString &text, double &number)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // On failure the caller's number is left as it was.
    if (ok)
        number = value;
    return ok;
}

bool TStyleScoreRules::IsRefusedOnLeaving(const QString &text)
{
    double score = 0;
    return !ToNumber(text, score) || score < LeaveMin || score > LeaveMax;
}

TStyleScoreRules::TOutcome TStyleScoreRules::Confirm(const TTestStyleArr &styles, const QList<QString> &texts)
{
    TOutcome outcome;
    QList<double> scores;
    // This pass stops at the first bad text, so Index is the lowest failing editor and Output
    // stays empty.
    for (int index = 0; index < texts.size(); ++index) {
        double score = 0;
        if (!ToNumber(texts.at(index), score)) {
            outcome.Verdict = NotANumber;
            outcome.Index = index;
            return outcome;
        }
        if (score <= 0 || score >= ConfirmMax) {
            outcome.Verdict = OutOfRange;
            outcome.Index = index;
            return outcome;
        }
        scores.append(score);
    }
    // styles needs at least as many entries as texts. For example, a stored 12.34 shown as "12.3"
    // and left alone is not reported as changed.
    for (int index = 0; index < scores.size(); ++index) {
        const TTestStyleRec &style = styles.at(index);
        if (scores.at(index) == style.Score || texts.at(index) == ScoreText(style.Score))
            continue;
        TTestStyleRec changed;
        changed.StyleID = style.StyleID;
        changed.Score = scores.at(index);
        outcome.Output.Styles.append(changed);
    }
    outcome.Output.Changed = !outcome.Output.Styles.isEmpty();
    return outcome;
}
