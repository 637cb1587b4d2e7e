#include "THtmlView.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <memory>

#include "core/context/TGlobe.h"
#include "core/context/THTMLSettingRec.h"
#include "core/util/FileUtils.h"
#include "core/util/Messages.h"
#include "ui/html/THtmlBridge.h"
#include "ui/main/TQuizoraApplication.h"

namespace {

constexpr auto ScriptWorld = QWebEngineScript::ApplicationWorld;

QString ResourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing resource %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript MakeScript(const QString &name, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(ScriptWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

const QString SelectionScriptName = QStringLiteral("quizora-selection");

// A JSON literal of the arguments, for calling the page helper.
QString ScriptArguments(const QVariantList &args)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    const QString text = QString::fromUtf8(json);
    return text.mid(1, text.size() - 2);
}

}  // namespace

// A static library's resources are registered by hand.
static void RegisterPageScripts()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(HtmlView);
        return true;
    }();
    Q_UNUSED(registered);
}

THtmlView::THtmlView(QWidget *parent) : QWebEngineView(parent)
{
    RegisterPageScripts();
    auto *page = new QWebEnginePage(this);
    setPage(page);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, true);

    m_bridge = new THtmlBridge(*this);
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("bridge"), m_bridge);
    page->setWebChannel(channel, ScriptWorld);
    page->scripts().insert(MakeScript(QStringLiteral("quizora-webchannel"),
                                      ResourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))));
    page->scripts().insert(
        MakeScript(QStringLiteral("quizora-bridge"), ResourceText(QStringLiteral(":/quizora/PageBridge.js"))));
    connect(this, &QWebEngineView::loadFinished, this, &THtmlView::OnLoadFinished);
}

THtmlView::~THtmlView() = default;

void THtmlView::SetTextSelection(bool enabled)
{
    m_textSelection = enabled;
    ApplySelectionSetting();
}

void THtmlView::ApplySelectionSetting()
{
    // The setting goes with every page loaded later and applies to the page shown.
    QWebEngineScriptCollection &scripts = page()->scripts();
    for (const QWebEngineScript &old : scripts.find(SelectionScriptName))
        scripts.remove(old);
    const QString source = QStringLiteral("window.quizoraSelectable = %1;").arg(m_textSelection ? u"true" : u"false");
    scripts.insert(MakeScript(SelectionScriptName, source));
    RunScript(source + QStringLiteral("if (window.quizora) window.quizora.applySelection();"));
}

void THtmlView::SetContextMenu(QMenu *menu)
{
    m_menu = menu;
}

void THtmlView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
}

void THtmlView::SetBeforeNavigate(TBeforeNavigate handler)
{
    m_beforeNavigate = std::move(handler);
}

void THtmlView::Navigate(const QString &address)
{
    if (address.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) == 0)
        setUrl(QUrl(QStringLiteral("about:blank")));
    else if (QFileInfo::exists(address))
        setUrl(QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath()));
    else
        setUrl(QUrl(address));
}

void THtmlView::ShowHTMLPage(const QString &html)
{
    m_pageFile = Globe().MenuPath + QStringLiteral("Test.html");
    SaveTextFile(html, m_pageFile);
    // Loading the same address again would be a reload, which keeps the
    // scroll offset of the page before: each page gets its own address.
    QUrl address = QUrl::fromLocalFile(m_pageFile);
    address.setQuery(QStringLiteral("page=%1").arg(++m_pageSerial));
    setUrl(address);
}

void THtmlView::OnLoadFinished(bool)
{
    // The page file has served its purpose once the view holds the document.
    if (!m_pageFile.isEmpty() && url().isLocalFile() && url().toLocalFile() == m_pageFile) {
        QFile::remove(m_pageFile);
        m_pageFile.clear();
    }
    emit DocumentComplete(url());
}

bool THtmlView::AskBeforeNavigate(const QString &address, const QByteArray &postedData)
{
    // Page events arrive from the web channel, outside the application's
    // guard: a failing command is reported here and cancels the navigation.
    bool cancel = true;
    TQuizoraApplication::Guard([&] { cancel = m_beforeNavigate && m_beforeNavigate(address, postedData); });
    return cancel;
}

void THtmlView::HandleLink(const QString &href)
{
    if (AskBeforeNavigate(href, QByteArray()))
        return;
    // Links that no handler took are followed only within the local pages.
    const QUrl target = url().resolved(QUrl(href));
    if (target.isLocalFile() || target.scheme() == QLatin1String("about"))
        setUrl(target);
}

void THtmlView::HandleForm(const QString &action, const QString &encoded)
{
    AskBeforeNavigate(action, encoded.toUtf8());
}

void THtmlView::RunScript(const QString &script, TScriptDone done)
{
    if (done)
        page()->runJavaScript(script, ScriptWorld, [done = std::move(done)](const QVariant &result) { done(result); });
    else
        page()->runJavaScript(script, ScriptWorld);
}

