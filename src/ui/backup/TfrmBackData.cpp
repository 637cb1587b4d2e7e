/*
 * Offers a modal dialog that asks for a backup file, in backup or restore mode, together with the
 * two actions that use it. BackUpData and RestoreData ask through Ask, which returns an empty name
 * when the dialog is cancelled. They then hand the copying to TWorkProgress, which runs it on its
 * own thread. The success message follows only when the work returned, since a failure is thrown
 * again to the caller. The "..." button picks a name through the file dialog, and OK checks the
 * typed name before accepting.
 */
#include "TfrmBackData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/backup/TDataBackup.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"
#include "ui/backup/TWorkProgress.h"
#include "ui/forms/TErrorReport.h"
#include "ui/forms/TFileDialog.h"

using namespace Qt::StringLiterals;

namespace {

const QString BackupCaption = u"数据备份"_s;
const QString RestoreCaption = u"数据还原"_s;
const QString Extension = u".bib"_s;
// The later lines of the note start under the text after "说明：".
const QString Indent = u"\u3000\u3000\u3000"_s;

// Where a chosen or typed name is shown and read: the system's separators.
QString Shown(const QString &file)
{
    // Shown names are converted back by FileName, so the edit may hold either separator.
    return QDir::toNativeSeparators(file);
}

// Asked before anything is replaced; names the file that will undo the restore.
QString RestoreQuestion(const QString &safetyFile)
{
    const QFileInfo safety(safetyFile);
    return FormatText(u"数据还原会用数据备份文件中的数据替换当前的答题历史记录等数据。\n"
                      "替换前的数据将备份在文件夹[%s]中的[%s]文件中，还原该文件即可撤销本次还原。\n"
                      "是否继续？"_s,
                      {Shown(safety.absolutePath()), safety.fileName()});
}

}  // namespace

TfrmBackData::TfrmBackData(TMode mode, QWidget *parent) : TfrmBaseModalForm(parent), m_mode(mode)
{
    const QString caption = mode == TMode::Backup ? BackupCaption : RestoreCaption;
    setWindowTitle(caption);
    PageControl1 = AddPageControl(u"PageControl1"_s, QMargins(8, 8, 8, 4));

    auto *page = new QWidget(PageControl1);
    auto *grid = new QGridLayout(page);
    Label1 = new QLabel(u"数据备份文件"_s, page);
    Label1->setObjectName(u"Label1"_s);
    edtFileName = new QLineEdit(page);
    edtFileName->setObjectName(u"edtFileName"_s);
    Label1->setBuddy(edtFileName);
    btnSetFile = new QPushButton(u"..."_s, page);
    btnSetFile->setObjectName(u"btnSetFile"_s);
    btnSetFile->setToolTip(u"填写数据备份文件"_s);
    // Not auto-default, so the button does not become the dialog's default when it has focus.
    btnSetFile->setAutoDefault(false);
    btnSetFile->setFixedWidth(btnSetFile->fontMetrics().horizontalAdvance(u"....."_s) + 12);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edtFileName, 0, 1);
    grid->addWidget(btnSetFile, 0, 2);
    Label2 = new QLabel(u"说明：重装系统或重新安装本软件时，请进行数据备份操作，重新安\n"_s + Indent
                            + u"装本软件后，再进行数据还原操作。这样，可以保留原来的答\n"_s + Indent
                            + u"题历史记录等重要数据。"_s,
                        page);
    Label2->setObjectName(u"Label2"_s);
    grid->addWidget(Label2, 1, 0, 1, 3);
    // The empty third row takes the spare height, which keeps the two rows at the top.
    grid->setRowStretch(2, 1);
    PageControl1->addTab(page, caption);

    connect(btnSetFile, &QPushButton::clicked, this, &TfrmBackData::SetFile);
    connect(btnOK, &QPushButton::clicked, this, &TfrmBackData::OnOK);
    resize(480, 200);
}

QString TfrmBackData::AskBackupFile(QWidget *parent)
{
    return Ask(TMode::Backup, parent);
}

QString TfrmBackData::AskRestoreFile(QWidget *parent)
{
    return Ask(TMode::Restore, parent);
}

QString TfrmBackData::Ask(TMode mode, QWidget *parent)
{
    TfrmBackData dialog(mode, parent);
    // Cancel, or any result other than Accepted, gives an empty name, which the callers take as
    // giving up.
    if (dialog.Run() != QDialog::Accepted)
        return QString();
    return dialog.FileName();
}

