#pragma once

#include <QDialog>

class QPushButton;
class QVBoxLayout;
class QWidget;

// The base of every dialog: the common set-up, a client area for the
// dialog's own controls and a bottom bar with "确定" and "取消".
// Each dialog decides what OK does; "取消" closes with Rejected.
class TfrmBaseModalForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBaseModalForm(QWidget *parent = nullptr);

protected:
    // Where a dialog puts its own controls.
    QWidget *ClientArea() const { return m_client; }
    QWidget *Panel1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    QWidget *m_client = nullptr;
};
