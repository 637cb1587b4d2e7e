#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QLabel;
class TPictureButton;

// The candidate screen of the computer-based exam: the candidate's (mock)
// data, the key instructions and the buttons that show the examination's
// instructions, go back to the login screen or start the exam.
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
    // Places the title and the panels for the window's size.
    void Arrange();

    int m_resultCode = ClosedWithoutChoice;
    QString m_imagePath;
    QLabel *m_title = nullptr;
    QWidget *m_seat = nullptr;
    QLabel *m_seatCaption = nullptr;
    QLabel *m_seatNumber = nullptr;
    QWidget *m_candidate = nullptr;
    QWidget *m_instructions = nullptr;
    QList<TPictureButton *> m_buttons;  // along the candidate panel's bottom
};
