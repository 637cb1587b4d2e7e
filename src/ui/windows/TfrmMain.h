#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>

#include "forms/TfrmBaseForm.h"
#include "records/THistoryRec.h"

class QLabel;
class THintControl;
class TPictureBar;
class TPictureButton;
class TfrmChapter;
class TfrmTest;
class TfrmTestInfo;

// The main window: a frameless window with its own caption buttons, the bar
// of command buttons and the panel that hosts the module windows. It builds
// the application context on creation and destroys it on close.
class TfrmMain : public TfrmBaseForm
{
    Q_OBJECT
public:
    // appPath is the runtime folder (Data/, Menu/); empty means the
    // executable's folder.
    explicit TfrmMain(const QString &appPath = QString(), QWidget *parent = nullptr);
    ~TfrmMain() override;

    // false when the context could not be built (the error was reported).
    bool IsReady() const { return m_ready; }
    // The living main window, or nullptr.
    static TfrmMain *Instance();

    // Operations for module windows.
    void ShowHintAt(const QString &text, QWidget *control);
    // Makes window a borderless child filling panel; the panel shows the
    // window embedded last and hides its other ones.
    void EmbedForm(QWidget *window, QWidget *panel);
    // Shows a page in the main window's own test window in pnlTest.
    void ShowTestPage(const QString &html, const THistoryRec &attempt);
    // Stretches pnlTest over the whole client area, or gives back its place.
    void SetFullWindow(bool on);
    bool IsFullWindow() const { return m_fullWindow; }

    // Runs a command button's action by its object name.
    void RunCommand(const QString &name);
    // The message of a command whose module is not there yet.
    static QString NotOpenMessage(const QString &hint);

    TPictureButton *Button(const QString &name) const;
    QWidget *TestPanel() const { return pnlTest; }
    QLabel *Caption() const { return lblSoftCaption; }
    QWidget *Control(const QString &name) const;
    TfrmChapter *ChapterWindow() const;
    TfrmTest *TestWindow() const;
    TfrmTestInfo *TestInfoWindow() const;
    THintControl *Hint() const { return m_hint.get(); }
    bool IsStarted() const { return m_started; }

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
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void BuildContext(const QString &appPath);
    void CreateControls();
    void CreateModuleWindows();
    void LoadPictures();
    void RegisterCommands();
    void LayoutControls();
    void LayoutBar(bool wide);
    void UpdateFrame();
    void UpdateMaxRestore();
    void ToggleMaximized();
    bool IsDragArea(const QPoint &position) const;
    void StartStep();
    void OpenHomePage();
    void FreeModuleWindows();
    void Shutdown();

    bool m_ready = false;
    bool m_ownsContext = false;
    bool m_started = false;
    bool m_fullWindow = false;
    QRect m_panelRect;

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
    TPictureButton *xkswz = nullptr;
    TPictureButton *xsybz = nullptr;
    QWidget *pnlTest = nullptr;
    QTimer Timer1;

    QHash<QString, std::function<void()>> m_commands;
    std::unique_ptr<THintControl> m_hint;
    QPointer<TfrmTest> m_test;
    QPointer<TfrmChapter> m_chapter;
    QPointer<TfrmTestInfo> m_testInfo;
};
