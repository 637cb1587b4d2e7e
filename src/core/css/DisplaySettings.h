#pragma once

#include <QString>

#include "core/context/THTMLSettingRec.h"

// The start values, overridden by the ".TestBody" rule of the style sheet
// (property names compared case-insensitively; the last one wins).
THTMLSettingRec ReadDisplaySettings(const QString &styleSheetFile);

// Replaces the ".TestBody" rule of the style sheet as a whole by one holding
// the five settings (comment "考试界面") and rewrites the file, every other
// rule kept. A sheet without that rule is rewritten unchanged apart from its
// format. A missing sheet: the message of TCssFile; a sheet that cannot be
// written: EInOutError, the old file left whole.
void WriteDisplaySettings(const QString &styleSheetFile, const THTMLSettingRec &settings);
