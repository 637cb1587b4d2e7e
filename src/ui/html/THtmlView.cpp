#include "THtmlView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <memory>
#include <optional>

#include "core/context/TGlobe.h"
#include "core/context/THTMLSettingRec.h"
#include "core/util/FileUtils.h"
#include "core/util/Messages.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/forms/TFileDialog.h"
#include "ui/html/THtmlBridge.h"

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

// How many views have written the shared page file and not yet loaded it.
int &ViewsLoadingPageFile()
{
    static int views = 0;
    return views;
}

const QString SelectionScriptName = QStringLiteral("quizora-selection");

const QString NoPrinterText = QStringLiteral("您的电脑没有安装打印机，不能进行打印！");

std::function<void(QPrintPreviewDialog &)> &PreviewHook()
{
    static std::function<void(QPrintPreviewDialog &)> hook;
    return hook;
}

// A JSON literal of the arguments, for calling the page helper.
QString ScriptArguments(const QVariantList &args)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    const QString text = QString::fromUtf8(json);
    return text.mid(1, text.size() - 2);
}

// Whether a page may go to or load the address: the program's own local files
// and the blank page, nothing of the web.
bool IsProgramAddress(const QUrl &url)
{
    if (url.scheme() == QLatin1String("about"))
        return true;
    return url.isLocalFile() && Globe().IsPageFile(url.toLocalFile());
}

// Shows only the program's own pages: a page, a link or a script cannot take
// the view to another local file or to the web.
class TProgramPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override { return IsProgramAddress(url); }
};

// Pages load their style sheets and pictures from local files, so they keep
// access to local files; every request, a script's included, is held to the
// program's own.
class TProgramRequests : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!IsProgramAddress(info.requestUrl()))
            info.block(true);
    }
};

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
    auto *page = new TProgramPage(this);
    page->setUrlRequestInterceptor(new TProgramRequests(page));
    setPage(page);
    QWebEngineSettings *settings = page->settings();
    // Pages hold text from the bank, backups and the user: they reach no
    // remote address, and local files only as TProgramRequests allows.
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

void THtmlView::PrepareWindow(QWidget &window)
{
    // A hidden widget that renders to a texture as the views do (and only
    // where they do) makes the window composited from its creation.
    auto *anchor = new QQuickWidget(&window);
    anchor->setObjectName(QStringLiteral("compositedSurface"));
    anchor->hide();
}

THtmlView::~THtmlView()
{
    ReleasePageFile();
}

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
    // Every view writes the same page file; it stays until no view is
    // still loading it, so a slower view never loses its page.
    if (m_pageFile.isEmpty())
        ++ViewsLoadingPageFile();
    m_pageFile = Globe().PagePath + QStringLiteral("Test.html");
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
    if (!m_pageFile.isEmpty() && url().isLocalFile() && url().toLocalFile() == m_pageFile)
        ReleasePageFile();
    emit DocumentComplete(url());
}

void THtmlView::ReleasePageFile()
{
    if (m_pageFile.isEmpty())
        return;
    if (--ViewsLoadingPageFile() == 0)
        QFile::remove(m_pageFile);
    m_pageFile.clear();
}

bool THtmlView::AskBeforeNavigate(const QString &address, const QByteArray &postedData)
{
    // Page events arrive from the web channel, outside the application's
    // guard: a failing command is reported here and cancels the navigation.
    bool cancel = true;
    TErrorReport::Guard([&] { cancel = m_beforeNavigate && m_beforeNavigate(address, postedData); });
    return cancel;
}

void THtmlView::HandleLink(const QString &href)
{
    if (AskBeforeNavigate(href, QByteArray()))
        return;
    // Links that no handler took are followed; the page loads only the
    // program's own pages (TProgramPage).
    setUrl(url().resolved(QUrl(href)));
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

void THtmlView::ShowDisplaySettings(const THTMLSettingRec &settings)
{
    const QString script =
        QStringLiteral("document.body && document.body.classList.contains('TestBody') && window.quizora"
                       " && window.quizora.setBodyStyle(%1)")
            .arg(ScriptArguments({settings.FontFamily, settings.FontSize, settings.LineHeight, settings.BackgroundColor,
                                  settings.TextColor}));
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *view = qobject_cast<THtmlView *>(widget))
            view->RunScript(script);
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
    if (PreviewHook() || IsPrintAvailable())
        PrintWithPreview(prepare, restore);
    else
        SaveAsPdf(prepare, std::move(restore));
}

