/*
 * Reads and writes the five display settings through the ".TestBody" rule of a style sheet, with
 * TCssFile parsing the file and writing it back. Reading starts from THTMLSettingRec's start
 * values and overrides only the properties the rule holds. Writing builds a whole new rule that
 * replaces the old one.
 */
#include "DisplaySettings.h"

#include "core/css/TCssFile.h"

THTMLSettingRec ReadDisplaySettings(const QString &styleSheetFile)
{
    THTMLSettingRec settings;
    const TCssFile css(styleSheetFile);
    TRuleRec rule;
    // A sheet without the rule gives the start values unchanged.
    if (!css.FindRule(QStringLiteral(".TestBody"), rule))
        return settings;

    // The record's fields hold at most 255 characters.
    constexpr qsizetype kMaxLength = 255;
    for (const TStyleRec &declaration : rule.Declarations) {
        // Unknown property names are skipped. A name that occurs twice is assigned twice, so the
        // later value stays.
        const QString name = declaration.Name.toLower();
        const QString value = declaration.Value.left(kMaxLength);
        if (name == QLatin1String("background-color"))
            settings.BackgroundColor = value;
        else if (name == QLatin1String("font-family"))
            settings.FontFamily = value;
        else if (name == QLatin1String("font-size"))
            settings.FontSize = value;
        else if (name == QLatin1String("color"))
            settings.TextColor = value;
        else if (name == QLatin1String("line-height"))
            settings.LineHeight = value;
    }
    return settings;
}

void WriteDisplaySettings(const QString &styleSheetFile, const THTMLSettingRec &settings)
{
    TCssFile css(styleSheetFile);
    TRuleRec rule;
    rule.Selector = QStringLiteral(".TestBody");
    rule.Comment = QStringLiteral("考试界面");
    // The declarations are always written in this fixed order, whatever order the sheet held them
    // in.
    rule.Declarations = {{QStringLiteral("background-color"), settings.BackgroundColor},
                         {QStringLiteral("color"), settings.TextColor},
                         {QStringLiteral("font-size"), settings.FontSize},
                         {QStringLiteral("font-family"), settings.FontFamily},
                         {QStringLiteral("line-height"), settings.LineHeight}};
    css.ReplaceRule(rule);
    css.Save();
}
