#pragma once

#include <QString>

class QWidget;

// The program's file dialogs. Tests queue the names the next dialogs answer,
// so no dialog is shown; an empty queued name answers as a cancel would.
class TFileDialog
{
public:
    // What the files of a dialog are; each kind offers one filter that names
    // them, e.g. "数据备份文件 (*.bib)".
    enum class TKind { Backup, Text, Pdf };

    // The chosen file name, or an empty text when the user cancelled.
    static QString SaveFileName(QWidget *parent, const QString &caption, const QString &fileName, TKind kind);
    static QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder, TKind kind);

    // Tests: the next dialog answers name instead of showing.
    static void SetNextFileName(const QString &name);
    // Tests: names queued and not yet taken by a dialog.
    static int PendingFileNames();
    // Tests: the filter the last dialog offered.
    static QString LastFilter();
};
