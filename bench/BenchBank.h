#pragma once

#include <QString>
#include <functional>

class TSQLiteDatabase;

// Synthetic banks for the benchmarks, made once by `quizora-bank synth` and
// kept in the build tree (bench-data/) between runs.
namespace BenchBank {

// The keyed synthetic bank of the given size; built on first use.
QString Keyed(int questions);

// Copies of it, exported once with SQLCipher: without a key, keyed with a
// passphrase (key derivation on every open), and keyed with 1024-byte pages.
QString Unkeyed(int questions);
QString PassphraseKeyed(int questions);
QString KeyedWithPageSize1024(int questions);

QString Passphrase();

// A copy of the keyed bank changed by `change`, made once and kept under the
// suffix.
QString Derived(int questions, const QString &suffix, const std::function<void(TSQLiteDatabase &)> &change);

// The bank with its reply log grown to `rows` rows by repeating its rows
// under new ids (the attempts stay as they are).
QString WithReplyRows(int questions, qint64 rows);

}  // namespace BenchBank
