#pragma once

#include <QString>
#include <QtGlobal>

// The two key settings. Each has a built-in default and can be overridden by
// an environment variable of the same name; the program and the bank tool read
// them here, so a bank the tool builds opens in the program.
//   QUIZORA_CIPHER_KEY  the string cipher's 16-bit key (decimal)
//   QUIZORA_DB_KEY      the bank's raw SQLCipher key "x'<64 hex>'", enciphered
namespace KeySettings {

quint16 CipherKey();
QString EncipheredDatabaseKey();
// The deciphered raw key text handed to SQLCipher.
QString DatabaseKey();

// AppInfo texts are stored enciphered under the same cipher key.
QString EncipherAppText(const QString &plain);
QString DecipherAppText(const QString &stored);

}  // namespace KeySettings
