#pragma once

#include <QList>
#include <QString>

#include "core/catalog/TTestStyleType.h"

// The rules of the style-score editors that need no window: what leaving an
// editor refuses and what "确定" makes of the editors' texts.
class TStyleScoreRules
{
public:
    // A score as its editor shows it: one decimal ("10.0").
    static QString ScoreText(double score);
    // Refused when an editor is left: empty, not a number, below 1 or above 100.
    static bool IsRefusedOnLeaving(const QString &text);

    enum TVerdict {
        Confirmed,   // Changed holds the changed styles
        NotANumber,  // Texts[Index] is not a number
        OutOfRange   // Texts[Index] is 0 or less, or 100 or more
    };
    struct TOutcome
    {
        TVerdict Verdict = Confirmed;
        int Index = -1;
        TUserSettingRec Output;
    };
    // styles[k] is the style of texts[k] (editor creation order). A style
    // whose editor still shows the text it opened with is unchanged even when
    // that text rounds the stored score.
    static TOutcome Confirm(const TTestStyleArr &styles, const QList<QString> &texts);

private:
    static bool ToNumber(const QString &text, double &number);
};
