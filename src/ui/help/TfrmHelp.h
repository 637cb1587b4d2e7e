#pragma once

#include <QMainWindow>

class QAction;
class THtmlView;

// The user's guide: the help pages in their own top-level window, one for
// the whole program.
class TfrmHelp : public QMainWindow
{
    Q_OBJECT
public:
    // Opens the help window on the first call and raises it afterwards.
    // A missing help file is reported instead.
    static void ShowHelp(QWidget *parent = nullptr);
    // The open help window, or nullptr.
    static TfrmHelp *Instance();

    THtmlView *Browser() const { return m_view; }

private:
    explicit TfrmHelp(QWidget *parent);
    bool BeforeNavigate(const QString &address);
    void ShowHome();
    void UpdateActions();

    THtmlView *m_view = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
};
