#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QLabel;
class TPictureButton;

// The candidate screen of the computer-based exam: the candidate's (mock)
// data, the key instructions and the buttons that start the exam, go back to
// the login screen or stay.
class TfrmMachineTest_login2 : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // What the screen closed with.
    enum TResultCode { ClosedWithoutChoice = -1, Stay = 1, BackToLogin = 2, StartExam = 3 };

    explicit TfrmMachineTest_login2(const QString &admissionNumber, QWidget *parent = nullptr);

    // Shows the screen and returns its result code.
    static int Ask(const QString &admissionNumber, QWidget *parent);

    int ResultCode() const { return m_resultCode; }

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Choose(int code);
    void AddInstructions(QWidget *panel);
    void AddCandidate(QWidget *panel, const QString &admissionNumber);

    int m_resultCode = ClosedWithoutChoice;
    int m_rememberedWidth = 0;
    QString m_imagePath;
    QList<QWidget *> m_moving;  // Label1 and the three panels
};
