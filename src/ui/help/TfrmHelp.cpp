/*
 * Runs a single help window, tracked by a guarded static pointer. The window is deleted on close,
 * which clears the pointer, so the next ShowHelp builds a fresh window. The help file is checked
 * before a window is built and again on each return to the home page. BeforeNavigate sends web
 * addresses to the system browser, and the back and forward actions follow the view's history.
 */
#include "TfrmHelp.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QToolBar>
#include <QWebEngineHistory>

#include "core/context/TGlobe.h"
#include "core/util/Messages.h"
#include "ui/html/THtmlView.h"
#include "ui/widgets/Shortcuts.h"

namespace {

QPointer<TfrmHelp> &HelpWindow()
{
    static QPointer<TfrmHelp> window;
    return window;
}

bool HelpFileExists()
{
    const QString path = Globe().HelpFile;
    if (QFileInfo::exists(path))
        return true;
    MsgInfo(QStringLiteral("帮助文件不存在：") + path);
    return false;
}

}  // namespace

void TfrmHelp::ShowHelp(QWidget *parent)
{
    TfrmHelp *window = HelpWindow();
    if (!window) {
        if (!HelpFileExists())
            return;
        window = new TfrmHelp(parent);
        HelpWindow() = window;
        window->ShowHome();
    }
    window->show();
    // show() alone leaves a minimized window minimized, so showNormal restores it before it is
    // raised.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

TfrmHelp *TfrmHelp::Instance()
{
    return HelpWindow();
}

TfrmHelp::TfrmHelp(QWidget *parent) : QMainWindow(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quizora 使用帮助"));
    resize(900, 640);

    m_view = new THtmlView(this);
    m_view->setObjectName(QStringLiteral("HelpView"));
    setCentralWidget(m_view);

    auto *bar = addToolBar(QStringLiteral("导航"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_back = bar->addAction(QStringLiteral("后退"), m_view, &QWebEngineView::back);
    m_forward = bar->addAction(QStringLiteral("前进"), m_view, &QWebEngineView::forward);
    bar->addAction(QStringLiteral("目录/首页"), this, &TfrmHelp::ShowHome);
    // Run once here so both actions match the view's still-empty history; later calls follow URL
    // changes and finished loads.
    UpdateActions();

    connect(m_view, &QWebEngineView::urlChanged, this, &TfrmHelp::UpdateActions);
    connect(m_view, &THtmlView::DocumentComplete, this, &TfrmHelp::UpdateActions);
    m_view->SetBeforeNavigate([this](const QString &address, const QByteArray &) { return BeforeNavigate(address); });
    // Closes as the program's dialogs do.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        AddShortcut(*this, keys, [this] { close(); });
}

bool TfrmHelp::BeforeNavigate(const QString &address)
{
    // Pages of the web open in the user's browser; help pages stay in the view.
    const QUrl target = m_view->url().resolved(QUrl(address));
    // The scheme comes from the address resolved against the current page, so a relative link such
    // as "page2.html" inherits the help file's local scheme and stays in the view.
    const QString scheme = target.scheme().toLower();
    // Returns true after opening http and https links externally; every other scheme returns
    // false.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QDesktopServices::openUrl(target);
        return true;
    }
    return false;
}

void TfrmHelp::ShowHome()
{
    if (HelpFileExists())
        m_view->Navigate(Globe().HelpFile);
}

void TfrmHelp::UpdateActions()
{
    m_back->setEnabled(m_view->history()->canGoBack());
    m_forward->setEnabled(m_view->history()->canGoForward());
}
