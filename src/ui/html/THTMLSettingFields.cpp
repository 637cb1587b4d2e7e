/*
 * Converts between the stored display settings, whose values carry units and a font fallback list,
 * and the plain values the settings dialog edits, and checks the numbers typed there.
 */
#include "THTMLSettingFields.h"

#include "core/util/Errors.h"

namespace {

// A colour text of the settings; fallback when empty or unreadable (a hand-edited sheet).
TRgbColor ColorOf(const QString &text, TRgbColor fallback)
{
    if (text.isEmpty())
        return fallback;
    try {
        return HexToColor(text);
    } catch (const EConvertError &) {
        return fallback;
    }
}

bool IsWholeNumberIn(const QString &text, int low, int high)
{
    bool ok = false;
    // Text that is not a base-10 integer, such as "14px" or an empty text, fails ok; "130" passes
    // the 120 to 400 range.
    const int value = text.toInt(&ok, 10);
    return ok && value >= low && value <= high;
}

}  // namespace

THTMLSettingFields THTMLSettingFields::FromSettings(const THTMLSettingRec &settings)
{
    THTMLSettingFields fields;
    // "宋体,serif" gives "宋体"; a family without a comma is kept whole.
    fields.FontName = settings.FontFamily.section(u',', 0, 0);
    fields.TextColor = ColorOf(settings.TextColor, TRgbColor{0, 0, 0});
    fields.BackColor = ColorOf(settings.BackgroundColor, TRgbColor{255, 255, 255});
    // Drops the two-letter unit, so "14px" gives "14"; qMin keeps chopped from going past the
    // start of a shorter text.
    fields.FontSize = settings.FontSize.chopped(qMin(qsizetype(2), settings.FontSize.size()));
    // "140%" gives "140"; an empty text stays empty.
    fields.LineHeight = settings.LineHeight.chopped(qMin(qsizetype(1), settings.LineHeight.size()));
    return fields;
}

THTMLSettingRec THTMLSettingFields::Defaults()
{
    THTMLSettingRec settings;
    settings.BackgroundColor = QStringLiteral("#eff8ff");
    settings.FontFamily = QStringLiteral("宋体,serif");
    settings.FontSize = QStringLiteral("14px");
    settings.TextColor = QStringLiteral("#000000");
    settings.LineHeight = QStringLiteral("140%");
    return settings;
}

THTMLSettingRec THTMLSettingFields::ToSettings(const QString &unlistedFamily) const
{
    THTMLSettingRec settings;
    // With no font selected, the stored family is kept as it was.
    settings.FontFamily = FontName.isEmpty() ? unlistedFamily : FontName + QStringLiteral(",serif");
    settings.TextColor = u'#' + ColorToHex(TextColor);
    settings.BackgroundColor = u'#' + ColorToHex(BackColor);
    settings.FontSize = FontSize.trimmed() + QStringLiteral("px");
    settings.LineHeight = LineHeight.trimmed() + u'%';
    return settings;
}

bool THTMLSettingFields::IsFontSizeAccepted(const QString &text)
{
    return IsWholeNumberIn(text, 12, 48);
}

bool THTMLSettingFields::IsLineHeightAccepted(const QString &text)
{
    return IsWholeNumberIn(text, 120, 400);
}
