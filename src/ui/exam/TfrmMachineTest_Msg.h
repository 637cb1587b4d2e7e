#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The examination-style message box of the computer-based exam.
class TfrmMachineTest_Msg : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    TfrmMachineTest_Msg(const QString &title, const QString &text, bool withCancel, QWidget *parent = nullptr);

    // "\r" in text starts a new line.
    static void McMsgNotice(const QString &title, const QString &text, QWidget *parent);
    // True when the user pressed "确定(&Y)".
    static bool McMsgConfirm(const QString &title, const QString &text, QWidget *parent);

    // The text as the memo shows it: every "\r" (or "\r\n") a line break.
    static QString ShownText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Image1 = nullptr;
    QLabel *lblTitle = nullptr;
    QPlainTextEdit *mmoMSG = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
