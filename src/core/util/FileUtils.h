#pragma once

#include <QString>

// Both use UTF-8 and raise EInOutError when the file cannot be used.
// Writes the text unchanged (no line end added), replacing the file.
void SaveTextFile(const QString &text, const QString &fileName);
// Every line of the file, each followed by CR LF.
QString LoadTextFile(const QString &fileName);

// Flushes the file's contents to the disk (fsync); false when it cannot.
bool SyncFile(const QString &fileName);
// Copies source to target so that target never exists half-written: the bytes
// go to a temporary name beside it, are synced, then renamed. False, with no
// target, when any step fails; an existing target is not replaced.
bool CopyFileDurably(const QString &source, const QString &target);
