/*
 * Wraps Qt's save and open file dialogs so tests can answer them. Each call first records the
 * filter for its kind, then returns the oldest queued name if one waits, and shows the real dialog
 * only when the queue is empty. The queue and the last filter are function-local statics shared by
 * every call, so queued names are taken in the order SetNextFileName added them.
 */
#include "TFileDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace {

QQueue<QString> &NextNames()
{
    static QQueue<QString> names;
    return names;
}

QString &LastOffered()
{
    static QString filter;
    return filter;
}

// The filter the dialog offers, remembered for the tests.
QString Offer(TFileDialog::TKind kind)
{
    switch (kind) {
    case TFileDialog::TKind::Backup:
        LastOffered() = QStringLiteral("数据备份文件 (*.bib)");
        break;
    case TFileDialog::TKind::Text:
        LastOffered() = QStringLiteral("文本文件 (*.txt)");
        break;
    case TFileDialog::TKind::Pdf:
        LastOffered() = QStringLiteral("PDF 文件 (*.pdf)");
        break;
    }
    return LastOffered();
}

}  // namespace

QString TFileDialog::SaveFileName(QWidget *parent, const QString &caption, const QString &fileName, TKind kind)
{
    const QString filter = Offer(kind);
    // The filter is recorded before this check, so LastFilter also reports the filter of a dialog
    // that was answered from the queue.
    if (!NextNames().isEmpty())
        return NextNames().dequeue();
    return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
}

QString TFileDialog::OpenFileName(QWidget *parent, const QString &caption, const QString &folder, TKind kind)
{
    const QString filter = Offer(kind);
    if (!NextNames().isEmpty())
        return NextNames().dequeue();
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void TFileDialog::SetNextFileName(const QString &name)
{
    NextNames().enqueue(name);
}

int TFileDialog::PendingFileNames()
{
    return int(NextNames().size());
}

QString TFileDialog::LastFilter()
{
    return LastOffered();
}
