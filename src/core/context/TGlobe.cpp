#include "TGlobe.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSharedMemory>

#include "core/backup/TDataBackup.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TRuntimeFolders.h"
#include "core/css/DisplaySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"
#include "core/util/TextUtils.h"

namespace {

std::unique_ptr<TGlobe> g_globe;

constexpr int MaxFieldLength = 255;

QString WithTrailingSlash(const QString &path)
{
    const QString clean = QDir::fromNativeSeparators(path);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

}  // namespace

void TGlobe::Build(const QString &appPath)
{
    Build(TRuntimeFolders::Portable(appPath));
}

void TGlobe::Build(const TRuntimeFolders &folders)
{
    folders.Prepare();
    std::unique_ptr<TGlobe> globe(new TGlobe);
    globe->AppPath = folders.AppPath;
    globe->DbFile = folders.DbFile;
    globe->MenuPath = folders.MenuPath();
    globe->StylePath = folders.StylePath;
    globe->PagePath = folders.PagePath;
    MakeCurrent(std::move(globe));
}

void TGlobe::Build(const QString &dbFile, const QString &menuPath)
{
    std::unique_ptr<TGlobe> globe(new TGlobe);
    globe->MenuPath = WithTrailingSlash(menuPath);
    globe->AppPath = WithTrailingSlash(QDir::cleanPath(globe->MenuPath + QStringLiteral("..")));
    globe->DbFile = QDir::fromNativeSeparators(dbFile);
    globe->StylePath = globe->MenuPath;
    globe->PagePath = globe->MenuPath;
    MakeCurrent(std::move(globe));
}

void TGlobe::MakeCurrent(std::unique_ptr<TGlobe> globe)
{
    globe->TestImagesPath = globe->MenuPath + QStringLiteral("TestImages/");
    globe->HelpFile = globe->AppPath + QStringLiteral("help/index.html");
    globe->ReadAppInfo();
    TDataBackup::RemoveLeftovers(globe->DbFile);

    // A marker of the running version; a second copy finds it and starts anyway.
    globe->m_instance = std::make_unique<QSharedMemory>(globe->InstanceName());
    if (!globe->m_instance->create(1))
        globe->m_instance->attach();

    globe->DisplaySettings = ReadDisplaySettings(globe->StyleSheetFile());
    g_globe = std::move(globe);
}

void TGlobe::Destroy()
{
    g_globe.reset();
}

bool TGlobe::IsBuilt()
{
    return g_globe != nullptr;
}

TGlobe::~TGlobe() = default;

bool TGlobe::IsPageFile(const QString &path) const
{
    for (const QString &folder :
         {MenuPath, StylePath + QStringLiteral("css/"), PagePath, AppPath + QStringLiteral("help/")})
        if (!folder.isEmpty() && IsInsideFolder(path, folder))
            return true;
    return QFileInfo(path).absoluteFilePath()
           == QFileInfo(StylePath + TRuntimeFolders::PreviewPageName()).absoluteFilePath();
}

QString TGlobe::MissingBankMessage(const QString &dbFile)
{
    return QStringLiteral("找不到题库文件：%1\n\n这个位置没有题库文件，它可能被移动、改名或删除了。"
                          "请把题库文件放回这个位置，或者重新安装本软件；个人数据可以从数据备份中还原。")
        .arg(QDir::toNativeSeparators(QFileInfo(dbFile).absoluteFilePath()));
}

QString TGlobe::StyleSheetFile() const
{
    return StylePath + QStringLiteral("css/main.css");
}

QString TGlobe::InstanceName() const
{
    return AppInfo.AppEName + AppInfo.AppVersion;
}

QString TGlobe::ProgramVersion()
{
    return QStringLiteral(QUIZORA_VERSION);
}

void TGlobe::ReadAppInfo()
{
    // Opening creates a missing file; an absent bank must not become an empty
    // one. Where it was looked for tells the user what went missing.
    if (!QFileInfo(DbFile).isFile())
        throw QuizoraError(MissingBankMessage(DbFile));

    m_appInfoDb = std::make_unique<TSQLiteDatabase>(DbFile, KeySettings::DatabaseKey());
    // A bank of an earlier build moves to the current format once, after a
    // copy of it is kept beside it; if that cannot be done it is read as it is.
    m_appInfoDb->UpgradeCipherFormat(KeySettings::DatabaseKey(), DbFile + QStringLiteral(".sqlcipher3"));
    AddMissingIndexes();
    // ExamName came later than the other columns; an older bank is read as it is.
    const auto table = m_appInfoDb->Select(
        HasExamNameColumn() ? QStringLiteral("SELECT [AppName],[AppEName],[DbVersion],[ErrInfoUrl],[Email],"
                                             "[HomePage],[ShowMcTest],[ExamName] FROM [AppInfo]")
                            : QStringLiteral("SELECT [AppName],[AppEName],[DbVersion],[ErrInfoUrl],[Email],"
                                             "[HomePage],[ShowMcTest],'' AS [ExamName] FROM [AppInfo]"));
    if (table->RowCount() == 0)
        throw QuizoraError(QStringLiteral("软件发生错误：软件信息的记录为0"));
    if (table->RowCount() > 1)
        throw QuizoraError(FormatText(QStringLiteral("软件发生错误：软件信息的记录为%d，正确情况下应该为1条记录"),
                                      {table->RowCount()}));

    const auto text = [&](const char *column, int maxLength = MaxFieldLength) {
        return KeySettings::DecipherAppText(table->CellTextByName(QLatin1String(column))).left(maxLength);
    };
    AppInfo.AppName = text("AppName");
    AppInfo.AppEName = text("AppEName");
    // The program's own version: the bank's column dates from when program
    // and bank were shipped as one and says nothing about this build.
    AppInfo.AppVersion = ProgramVersion();
    AppInfo.DbVersion = text("DbVersion");
    AppInfo.ErrInfoUrl = text("ErrInfoUrl");
    AppInfo.Email = text("Email");
    AppInfo.HomePage = text("HomePage", -1);
    AppInfo.ShowMcTest = table->CellBoolByName(QStringLiteral("ShowMcTest"));
    const QString examName = text("ExamName").trimmed();
    AppInfo.ExamName = examName.isEmpty() ? TAppInfoRec::DefaultExamName() : examName;
}

bool TGlobe::HasExamNameColumn()
{
    const auto columns = m_appInfoDb->Select(QStringLiteral("PRAGMA table_info([AppInfo])"));
    for (; !columns->AtEnd(); columns->NextRow()) {
        if (columns->CellTextByName(QStringLiteral("name")).compare(QLatin1String("ExamName"), Qt::CaseInsensitive)
            == 0)
            return true;
    }
    return false;
}

// A bank written before one of the indexes existed gets it once (a reply log
// of a million rows takes a few seconds); a bank that cannot be written is
// read without it, only more slowly.
bool TGlobe::BankReadOnly() const
{
    return m_appInfoDb->ReadOnly();
}

void TGlobe::AddMissingIndexes()
{
    QSet<QString> existing;
    const auto names = m_appInfoDb->Select(QStringLiteral("SELECT [name] FROM sqlite_master WHERE [type]='index'"));
    for (; !names->AtEnd(); names->NextRow())
        existing.insert(names->CellText(0).toUpper());
    for (const QString &statement : BankSchema::Indexes()) {
        if (existing.contains(BankSchema::IndexName(statement).toUpper()))
            continue;
        try {
            m_appInfoDb->RunStatement(statement);
        } catch (const ESQLiteException &) {
            return;
        }
    }
}

TGlobe &Globe()
{
    if (!g_globe)
        throw QuizoraError(QStringLiteral("The application context is not built"));
    return *g_globe;
}