void THtmlView::CallHelper(const QString &function, const QVariantList &args, TScriptDone done)
{
    RunScript(QStringLiteral("window.quizora.%1(%2)").arg(function, ScriptArguments(args)), std::move(done));
}

void THtmlView::SetDisplay(const QString &tag, const QString &idPart, bool visible)
{
    CallHelper(QStringLiteral("setDisplay"), {tag, idPart, visible});
}

void THtmlView::SetText(const QString &tag, const QString &idPart, const QString &text)
{
    CallHelper(QStringLiteral("setText"), {tag, idPart, text});
}

void THtmlView::SetColor(const QString &tag, const QString &idPart, const QString &color)
{
    CallHelper(QStringLiteral("setColor"), {tag, idPart, color});
}

void THtmlView::SetDisplayById(const QString &id, bool visible)
{
    CallHelper(QStringLiteral("setDisplayById"), {id, visible});
}

void THtmlView::ToggleAnswer(const QString &buttonId, const QString &answerId, const QString &showText,
                             const QString &hideText)
{
    CallHelper(QStringLiteral("toggleAnswer"), {buttonId, answerId, showText, hideText});
}

void THtmlView::ResetAnswerSpans(const QString &textColor, const QString &showText)
{
    CallHelper(QStringLiteral("resetAnswerSpans"), {textColor, showText});
}

void THtmlView::ClearReplies()
{
    CallHelper(QStringLiteral("clearReplies"), {});
}

void THtmlView::HasReplies(bool ungradedOnly, std::function<void(bool answered)> done)
{
    const QString script = QStringLiteral("!!(window.quizora && window.quizora.%1())")
                               .arg(ungradedOnly ? u"hasUngradedReplies" : u"hasReplies");
    RunScript(script, [done = std::move(done)](const QVariant &result) { done(result.toBool()); });
}

void THtmlView::MarkRepliesGraded()
{
    CallHelper(QStringLiteral("markRepliesGraded"), {});
}

void THtmlView::FillReplies(const QVariantMap &replies)
{
    CallHelper(QStringLiteral("fillReplies"), {replies});
}

void THtmlView::ScaleFontSizes(double factor, std::function<void(const QString &error)> done)
{
    CallHelper(QStringLiteral("scaleFontSizes"), {factor}, [done = std::move(done)](const QVariant &result) {
        if (done)
            done(result.toString());
    });
}

void THtmlView::SetBodyStyle(const THTMLSettingRec &settings)
{
    CallHelper(QStringLiteral("setBodyStyle"), {settings.FontFamily, settings.FontSize, settings.LineHeight,
                                                settings.BackgroundColor, settings.TextColor});
}

void THtmlView::SubmitForm(const QString &name)
{
    CallHelper(QStringLiteral("submitForm"), {name});
}

namespace {

THtmlView::TScriptDone ReplyCallback(THtmlView::TReplyDone done)
{
    if (!done)
        return {};
    return [done = std::move(done)](const QVariant &result) { done(result.toString()); };
}

}  // namespace

void THtmlView::SelectedValues(TReplyDone done)
{
    CallHelper(QStringLiteral("selectedValues"), {}, ReplyCallback(std::move(done)));
}

void THtmlView::SelectByValue(const QString &value, bool toggle, TReplyDone done)
{
    CallHelper(QStringLiteral("selectByValue"), {value, toggle}, ReplyCallback(std::move(done)));
}

void THtmlView::SelectValues(const QString &reply, TReplyDone done)
{
    CallHelper(QStringLiteral("selectValues"), {reply}, ReplyCallback(std::move(done)));
}

void THtmlView::ColorMarkers(const QStringList &rightIDs, const QString &rightColor, const QStringList &wrongIDs,
                             const QString &wrongColor)
{
    CallHelper(QStringLiteral("colorMarkers"), {rightIDs, rightColor, wrongIDs, wrongColor});
}

bool THtmlView::IsPrintAvailable()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void THtmlView::PrintPage(const std::function<void()> &prepare, std::function<void()> restore)
{
    const QString noPrinter = QStringLiteral("您的电脑没有安装打印机，不能进行打印！");
    if (!IsPrintAvailable()) {
        MsgInfo(noPrinter);
        return;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog setup(printer.get(), this);
    if (setup.exec() != QDialog::Accepted)
        return;
    prepare();
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) {
        restore();
        return;
    }
    // The printer must live until the view has finished with it.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &QWebEngineView::printFinished, this,
                          [printer, connection, noPrinter, restore = std::move(restore)](bool success) {
                              disconnect(*connection);
                              restore();
                              if (!success)
                                  MsgInfo(noPrinter);
                          });
    print(printer.get());
}

void THtmlView::CopySelection()
{
    triggerPageAction(QWebEnginePage::Copy);
}

void THtmlView::SelectAllText()
{
    triggerPageAction(QWebEnginePage::SelectAll);
}
