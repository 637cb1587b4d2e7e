#include "MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const QString Caption = QStringLiteral("提示");

}  // namespace

void MessageBoxSink::info(const QString &text)
{
    QMessageBox box(QMessageBox::Information, Caption, text, QMessageBox::Ok, QApplication::activeWindow());
    // A file name or an address in the message can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

bool MessageBoxSink::yesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, Caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    return box.exec() == QMessageBox::Yes;
}
