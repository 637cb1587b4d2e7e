// Restoring a backup file: the input is the file, restored into a fresh copy
// of the sample bank each run. Refusing it (EAbort after the message) or a
// database error are expected outcomes; either leaves the bank as it was.
#include <QFile>

#include "FuzzSupport.h"
#include "core/backup/TDataBackup.h"
#include "core/db/ESQLiteException.h"
#include "core/util/Errors.h"

namespace {

QString g_bank;
QString g_backup;
QByteArray g_pristineBank;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    const QString appPath = FuzzSupport::BuildGlobeOnRuntimeCopy();
    g_bank = appPath + QStringLiteral("Data/Maindb.db");
    g_backup = FuzzSupport::ScratchDir() + QStringLiteral("input.bib");
    g_pristineBank = FuzzSupport::ReadFile(g_bank);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::WriteFile(g_bank, g_pristineBank);
    FuzzSupport::WriteFile(g_backup, FuzzSupport::Bytes(data, size));
    try {
        TDataBackup(g_bank).RestoreFrom(g_backup);
    } catch (const EAbort &) {
        FuzzSupport::Check(FuzzSupport::ReadFile(g_bank) == g_pristineBank,
                           "a refused backup leaves the bank as it was");
    } catch (const ESQLiteException &) {
        FuzzSupport::Check(FuzzSupport::ReadFile(g_bank) == g_pristineBank,
                           "a failed restore leaves the bank as it was");
    }
    return 0;
}
