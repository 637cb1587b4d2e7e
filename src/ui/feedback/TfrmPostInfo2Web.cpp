/*
 * Shows the text about to be sent in a read-only box and asks whether to send it. Post either
 * calls PostInfoToWeb with no confirmation window, or creates this window on the stack and passes
 * it as the IPostInfoConfirm. ConfirmSend fills the box, centres the window on the primary screen,
 * runs it modally and returns true only when 发送 was pressed.
 */
#include "TfrmPostInfo2Web.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmPostInfo2Web::TfrmPostInfo2Web(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(QStringLiteral("发送信息"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 4);
    mmoInfo = new QPlainTextEdit(ClientArea());
    mmoInfo->setObjectName(QStringLiteral("mmoInfo"));
    mmoInfo->setReadOnly(true);
    layout->addWidget(mmoInfo);
    btnOK->setObjectName(QStringLiteral("btnSend"));
    btnOK->setText(QStringLiteral("发送"));
    // The base's OK button becomes 发送 and accepts the dialog.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(460, 320);
}

bool TfrmPostInfo2Web::ConfirmSend(const QString &info)
{
    mmoInfo->setPlainText(info);
    // Centred on the screen, not on the window that asked.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return Run() == QDialog::Accepted;
}

int TfrmPostInfo2Web::Post(const QString &address, const QString &info, const QString &version, bool show,
                           QWidget *parent, std::chrono::milliseconds stepTimeout)
{
    if (!show)
        return PostInfoToWeb(address, info, version, nullptr, stepTimeout);
    TfrmPostInfo2Web window(parent);
    return PostInfoToWeb(address, info, version, &window, stepTimeout);
}

QString TfrmPostInfo2Web::Info() const
{
    return mmoInfo->toPlainText();
}
