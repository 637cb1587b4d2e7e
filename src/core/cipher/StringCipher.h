#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The program's reversible text cipher: a 16-bit key stream over the bytes,
// written with a 64-character alphabet of its own (three bytes per four
// characters). Keeps the database key and the AppInfo texts out of plain sight;
// it is obfuscation, not protection.
namespace StringCipher {

QString EncipherBytes(const QByteArray &plain, quint16 key);
// Raises EConvertError for a character outside the alphabet or a one-character
// final group, which enciphering never produces.
QByteArray DecipherBytes(const QString &text, quint16 key);

// Texts travel as UTF-8 bytes.
QString Encipher(const QString &plain, quint16 key);
QString Decipher(const QString &text, quint16 key);

}  // namespace StringCipher
