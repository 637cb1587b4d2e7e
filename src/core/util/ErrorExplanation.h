#pragma once

#include <QString>

// What a technical failure text means to the user, in Chinese: what happened
// and what to do. Empty when the text is already the program's own message.
QString ExplainError(const QString &technical);

// Whether the engine's or the layer's text says the disk is full.
bool IsDiskFull(const QString &technical);
