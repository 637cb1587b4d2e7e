#pragma once

#include <QDialog>
#include <functional>

#include "core/records/THistoryRec.h"

class QKeyEvent;
class QMargins;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The base of every dialog: the common set-up, a client area for the
// dialog's own controls and a bottom bar with "确定" and "取消".
// Each dialog decides what OK does; "取消" closes with Rejected.
//
// Each dialog offers one static entry that creates it, runs it with Run()
// and hands back what the user chose, so callers never build dialogs.
class TfrmBaseModalForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBaseModalForm(QWidget *parent = nullptr);

    // Runs the dialog modally and returns its result, or, when a test has
    // installed an answer hook, lets the hook answer it without a modal loop.
    int Run();

    // Gets the real dialog, works its controls as a user would and returns
    // the result the dialog closed with (usually dialog.result()).
    using TAnswerHook = std::function<int(TfrmBaseModalForm &dialog)>;
    // Installs the hook for every dialog run from now on; an empty hook runs
    // them modally again. Returns the previous hook.
    static TAnswerHook SetAnswerHook(TAnswerHook hook);

signals:
    // Services a module dialog asks of its host (see TfrmBaseForm).
    void paperRequested(const QString &html, const THistoryRec &attempt);
    void hintRequested(const QString &text, QWidget *control);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Where a dialog puts its own controls.
    QWidget *ClientArea() const { return m_client; }
    // A page control filling the client area within the margins, for dialogs with pages.
    QTabWidget *AddPageControl(const QString &name, const QMargins &margins);
    QWidget *Panel1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    QWidget *m_client = nullptr;
};
