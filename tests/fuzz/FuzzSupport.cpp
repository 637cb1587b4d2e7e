/*
 * Sets up the state the fuzz targets share. Start fills the two folder variables from build values
 * when unset, creates a QCoreApplication that lives until exit, and installs a sink that shows
 * nothing. ScratchDir makes one temporary folder per process on first use; BuildGlobeOnRuntimeCopy
 * copies the runtime folder under it and builds the context there. The file helpers and the
 * context build fail through Check.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "TestSupport.h"
#include "core/context/TGlobe.h"
#include "core/util/Messages.h"

namespace {

class SilentSink : public MessageSink
{
public:
    void info(const QString &) override {}
    // Answers every question no, so a prompt never waits for a person.
    bool yesNo(const QString &) override { return false; }
};

QTemporaryDir *g_scratch = nullptr;

}  // namespace

namespace FuzzSupport {

void Start(int *argc, char ***argv)
{
    // The folders come from the build unless the caller names others, as the tests do.
    if (qEnvironmentVariableIsEmpty("QUIZORA_DIST_DIR"))
        qputenv("QUIZORA_DIST_DIR", QUIZORA_FUZZ_DIST_DIR);
    if (qEnvironmentVariableIsEmpty("QUIZORA_SOURCE_DIR"))
        qputenv("QUIZORA_SOURCE_DIR", QUIZORA_FUZZ_SOURCE_DIR);
    // Lives until the process ends; reachable, so no leak report.
    static auto *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    static SilentSink sink;
    SetMessageSink(&sink);
}

QString ScratchDir()
{
    // Made on the first call only; later calls reuse the same folder.
    if (!g_scratch) {
        g_scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quizora-fuzz-XXXXXX"));
        Check(g_scratch->isValid(), "scratch folder", g_scratch->errorString());
        // Deleting the QTemporaryDir at exit removes the folder and everything in it.
        std::atexit([] { delete g_scratch; });
    }
    return g_scratch->path() + QLatin1Char('/');
}

QString BuildGlobeOnRuntimeCopy()
{
    const QString root = ScratchDir() + QStringLiteral("runtime");
    QDir().mkpath(root);
    const QString appPath = TestSupport::CopyRuntimeFolder(root);
    // Confirms the copy holds the bank before the context is built on it.
    Check(QFile::exists(appPath + QStringLiteral("Data/Maindb.db")), "runtime folder copied", TestSupport::DistDir());
    TGlobe::Build(appPath);
    return appPath;
}

QString SourceDir()
{
    return TestSupport::SourceDir();
}

QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // A failed open skips the write; a short write counts as a failure too.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    Check(written, "scratch file written", fileName);
}

QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Check(bool holds, const char *what, const QString &detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "\nProperty broken: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

}  // namespace FuzzSupport
