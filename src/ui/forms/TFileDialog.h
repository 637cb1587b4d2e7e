#pragma once

#include <QString>

class QWidget;

// The program's file dialogs. Tests queue the names the next dialogs answer,
// so no dialog is shown; an empty queued name answers as a cancel would.
class TFileDialog
{
public:
    // The chosen file name, or an empty text when the user cancelled.
    static QString SaveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                                const QString &filter);
    static QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

    // Tests: the next dialog answers name instead of showing.
    static void SetNextFileName(const QString &name);
    // Tests: names queued and not yet taken by a dialog.
    static int PendingFileNames();
};
