#pragma once

#include <QByteArray>
#include <QString>

// Both use UTF-8 and raise EInOutError when the file cannot be used.
// Writes the text unchanged (no line end added), replacing the file only once
// the whole text is written (SaveFileBytes).
void SaveTextFile(const QString &text, const QString &fileName);
// Writes beside the file and renames into place, so the old file stays whole
// when the disk is full or the write fails; a full disk is said in words.
void SaveFileBytes(const QByteArray &bytes, const QString &fileName);
// Every line of the file, each followed by CR LF.
QString LoadTextFile(const QString &fileName);

// True when path (absolute, or relative to the working folder) lies inside
// folder once "." and ".." are resolved: names read from files may not lead
// out of the folder they belong to.
bool IsInsideFolder(const QString &path, const QString &folder);

// Flushes the file's contents to the disk (fsync); false when it cannot.
bool SyncFile(const QString &fileName);
// Copies source to target so that target never exists half-written: the bytes
// go to a temporary name beside it, are synced, then renamed. False, with no
// target, when any step fails; an existing target is not replaced.
bool CopyFileDurably(const QString &source, const QString &target);
