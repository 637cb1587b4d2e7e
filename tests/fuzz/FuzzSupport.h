#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the Qt application object, a message sink that
// stays silent (a message is an expected outcome, not a finding), scratch
// files, and an application context on a private copy of the runtime folder.
namespace FuzzSupport {

// Creates the QCoreApplication and installs the silent sink; called from
// LLVMFuzzerInitialize.
void Start(int *argc, char ***argv);

// A folder of this run under the system's temporary folder (scripts/fuzz
// points TMPDIR at its scratch folder, so a crashed run leaves nothing
// behind); ends in "/".
QString ScratchDir();

// Copies the runtime folder's Data/ and Menu/ into the scratch folder once
// and builds the application context on it; returns that folder ("/" at the
// end).
QString BuildGlobeOnRuntimeCopy();

QString SourceDir();  // the project's source tree

QByteArray Bytes(const uint8_t *data, size_t size);
void WriteFile(const QString &fileName, const QByteArray &bytes);
QByteArray ReadFile(const QString &fileName);

// A broken property: prints what and the detail, then aborts so that
// libFuzzer keeps the input.
void Check(bool holds, const char *what, const QString &detail = {});

}  // namespace FuzzSupport