void TfrmBackData::BackUpData(QWidget *parent)
{
    const QString file = AskBackupFile(parent);
    if (file.isEmpty())
        return;
    // The bank's name is read here: the context belongs to the UI thread.
    TDataBackup backup;
    TWorkProgress::Run(u"正在备份数据，请稍候……"_s, parent, [&] { backup.BackupTo(file); });
    MsgInfo(FormatText(u"数据成功备份在[%s]文件中，将保存好此文件。"_s, {Shown(file)}));
}

void TfrmBackData::RestoreData(QWidget *parent)
{
    const QString file = AskRestoreFile(parent);
    if (file.isEmpty())
        return;
    TDataBackup backup;
    // The safety file's name is taken before asking, so the question can name the file that would
    // undo this restore.
    const QString safety = backup.NextSafetyFileName();
    if (!MsgYesNo(RestoreQuestion(safety)))
        return;
    // Runs only after the user agreed; if the restore throws, TWorkProgress rethrows it here and
    // the success message is skipped.
    TWorkProgress::Run(u"正在还原数据，请稍候……"_s, parent, [&] { backup.RestoreKeepingCurrent(file, safety); });
    MsgInfo(FormatText(u"数据还原成功。还原前的数据已备份在[%s]文件中。"_s, {Shown(safety)}));
}

QString TfrmBackData::FileName() const
{
    // Trimmed, with the system's separators turned to '/', so the checks and the backup see one
    // spelling.
    return QDir::fromNativeSeparators(edtFileName->text().trimmed());
}

void TfrmBackData::showEvent(QShowEvent *event)
{
    TfrmBaseModalForm::showEvent(event);
    edtFileName->setFocus();
}

void TfrmBackData::SetFile()
{
    // Which chooser runs depends on the mode the dialog was built in.
    TErrorReport::Guard([this] {
        if (m_mode == TMode::Backup)
            ChooseBackupFile();
        else
            ChooseRestoreFile();
    });
}

void TfrmBackData::ChooseBackupFile()
{
    // Today's name in the folder of the name given so far, else the home folder.
    const QFileInfo given(FileName());
    // A relative name is resolved against the working folder before its folder is checked.
    const QString folder =
        !FileName().isEmpty() && given.absoluteDir().exists() ? given.absolutePath() : QDir::homePath();
    QString file = TFileDialog::SaveFileName(this, BackupCaption, folder + u'/' + TDataBackup::DefaultFileName(),
                                             TFileDialog::TKind::Backup);
    if (file.isEmpty())
        return;
    // A name without a suffix gets .bib: "data" becomes "data.bib", while "data.old" stays as
    // chosen.
    if (QFileInfo(file).suffix().isEmpty())
        file += Extension;
    if (QFileInfo::exists(file)) {
        if (!MsgYesNo(FormatText(u"文件%s已经存在，是否覆盖原文件？"_s, {Shown(file)})))
            return;
        // The old file is removed as soon as the user agrees, before OK is pressed. If it cannot
        // be removed, MsgAbortFmt throws EAbort and the edit keeps its former text.
        if (!QFile::remove(file))
            MsgAbortFmt(u"文件%s不能删除，请检查！"_s, {Shown(file)});
    }
    edtFileName->setText(Shown(file));
}

void TfrmBackData::ChooseRestoreFile()
{
    const QFileInfo given(FileName());
    const QString folder =
        !FileName().isEmpty() && given.absoluteDir().exists() ? given.absolutePath() : QDir::homePath();
    const QString file = TFileDialog::OpenFileName(this, RestoreCaption, folder, TFileDialog::TKind::Backup);
    // A cancelled dialog, or a name that is not an existing regular file, leaves the edit
    // unchanged.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        edtFileName->setText(Shown(file));
}

void TfrmBackData::OnOK()
{
    const QString file = FileName();
    const QFileInfo info(file);
    if (m_mode == TMode::Backup) {
        // A name of its own in a folder that is there; a bare name would land
        // wherever the program happens to run.
        if (file.isEmpty() || !info.isAbsolute() || info.fileName().isEmpty() || info.isDir()
            || !info.absoluteDir().exists()) {
            MsgInfo(u"请填写正确的数据备份文件"_s);
            return;
        }
    } else if (!info.isFile()) {
        // The message shows the name as typed, not converted.
        MsgInfo(FormatText(u"文件%s不存在，请填写正确的数据备份文件。"_s, {edtFileName->text().trimmed()}));
        return;
    }
    // Closes with Accepted, so Ask returns FileName.
    accept();
}
