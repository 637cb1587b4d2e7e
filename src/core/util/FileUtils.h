#pragma once

#include <QString>

// Both use UTF-8 and raise EInOutError when the file cannot be used.
// Writes the text unchanged (no line end added), replacing the file.
void SaveTextFile(const QString &text, const QString &fileName);
// Every line of the file, each followed by CR LF.
QString LoadTextFile(const QString &fileName);
