#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The login screen of the computer-based exam: full screen, it takes the
// candidate's admission number.
class TfrmMachineTest_login : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfrmMachineTest_login(QWidget *parent = nullptr);

    // Shows the screen; true when the user logged in, with the trimmed
    // admission number. Closing the window is no login.
    static bool Login(QString &admissionNumber, QWidget *parent);

    // The trimmed text of the edit field.
    QString AdmissionNumber() const;
    // Logs in: closes the window as logged in.
    void LogIn();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CentreTitle();

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QList<QWidget *> m_besideTitle;  // the panels: move sideways with the title
};
