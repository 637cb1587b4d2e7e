#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Asks for the file of a backup or of a restore, chosen before it is shown.
// OK closes only with a usable name: for a backup a file in an existing
// folder, for a restore an existing file.
class TfrmBackData : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    enum class TMode { Backup, Restore };

    explicit TfrmBackData(TMode mode, QWidget *parent = nullptr);

    // The file name when the user confirms, else an empty text.
    static QString AskBackupFile(QWidget *parent);
    static QString AskRestoreFile(QWidget *parent);

    // The main window's commands: ask, do the work with a progress dialog,
    // report success. Failures are reported by the layer that raised them.
    static void BackUpData(QWidget *parent);
    static void RestoreData(QWidget *parent);

    QString FileName() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QString Ask(TMode mode, QWidget *parent);
    void SetFile();
    void ChooseBackupFile();
    void ChooseRestoreFile();
    void OnOK();

    TMode m_mode;
    QTabWidget *PageControl1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *edtFileName = nullptr;
    QPushButton *btnSetFile = nullptr;
    QLabel *Label2 = nullptr;
};
