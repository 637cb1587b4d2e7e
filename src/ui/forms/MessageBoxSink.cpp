#include "MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const QString Caption = QStringLiteral("提示");

}  // namespace

void MessageBoxSink::info(const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), Caption, text);
}

bool MessageBoxSink::yesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, Caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    return box.exec() == QMessageBox::Yes;
}
