#include "TFileDialog.h"

#include <QFileDialog>
#include <QQueue>

namespace {

QQueue<QString> &NextNames()
{
    static QQueue<QString> names;
    return names;
}

}  // namespace

QString TFileDialog::SaveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                                  const QString &filter)
{
    if (!NextNames().isEmpty())
        return NextNames().dequeue();
    return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
}

QString TFileDialog::OpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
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
