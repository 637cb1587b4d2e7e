#pragma once

#include <QString>

// Display settings of question pages, kept in the ".TestBody" rule of the
// style sheet. The member initialisers are the start values.
struct THTMLSettingRec
{
    QString BackgroundColor = QStringLiteral("#FBFAFC");
    QString FontFamily = QStringLiteral("宋体,serif");
    QString FontSize = QStringLiteral("16px");
    QString TextColor = QStringLiteral("#000000");
    QString LineHeight = QStringLiteral("140%");

    friend bool operator==(const THTMLSettingRec &, const THTMLSettingRec &) = default;
};
