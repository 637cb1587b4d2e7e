#pragma once

#include <QString>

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

}  // namespace BenchBank
