#pragma once

#include <QString>

#include "core/context/THTMLSettingRec.h"

// The start values, overridden by the ".TestBody" rule of the style sheet
// (property names compared case-insensitively; the last one wins).
THTMLSettingRec ReadDisplaySettings(const QString &styleSheetFile);