void THtmlView::SetPrintPreviewHook(std::function<void(QPrintPreviewDialog &preview)> hook)
{
    PreviewHook() = std::move(hook);
}

void THtmlView::PrintWithPreview(const std::function<void()> &prepare, const std::function<void()> &restore)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare();
    WaitForScripts();  // the preview shows the page as prepared for paper
    bool failed = false;
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("打印预览"));
    // Called for the preview, after a page setup in it, and with the real
    // printer when the user prints from it.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &failed](QPrinter *target) {
        if (!RenderForPrint(target))
            failed = true;
    });
    if (PreviewHook())
        PreviewHook()(preview);
    else
        preview.exec();
    restore();
    if (failed)
        MsgInfo(NoPrinterText);
}

bool THtmlView::RenderForPrint(QPrinter *printer)
{
    // The preview paints synchronously: wait here for the view to finish.
    // Clicks in the preview wait too, so no second print starts meanwhile.
    QEventLoop loop;
    std::optional<bool> result;
    connect(this, &QWebEngineView::printFinished, &loop, [&](bool success) {
        result = success;
        loop.quit();
    });
    print(printer);
    if (!result)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}

void THtmlView::WaitForScripts()
{
    QEventLoop loop;
    bool done = false;
    RunScript(QStringLiteral("0"), [&](const QVariant &) {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void THtmlView::SaveAsPdf(const std::function<void()> &prepare, std::function<void()> restore)
{
    if (!MsgYesNo(QStringLiteral("您的电脑没有安装打印机，是否将本页保存为PDF文件？")))
        return;
    const QString path =
        TFileDialog::SaveFileName(this, QStringLiteral("保存为PDF文件"), DefaultPdfPath(), TFileDialog::TKind::Pdf);
    if (path.isEmpty())
        return;
    prepare();
    // Scripts run in call order: once this one is done the page is prepared.
    QPointer<THtmlView> self(this);
    RunScript(QStringLiteral("0"), [self, path, restore = std::move(restore)](const QVariant &) {
        if (!self)
            return;
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(self->page(), &QWebEnginePage::pdfPrintingFinished, self,
                              [connection, restore](const QString &file, bool success) {
                                  disconnect(*connection);
                                  TErrorReport::Guard([&] {
                                      restore();
                                      const QString shown = QDir::toNativeSeparators(file);
                                      MsgInfo(success ? QStringLiteral("已保存为PDF文件：%1").arg(shown)
                                                      : QStringLiteral("无法保存PDF文件“%1”。请确认该文件夹可以写入、"
                                                                       "磁盘尚有空间，再试一次。")
                                                            .arg(shown));
                                  });
                              });
        self->page()->printToPdf(path);
    });
}

QString THtmlView::DefaultPdfPath() const
{
    // The page's title, else the window's caption up to its first spacer
    // ("试题测试　答题耗时：…" gives "试题测试"), and today's date.
    QString stem = title().trimmed();
    if (stem.isEmpty() || stem.contains(QLatin1String("about:blank")) || stem.endsWith(QLatin1String(".html")))
        stem = window()->windowTitle().section(QChar(0x3000), 0, 0).section(QChar(0xFF1A), 0, 0).trimmed();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|]"));
    stem.replace(unsafe, QStringLiteral("_"));
    if (stem.isEmpty())
        stem = QStringLiteral("试题");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder + QLatin1Char('/') + stem + QLatin1Char('_') + TClock::Today().toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral(".pdf");
}

void THtmlView::CopySelection()
{
    triggerPageAction(QWebEnginePage::Copy);
}

void THtmlView::SelectAllText()
{
    triggerPageAction(QWebEnginePage::SelectAll);
}
