#pragma once

#include <QList>
#include <QRect>
#include <QTimer>
#include <memory>
#include <optional>

#include "core/records/THistoryRec.h"
#include "ui/forms/TModuleRegistry.h"
#include "ui/forms/TfrmBaseForm.h"

class QLabel;
class QToolButton;
class THintControl;
class TPictureBar;
class TPaperHost;
class TPictureButton;
class TResizeGrip;
class TfrmTest;
struct TRuntimeFolders;

// The main window: a frameless window with its own caption buttons, the bar
// of command buttons and the panel that hosts the module windows. It builds
// the application context on creation and destroys it on close. Its commands
// and their module windows come from one table (RegisterModules); module
// windows ask it for services through their signals.
class TfrmMain : public TfrmBaseForm
{
    Q_OBJECT
public:
    // appPath is a portable runtime folder (Data/, Menu/); empty means the
    // program's own folders, portable or installed.
    explicit TfrmMain(const QString &appPath = QString(), QWidget *parent = nullptr);
    ~TfrmMain() override;

    // false when the context could not be built (the error was reported).
    bool IsReady() const { return m_ready; }

    // Services of the main window, asked for by module windows' signals.
    void ShowHintAt(const QString &text, QWidget *control);
    // Makes window a borderless child filling panel; the panel shows the
    // window embedded last and hides its other ones.
    void EmbedForm(QWidget *window, QWidget *panel);
    // Shows a page in the main window's own test window in pnlTest (the
    // papers of every module but chapter practice).
    void ShowTestPage(const QString &html, const THistoryRec &attempt);
    // Stretches pnlTest over the whole client area, or gives back its place.
    void SetFullWindow(bool on);
    bool IsFullWindow() const { return m_fullWindow; }

    // Runs a command button's action by its object name. A module that
    // takes the panel asks first when the paper it hides holds ungraded
    // replies; a No leaves the panel and the bar as they were.
    void RunCommand(const QString &name);

    TPictureButton *Button(const QString &name) const;
    QWidget *TestPanel() const { return pnlTest; }
    QLabel *Caption() const { return lblSoftCaption; }
    QWidget *Control(const QString &name) const;
    // An embedded module's window by its command name, if it was created.
    template <class TWindow>
    TWindow *Module(const QString &name) const
    {
        return m_modules ? qobject_cast<TWindow *>(m_modules->ExistingWindow(name)) : nullptr;
    }
    // The test window of ShowTestPage.
    TfrmTest *TestWindow() const;
    THintControl *Hint() const { return m_hint.get(); }
    bool IsStarted() const { return m_started; }
    // The menu button that holds the bar's commands that do not fit.
    QToolButton *MoreButton() const { return m_more; }
    // The edges a press at position (client coordinates) resizes: the
    // border grips' edges, none inside or while maximised.
    Qt::Edges ResizeEdgesAt(const QPoint &position) const;

signals:
    // The start step has run: the chapter window is embedded.
    void startupFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void BuildContext(const TRuntimeFolders &folders);
    void CreateControls();
    void AddKeys();
    void RegisterModules();
    void CreateModuleWindows();
    void ConnectServices(QWidget *window);
    void LoadPictures();
    void LayoutControls();
    void LayoutBar();
    QList<TPictureButton *> BarCandidates() const;
    void LayoutGrips();
    void UpdateFrame();
    void UpdateMaxRestore();
    void ToggleMaximized();
    bool IsDragArea(const QPoint &position) const;
    void StartStep();
    void OpenHomePage();
    void RunSearch();
    void ShowDailyPaper();
    // Embeds the module's window in the panel, which it then owns.
    void ShowModule(const QString &name);
    // The bar holds the button of the module whose window or paper the
    // panel shows.
    void HoldPanelOwner();
    // Asks whether to quit, naming the answers a paper would lose; the page
    // answers later, so an agreement closes the window again.
    void AskToQuit();
    void FreeModuleWindows();
    void Shutdown();

    bool m_ready = false;
    bool m_ownsContext = false;
    bool m_started = false;
    bool m_fullWindow = false;
    bool m_quitAsking = false;
    bool m_quitAgreed = false;
    // The command running now, and the module the panel shows.
    QString m_runningCommand;
    QString m_panelOwner;
    QRect m_panelRect;
    // Where a press on the title strip began; the move starts once the mouse
    // has gone the drag distance, so a double click stays a double click.
    std::optional<QPoint> m_dragStart;

    QLabel *topz = nullptr;
    QLabel *lblSoftCaption = nullptr;
    // The caption buttons "x", "m", "max", "r".
    TPictureButton *btnClose = nullptr;
    TPictureButton *btnMinimize = nullptr;
    TPictureButton *btnMaximize = nullptr;
    TPictureButton *btnRestore = nullptr;
    QLabel *imgLeft = nullptr;
    QLabel *imgBack = nullptr;
    QLabel *imgRight = nullptr;
    TPictureBar *m_bar = nullptr;
    QList<TPictureButton *> m_barButtons;  // in the bar's order
    QToolButton *m_more = nullptr;
    QList<TResizeGrip *> m_grips;
    QWidget *pnlTest = nullptr;
    QTimer Timer1;

    std::unique_ptr<TModuleRegistry> m_modules;
    std::unique_ptr<TPaperHost> m_papers;
    std::unique_ptr<THintControl> m_hint;
};
