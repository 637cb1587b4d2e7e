/*
 * Builds and runs the main window. The constructor first builds the application context; only when
 * that succeeds does it create the caption, the window buttons, the command bar, the test panel
 * and the resize grips, register the module table and open the start module's window. Commands
 * reach RunCommand from bar buttons, overflow-menu actions and shortcuts. Embedded modules and
 * requested papers replace the panel's content through TPaperHost, and HoldPanelOwner then marks
 * the panel's owner in the bar. LayoutControls places everything from the current size on each
 * resize and full-window change, and LayoutBar moves the commands that do not fit into the menu
 * button. Closing asks first, then Shutdown frees the module windows before destroying the context
 * this window built.
 */
#include "TfrmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "core/assembly/TCreateTest_DailyPaper.h"
#include "core/context/TGlobe.h"
#include "core/context/TRuntimeFolders.h"
#include "core/review/TReviewSettings.h"
#include "core/util/Messages.h"
#include "core/util/TClock.h"
#include "ui/backup/TfrmBackData.h"
#include "ui/exam/TMachineTestFlow.h"
#include "ui/feedback/TfrmReportTestError.h"
#include "ui/forms/TErrorReport.h"
#include "ui/forms/TfrmBaseModalForm.h"
#include "ui/help/TfrmHelp.h"
#include "ui/history/TfrmHistory.h"
#include "ui/html/THtmlView.h"
#include "ui/lookup/TfrmTest_Fav.h"
#include "ui/lookup/TfrmTest_Find.h"
#include "ui/lookup/TfrmTest_FindShow.h"
#include "ui/notebook/TfrmNotebook.h"
#include "ui/practice/TPaperHost.h"
#include "ui/practice/TfrmChapter.h"
#include "ui/practice/TfrmTest.h"
#include "ui/settings/TfrmUserSetting.h"
#include "ui/simulate/TfrmSimulateExam.h"
#include "ui/stats/TfrmAnalyse.h"
#include "ui/syllabus/TfrmTestInfo.h"
#include "ui/widgets/Shortcuts.h"
#include "ui/widgets/TBarFit.h"
#include "ui/widgets/THintControl.h"
#include "ui/widgets/TPictureBar.h"
#include "ui/widgets/TPictureButton.h"
#include "ui/widgets/TPictureFile.h"
#include "ui/widgets/TResizeGrip.h"

using namespace Qt::StringLiterals;

namespace {

// Design measures of the window.
constexpr int DesignWidth = 794;
constexpr int DesignHeight = 545;
constexpr int Margin = 8;
constexpr int CaptionTop = 7;
constexpr int WindowButtonTop = 4;
constexpr int WindowButtonGap = 2;
constexpr int BandTop = 29;
constexpr int BandHeight = 74;
constexpr int SlotWidth = 59;
// Upper bound of the spacing LayoutBar puts between slots, however much room is left over.
constexpr int MaxSlotGap = 6;
constexpr int MoreWidth = 44;
// Used for the mask's elliptic corners and, halved, as the radius of the painted border, so the
// two match.
constexpr int CornerDiameter = 6;
// The border strip that resizes the window, and how far a corner grip
// reaches along its two edges.
constexpr int GripWidth = 4;
constexpr int GripCorner = 8;
const QSize MinimumSize(640, 480);

// The module the program opens on.
const QString StartModule = u"zytk"_s;

// Adapts a window class with a (QWidget *parent) constructor to the factory form the module table
// takes, as in New<TfrmChapter>.
template <class TWindow>
QWidget *New(QWidget *parent)
{
    return new TWindow(parent);
}

// A picture button of the design size when its pictures are missing.
TPictureButton *NewButton(const QString &name, const QString &hint, QWidget *parent, QSize designSize)
{
    auto *button = new TPictureButton(name, hint, parent);
    // A missing picture leaves a null pixmap; the design size keeps the button's slot in the
    // layout.
    if (button->pixmap().isNull())
        button->resize(designSize);
    return button;
}

QLabel *NewPicture(const QString &name, QWidget *parent, QSize fallbackSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // The picture file is the name followed by "1.JPG", so "topz" loads "topz1.JPG".
    const QPixmap picture = TPictureFile::Load(TPictureButton::PicturePath(name + QStringLiteral("1.JPG")));
    if (picture.isNull()) {
        label->resize(fallbackSize);
    } else {
        label->setPixmap(picture);
        // Sized in device-independent pixels, so a high-density picture does not enlarge the
        // label.
        label->resize(picture.deviceIndependentSize().toSize());
    }
    return label;
}

// The client area with its corners cut to ellipse arcs.
QRegion RoundedRegion(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int d = CornerDiameter;
    // Two crossing rectangles cover everything except the four d/2 corner squares, and the four
    // d×d ellipses round those corners. With d = 6 at 794×545, the rectangles are 788×545 from x =
    // 3 and 794×539 from y = 3. qMax keeps the widths from going negative on tiny sizes.
    QRegion region(d / 2, 0, qMax(0, w - d), h);
    region += QRegion(0, d / 2, w, qMax(0, h - d));
    region += QRegion(0, 0, d, d, QRegion::Ellipse);
    region += QRegion(w - d, 0, d, d, QRegion::Ellipse);
    region += QRegion(0, h - d, d, d, QRegion::Ellipse);
    region += QRegion(w - d, h - d, d, d, QRegion::Ellipse);
    return region;
}

}  // namespace

TfrmMain::TfrmMain(const QString &appPath, QWidget *parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Quizora"));
    setMinimumSize(MinimumSize);
    resize(DesignWidth, DesignHeight);
    THtmlView::PrepareWindow(*this);
    // Centres the window on the primary screen; without a screen it keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The failure text stays only if the context cannot be built; otherwise it is replaced below
    // by the program name and version.
    lblSoftCaption = new QLabel(QStringLiteral("软件未正常运行，请与我们联系"), this);
    lblSoftCaption->setObjectName(QStringLiteral("lblSoftCaption"));
    QFont captionFont = lblSoftCaption->font();
    captionFont.setPixelSize(14);
    captionFont.setBold(true);
    lblSoftCaption->setFont(captionFont);
    QPalette captionPalette = lblSoftCaption->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(70, 88, 128));
    lblSoftCaption->setPalette(captionPalette);

    // One short delay after the first show; StartStep opens the start module from the event loop.
    Timer1.setSingleShot(true);
    Timer1.setInterval(50);
    connect(&Timer1, &QTimer::timeout, this, &TfrmMain::StartStep);

    // An empty appPath means the folders beside the executable; any other value is taken as a
    // portable folder.
    BuildContext(appPath.isEmpty() ? TRuntimeFolders::ForProgram(QApplication::applicationDirPath())
                                   : TRuntimeFolders::Portable(appPath));
    // Every control below needs the context. Without it, only the caption gets laid out.
    if (m_ready) {
        const TAppInfoRec &info = Globe().AppInfo;
        const QString title = info.AppName + u' ' + info.AppVersion;
        lblSoftCaption->setText(title);
        setWindowTitle(title);
        CreateControls();
        // A bank whose catalogue cannot be read is reported once, like a
        // context that cannot be built.
        m_ready = TErrorReport::Guard([this] { CreateModuleWindows(); });
        // Only asked once the module windows exist, so a failed catalogue is not followed by a
        // second message.
        if (m_ready && Globe().BankReadOnly())
            MsgInfo(QStringLiteral("题库文件只能读取，不能写入：本次练习的成绩、收藏和设置都不会保存。"
                                   "请检查数据文件夹（Data）的写入权限。"));
        LoadPictures();
        m_hint = std::make_unique<THintControl>();
    }
    // Runs in both cases; LayoutControls stops after the caption when m_ready is false.
    LayoutControls();
    UpdateFrame();
}

TfrmMain::~TfrmMain()
{
    // Shutdown may already have run from closeEvent; it clears m_ownsContext, so the context is
    // destroyed once.
    Shutdown();
}

void TfrmMain::BuildContext(const TRuntimeFolders &folders)
{
    // Reported here once; the program entry then ends without a window.
    m_ready = TErrorReport::Guard([&] { TGlobe::Build(folders); });
    // Only a window that built the context destroys it in Shutdown.
    m_ownsContext = m_ready;
}

void TfrmMain::RegisterModules()
{
    // The bar shows the modules in this order. A module without a factory or
    // action tells the user that it is not open yet.
    using K = TModuleKind;
    const TModuleRec modules[] = {
        {u"zytk"_s, u"专业题库"_s, K::Embedded, New<TfrmChapter>, {}},
        {u"ksdg"_s, u"考试大纲"_s, K::Embedded, New<TfrmTestInfo>, {}},
        {u"mnkc"_s, u"模拟考场"_s, K::Modal, TfrmSimulateExam::NewExamRoom, {}},
        {u"rjdh"_s, u"人机对话"_s, K::Command, {}, [this] { TMachineTestFlow::Run(this); }},
        {u"stcz"_s, u"试题查询"_s, K::Command, {}, [this] { RunSearch(); }},
        {u"scj"_s, u"收藏夹"_s, K::Modal, New<TfrmTest_Fav>, {}},
        {u"wgzx"_s, u"温故知新"_s, K::Modal, New<TfrmHistory>, {}},
        {u"mryl"_s, u"每日一练"_s, K::Command, {}, [this] { ShowDailyPaper(); }},
        {u"ctb"_s, u"错题本"_s, K::Modal, New<TfrmNotebook>, {}},
        {u"tjfx"_s, u"统计分析"_s, K::Modal, New<TfrmAnalyse>, {}},
        {u"sjbf"_s, u"数据备份"_s, K::Command, {}, [this] { TfrmBackData::BackUpData(this); }},
        {u"sjhy"_s, u"数据还原"_s, K::Command, {}, [this] { TfrmBackData::RestoreData(this); }},
        {u"yhsz"_s, u"用户设置"_s, K::Modal, TfrmUserSetting::NewUserSetting, {}},
        {u"cwfk"_s, u"错误反馈"_s, K::Modal, New<TfrmReportTestError>, {}},
        {u"kswz"_s, u"考试网站"_s, K::Command, {}, [this] { OpenHomePage(); }},
        {u"sybz"_s, u"使用帮助"_s, K::Command, {}, [this] { TfrmHelp::ShowHelp(this); }},
    };
    // Each registered record later gets one bar button, in m_modules->Modules() order.
    for (const TModuleRec &module : modules)
        m_modules->Add(module);
}

// The paper of the day, in one click.
void TfrmMain::ShowDailyPaper()
{
    // An empty page means there is nothing to pick from yet, as the message says.
    const TReviewSettings settings = TReviewSettings::Load();
    const QString page = TCreateTest_DailyPaper::CreateTestPage(TClock::Today(), settings);
    if (page.isEmpty()) {
        MsgInfo(QStringLiteral("还没有作答过的试题。先做一些练习，每日一练会从中挑出快要遗忘和掌握最薄弱的试题。"));
        return;
    }
    const THistoryRec attempt = THistoryRec::NewPaper(TCreateTest_DailyPaper::Caption(), TestKindDailyPaper);
    // Goes through ShowTestPage like every other paper, so it replaces the panel's paper the same
    // way.
    ShowTestPage(page, attempt);
}

// The search dialog, then on OK the window of its results.
void TfrmMain::RunSearch()
{
    TTest_FindOptionRec request;
    if (!TfrmTest_Find::Ask(request, this))
        return;
    TfrmTest_FindShow results(request, this);
    // Connected before Run, so a page the results window asks for as a paper reaches ShowTestPage.
    ConnectServices(&results);
    results.Run();
}

void TfrmMain::CreateControls()
{
    pnlTest = new QWidget(this);
    pnlTest->setObjectName(QStringLiteral("pnlTest"));
    auto *panelLayout = new QVBoxLayout(pnlTest);
    // No margins, so an embedded window fills the panel exactly.
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    m_modules = std::make_unique<TModuleRegistry>(*pnlTest);
    // Every module window the registry creates later gets the main window's services through
    // ConnectServices.
    connect(m_modules.get(), &TModuleRegistry::windowCreated, this, &TfrmMain::ConnectServices);
    // Must come before the bar loop below, which makes one button per registered module.
    RegisterModules();

    // A zero fallback size lets a missing picture take no room.
    topz = NewPicture(QStringLiteral("topz"), this, QSize(0, 0));
    topz->move(Margin, 6);
    // topz is created after the caption and would cover it as a later sibling.
    lblSoftCaption->raise();

    const QSize windowButtonSize(21, 20);
    btnClose = NewButton(QStringLiteral("x"), QStringLiteral("关闭"), this, windowButtonSize);
    btnMinimize = NewButton(QStringLiteral("m"), QStringLiteral("最小化"), this, windowButtonSize);
    btnMaximize = NewButton(QStringLiteral("max"), QStringLiteral("最大化"), this, windowButtonSize);
    // btnRestore shares btnMaximize's place; UpdateMaxRestore shows only one of the two.
    btnRestore = NewButton(QStringLiteral("r"), QStringLiteral("还原"), this, windowButtonSize);
    connect(btnClose, &TPictureButton::clicked, this, &QWidget::close);
    connect(btnMinimize, &TPictureButton::clicked, this, &QWidget::showMinimized);
    connect(btnMaximize, &TPictureButton::clicked, this, &QWidget::showMaximized);
    connect(btnRestore, &TPictureButton::clicked, this, &QWidget::showNormal);

    imgLeft = NewPicture(QStringLiteral("imgLeft"), this, QSize(Margin, BandHeight));
    imgBack = NewPicture(QStringLiteral("imgBack"), this, QSize(0, BandHeight));
    // Stretched by LayoutControls over the whole width between imgLeft and imgRight.
    imgBack->setScaledContents(true);
    imgRight = NewPicture(QStringLiteral("imgRight"), this, QSize(Margin, BandHeight));
    imgLeft->move(Margin, BandTop);

    m_bar = new TPictureBar(this);
    for (const TModuleRec &module : m_modules->Modules()) {
        // Each button is named after its module, the name RunCommand and Button look up, and its
        // hint is the module's caption.
        auto *button = NewButton(module.Name, module.Caption, this, QSize(SlotWidth, BandHeight));
        m_bar->Add(button);
        m_barButtons.append(button);
    }
    m_more = TBarFit::NewMoreButton(this);
    m_more->setFixedSize(MoreWidth, BandHeight);
    // The picture carries the caption under its icon, as the commands' do.
    const QPixmap morePicture = TPictureFile::Load(TPictureButton::PicturePath(u"gd1.JPG"_s));
    if (!morePicture.isNull()) {
        m_more->setIcon(morePicture);
        m_more->setIconSize(morePicture.deviceIndependentSize().toSize());
        // Icon-only because the picture already carries the caption.
        m_more->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_more->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: none; }"
                                         "QToolButton:hover { background: rgba(255,255,255,48); border-radius: 5px; }"
                                         "QToolButton::menu-indicator { image: none; }"));
    for (TPictureButton *button : std::as_const(m_barButtons))
        connect(button, &TPictureButton::clicked, this, [this, button] { RunCommand(button->objectName()); });
    // Must follow the button creation, since it reads the buttons' hints and sets their tooltips.
    AddKeys();
    UpdateMaxRestore();

    // The border grips lie above everything, the test panel in full window too.
    const Qt::Edges gripEdges[] = {Qt::TopEdge,
                                   Qt::BottomEdge,
                                   Qt::LeftEdge,
                                   Qt::RightEdge,
                                   Qt::TopEdge | Qt::LeftEdge,
                                   Qt::TopEdge | Qt::RightEdge,
                                   Qt::BottomEdge | Qt::LeftEdge,
                                   Qt::BottomEdge | Qt::RightEdge};
    // Created last so they start above the other children; LayoutGrips raises them again after
    // each layout.
    for (const Qt::Edges edges : gripEdges)
        m_grips.append(new TResizeGrip(edges, this));
}

void TfrmMain::AddKeys()
{
    // Keys of the main window's commands, named in their buttons' tooltips.
    // They act only while the main window is active: never behind a dialog
    // nor during the computer-based exam, which is one.
    const struct
    {
        QString command;
        QKeySequence keys;
        QStringList buttons;
    } keys[] = {
        {u"stcz"_s, QKeySequence(Qt::CTRL | Qt::Key_F), {u"stcz"_s}},
        {u"sybz"_s, QKeySequence(Qt::Key_F1), {u"sybz"_s}},
    };
    for (const auto &key : keys) {
        // The command name is captured by value because the table is local.
        AddShortcut(*this, key.keys, [this, command = key.command] { RunCommand(command); });
        for (const QString &name : key.buttons)
            Button(name)->setToolTip(ToolTipWithKeys(Button(name)->Hint(), key.keys));
    }
    // Quitting asks first, as the close button does.
    const QKeySequence quit(Qt::CTRL | Qt::Key_Q);
    // close() goes through closeEvent, which asks before quitting.
    AddShortcut(*this, quit, [this] { close(); });
    btnClose->setToolTip(ToolTipWithKeys(btnClose->Hint(), quit));
}

void TfrmMain::CreateModuleWindows()
{
    // The paper host works inside pnlTest and can ask for full window like a module form can.
    m_papers = std::make_unique<TPaperHost>(*pnlTest);
    connect(m_papers.get(), &TPaperHost::fullWindowRequested, this, &TfrmMain::SetFullWindow);
    // The start module reads the catalogue: a bank that fails here fails now.
    m_modules->Window(StartModule);
}

void TfrmMain::ConnectServices(QWidget *window)
{
    // A window of neither base class gets nothing connected. Modal forms get no full-window
    // connection.
    if (auto *form = qobject_cast<TfrmBaseForm *>(window)) {
        connect(form, &TfrmBaseForm::paperRequested, this, &TfrmMain::ShowTestPage);
        connect(form, &TfrmBaseForm::hintRequested, this, &TfrmMain::ShowHintAt);
        connect(form, &TfrmBaseForm::fullWindowRequested, this, &TfrmMain::SetFullWindow);
    } else if (auto *dialog = qobject_cast<TfrmBaseModalForm *>(window)) {
        connect(dialog, &TfrmBaseModalForm::paperRequested, this, &TfrmMain::ShowTestPage);
        connect(dialog, &TfrmBaseModalForm::hintRequested, this, &TfrmMain::ShowHintAt);
    }
}

void TfrmMain::LoadPictures()
{
    const QPixmap background = TPictureFile::Load(TPictureButton::PicturePath(QStringLiteral("allback.jpg")));
    if (!background.isNull()) {
        QPalette palette = this->palette();
        palette.setBrush(QPalette::Window, QBrush(background));
        setPalette(palette);
        // Without auto-fill the palette's window brush would not be painted behind the children.
        setAutoFillBackground(true);
    }
}

void TfrmMain::RunCommand(const QString &name)
{
    // m_modules is null when the context failed. An unknown name does nothing.
    const TModuleRec *module = m_modules ? m_modules->Find(name) : nullptr;
    if (!module)
        return;
    // The first callback shows the module once the paper may be replaced. The second re-holds the
    // current owner's button for when the paper is kept. Without a paper host the module runs
    // directly below.
    if (module->Kind == TModuleKind::Embedded && m_papers) {
        m_papers->ReplacePaper([this, name = module->Name] { ShowModule(name); }, [this] { HoldPanelOwner(); });
        return;
    }
    // A paper the command asks for makes it the panel's owner.
    const QScopedValueRollback<QString> running(m_runningCommand, module->Name);
    m_modules->Run(module->Name);
    // Restores the bar's hold after a modal or command module may have changed it.
    HoldPanelOwner();
}

void TfrmMain::ShowModule(const QString &name)
{
    m_modules->Run(name);
    // The owner changes only after the module ran, so HoldPanelOwner holds its button.
    m_panelOwner = name;
    HoldPanelOwner();
}

void TfrmMain::HoldPanelOwner()
{
    // An empty owner holds no button.
    m_bar->Hold(m_panelOwner.isEmpty() ? nullptr : Button(m_panelOwner));
}

void TfrmMain::OpenHomePage()
{
    const QString address = Globe().AppInfo.HomePage.trimmed();
    if (address.isEmpty()) {
        MsgInfo(QStringLiteral("未设置考试网站地址。"));
        return;
    }
    // The address comes from the bank: only a web page opens, never a file
    // or another program's scheme.
    const QUrl url = QUrl::fromUserInput(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        MsgInfo(u"考试网站地址“%1”不是网页地址，不能打开。"_s.arg(address));
        return;
    }
    // No browser installed, or none that may start (as root): the address
    // stays in the message, where it can be selected and copied.
    if (!QDesktopServices::openUrl(url))
        MsgInfo(u"没有能打开考试网站的浏览器。请复制下面的地址，在浏览器中打开：\n\n%1"_s.arg(url.toString()));
}

TPictureButton *TfrmMain::Button(const QString &name) const
{
    // Direct children only: the bar buttons and caption buttons have this window as parent, while
    // overflow-menu actions are not widgets.
    return findChild<TPictureButton *>(name, Qt::FindDirectChildrenOnly);
}

QWidget *TfrmMain::Control(const QString &name) const
{
    return findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

TfrmTest *TfrmMain::TestWindow() const
{
    return m_papers ? m_papers->TestWindow() : nullptr;
}

void TfrmMain::ShowHintAt(const QString &text, QWidget *control)
{
    // m_hint is null when the context failed or after Shutdown.
    if (m_hint)
        m_hint->ShowHint(text, control);
}

void TfrmMain::EmbedForm(QWidget *window, QWidget *panel)
{
    // A null window or panel is ignored.
    if (window && panel)
        TfrmBaseForm::Embed(*window, *panel);
}

void TfrmMain::ShowTestPage(const QString &html, const THistoryRec &attempt)
{
    m_papers->ReplacePaper(
        [this, html, attempt, requester = m_runningCommand] {
            m_papers->ShowPaperNow(html, attempt);
            if (!requester.isEmpty())
                m_panelOwner = requester;
            HoldPanelOwner();
        },
        [this] { HoldPanelOwner(); });
}

void TfrmMain::SetFullWindow(bool on)
{
    // Only the panel's geometry changes; LayoutControls reads the flag.
    m_fullWindow = on;
    LayoutControls();
}

void TfrmMain::LayoutControls()
{
    const int clientWidth = width();
    const int clientHeight = height();
    lblSoftCaption->adjustSize();
    // Centred across the whole width at a fixed top.
    lblSoftCaption->move((clientWidth - lblSoftCaption->width()) / 2, CaptionTop);
    // Before CreateControls, or without a context, no other control exists.
    if (!m_ready || !pnlTest)
        return;

    // Placed right to left. At width 794 with 21 px buttons: close at x = 765, maximise at 742,
    // minimise at 719.
    btnClose->move(clientWidth - btnClose->width() - Margin, WindowButtonTop);
    btnMaximize->move(btnClose->x() - WindowButtonGap - btnMaximize->width(), WindowButtonTop);
    btnMinimize->move(btnMaximize->x() - WindowButtonGap - btnMinimize->width(), WindowButtonTop);
    btnRestore->move(btnMaximize->pos());
    imgRight->move(clientWidth - imgRight->width() - Margin, BandTop);
    const int barLeft = imgLeft->x() + imgLeft->width();
    // imgBack fills the gap between the end caps; qMax keeps the width from going negative on a
    // narrow window.
    imgBack->setGeometry(barLeft, BandTop, qMax(0, imgRight->x() - barLeft), BandHeight);

    LayoutBar();

    // The panel starts 2 px below the band: 29 + 74 + 2 = 105. At 794×545 this gives a 778×436
    // rectangle from (8, 105).
    const int top = BandTop + BandHeight + 2;
    m_panelRect = QRect(Margin, top, clientWidth - 2 * Margin, clientHeight - top - 4);
    // Full window covers the whole client area and is raised above the bar and caption buttons.
    // m_panelRect is still kept up to date.
    if (m_fullWindow) {
        pnlTest->setGeometry(rect());
        pnlTest->raise();
    } else {
        pnlTest->setGeometry(m_panelRect);
    }
    // After the panel, so the grips end up above it even in full window.
    LayoutGrips();
    update();
}

void TfrmMain::LayoutGrips()
{
    // There is no border to drag while maximised or full screen.
    const bool framed = !isMaximized() && !isFullScreen();
    const int w = width();
    const int h = height();
    const int g = GripWidth;
    const int c = GripCorner;
    for (TResizeGrip *grip : std::as_const(m_grips)) {
        const Qt::Edges edges = grip->Edges();
        QRect area;
        // The side strips stop c short of each end, leaving c×c squares to the corner grips. At
        // 794 px, the top strip runs from x = 8 and is 778 wide and 4 high.
        if (edges == Qt::TopEdge)
            area = QRect(c, 0, w - 2 * c, g);
        else if (edges == Qt::BottomEdge)
            area = QRect(c, h - g, w - 2 * c, g);
        else if (edges == Qt::LeftEdge)
            area = QRect(0, c, g, h - 2 * c);
        else if (edges == Qt::RightEdge)
            area = QRect(w - g, c, g, h - 2 * c);
        else
            area = QRect(edges & Qt::LeftEdge ? 0 : w - c, edges & Qt::TopEdge ? 0 : h - c, c, c);
        grip->setGeometry(area);
        grip->setVisible(framed);
        // Raised again because the panel may have been raised over them in full window.
        grip->raise();
    }
}

Qt::Edges TfrmMain::ResizeEdgesAt(const QPoint &position) const
{
    for (const TResizeGrip *grip : m_grips) {
        // isVisibleTo skips grips hidden while maximised, so no edges are returned then.
        if (grip->isVisibleTo(this) && grip->geometry().contains(position))
            return grip->Edges();
    }
    return {};
}

// The bar's buttons the bank offers.
QList<TPictureButton *> TfrmMain::BarCandidates() const
{
    const bool showMcTest = Globe().AppInfo.ShowMcTest;
    QList<TPictureButton *> candidates;
    for (TPictureButton *button : m_barButtons) {
        // The "rjdh" command is offered only when the bank's ShowMcTest is set; every other button
        // always is.
        if (button->objectName() != QLatin1String("rjdh") || showMcTest)
            candidates.append(button);
    }
    return candidates;
}

// The commands that do not fit go into the menu button, the last first.
void TfrmMain::LayoutBar()
{
    const QList<TPictureButton *> candidates = BarCandidates();
    const int barLeft = imgLeft->x() + imgLeft->width();
    const int freeWidth = imgRight->x() - barLeft;
    // The command pictures carry their caption under the icon: only moving
    // commands into the menu makes the bar narrower.
    const QList<TBarFit::TMode> modes =
        TBarFit::Fit(QList<TBarFit::TItem>(candidates.size(), {SlotWidth, SlotWidth}), freeWidth, 0, MoreWidth);
    QList<QWidget *> slotted;
    QMenu *menu = m_more->menu();
    // The menu is rebuilt on every layout; QMenu::clear deletes the previous actions, so they do
    // not pile up.
    menu->clear();
    for (TPictureButton *button : std::as_const(m_barButtons)) {
        const qsizetype at = candidates.indexOf(button);
        // A button outside the candidates gets index −1; it is hidden and added neither to the bar
        // nor to the menu.
        const bool inBar = at >= 0 && modes[at] != TBarFit::Overflow;
        button->setVisible(inBar);
        if (inBar) {
            slotted.append(button);
        } else if (at >= 0) {
            QAction *action = menu->addAction(button->Hint());
            action->setObjectName(button->objectName());
            action->setToolTip(button->toolTip());
            connect(action, &QAction::triggered, this,
                    [this, name = button->objectName()] { TErrorReport::Guard([&] { RunCommand(name); }); });
        }
    }
    const bool overflow = TBarFit::HasOverflow(modes);
    m_more->setVisible(overflow);
    if (overflow)
        slotted.append(m_more);

    const int count = int(slotted.size());
    const int slotsWidth = SlotWidth * (overflow ? count - 1 : count) + (overflow ? MoreWidth : 0);
    // The leftover width is shared among count + 1 gaps. For example, with 762 px free, 11
    // commands and the menu button: slotsWidth = 59·11 + 44 = 693, and gap = (762 − 693) / 13 = 5.
    // qBound keeps the gap between 0 and 6.
    const int gap = qBound(0, (freeWidth - slotsWidth) / (count + 1), MaxSlotGap);
    int x = barLeft + gap;
    for (QWidget *slot : std::as_const(slotted)) {
        slot->move(x, BandTop);
        x += slot->width() + gap;
    }
}

void TfrmMain::UpdateFrame()
{
    // A maximised window has square corners and no border to resize.
    if (isMaximized() || isFullScreen())
        clearMask();
    else
        setMask(RoundedRegion(size()));
}

void TfrmMain::UpdateMaxRestore()
{
    // changeEvent can arrive before the caption buttons exist or when the context failed.
    if (!btnMaximize)
        return;
    const bool maximized = isMaximized();
    btnMaximize->setVisible(!maximized);
    btnRestore->setVisible(maximized);
}

void TfrmMain::ToggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

bool TfrmMain::IsDragArea(const QPoint &position) const
{
    const QWidget *child = childAt(position);
    // Empty background, the top picture and the caption count as the title strip; any other child
    // takes the press itself.
    return !child || child == topz || child == lblSoftCaption;
}

void TfrmMain::StartStep()
{
    // Stopped explicitly so a repeated showEvent cannot queue a second start.
    Timer1.stop();
    // Goes through RunCommand like a click, so the start module is embedded and its button held.
    RunCommand(StartModule);
    m_started = true;
    emit startupFinished();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    TfrmBaseForm::showEvent(event);
    // Only the first show starts the module; m_started blocks every later show.
    if (m_ready && !m_started && !Timer1.isActive())
        Timer1.start();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    TfrmBaseForm::resizeEvent(event);
    // Layout and mask both follow the new size.
    LayoutControls();
    UpdateFrame();
}

void TfrmMain::changeEvent(QEvent *event)
{
    TfrmBaseForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Maximising or restoring swaps the maximise and restore buttons, drops or restores the
        // rounded mask and hides or shows the grips.
        UpdateMaxRestore();
        UpdateFrame();
        // The grips exist only once the controls were created.
        if (m_ready && pnlTest)
            LayoutGrips();
    }
}

void TfrmMain::paintEvent(QPaintEvent *event)
{
    TfrmBaseForm::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(143, 171, 182));
    painter.setBrush(Qt::NoBrush);
    // A 3 px radius matches the mask's corners; a maximised window gets square corners.
    const int radius = isMaximized() || isFullScreen() ? 0 : CornerDiameter / 2;
    // Shrunk by one pixel so the right and bottom lines fall inside the widget.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), radius, radius);
}

void TfrmMain::mousePressEvent(QMouseEvent *event)
{
    // Starting the move at once would hand the pointer to the window manager
    // and lose the second click of a double click.
    if (event->button() == Qt::LeftButton && IsDragArea(event->position().toPoint())) {
        // Only remembered here; mouseMoveEvent starts the system move.
        m_dragStart = event->position().toPoint();
        event->accept();
        return;
    }
    TfrmBaseForm::mousePressEvent(event);
}

void TfrmMain::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragStart && (event->buttons() & Qt::LeftButton)) {
        // The move starts once the pointer has gone the platform's drag distance in Manhattan
        // length.
        if ((event->position().toPoint() - *m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared first so the system move starts only once per press.
            m_dragStart.reset();
            // A window without a native handle cannot be moved by the system.
            if (windowHandle())
                windowHandle()->startSystemMove();
        }
        event->accept();
        return;
    }
    TfrmBaseForm::mouseMoveEvent(event);
}

void TfrmMain::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart.reset();
    TfrmBaseForm::mouseReleaseEvent(event);
}

void TfrmMain::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && IsDragArea(event->position().toPoint())) {
        // Drops the pending drag the second press may have started, so the toggle is not followed
        // by a move.
        m_dragStart.reset();
        ToggleMaximized();
        event->accept();
        return;
    }
    TfrmBaseForm::mouseDoubleClickEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A window without a context closes without asking.
    if (m_ready && !m_quitAgreed) {
        // Ignored first; AskToQuit may answer at once, and then m_quitAgreed is already set below.
        event->ignore();
        AskToQuit();
        if (!m_quitAgreed)
            return;
    }
    // Frees the module windows and the context before the window closes.
    Shutdown();
    event->accept();
}

void TfrmMain::AskToQuit()
{
    // A second close while a question is pending, such as a repeated Ctrl+Q, asks nothing.
    if (m_quitAsking)
        return;
    m_quitAsking = true;
    // Whether the answer comes while closeEvent still runs: close() would
    // then do nothing, and closeEvent goes on by itself.
    auto inCloseEvent = std::make_shared<bool>(true);
    // The QPointer lets a late answer detect that the window is already gone. The shared flag
    // tells the answer whether closeEvent is still on the stack.
    TPaperHost::AskUngraded(*pnlTest, [this, window = QPointer<TfrmMain>(this), inCloseEvent](bool ungraded) {
        if (!window)
            return;
        m_quitAsking = false;
        const QString question =
            ungraded ? u"当前试卷尚未评分，退出后已作答的内容将会丢失。是否要退出系统？"_s : u"是否要退出系统？"_s;
        bool agreed = false;
        // An exception in the question is reported, and agreed stays false, so the window stays
        // open.
        TErrorReport::Guard([&] { agreed = MsgYesNo(question); });
        m_quitAgreed = agreed;
        // A late Yes closes again, and closeEvent now passes because m_quitAgreed is set. A No
        // leaves the flag false, so the next close asks again.
        if (m_quitAgreed && !*inCloseEvent)
            close();
    });
    *inCloseEvent = false;
}

void TfrmMain::FreeModuleWindows()
{
    // They hold views and business objects that need the context.
    m_papers.reset();
    if (m_modules)
        m_modules->FreeWindows();
    // The hint control goes with the windows that show hints.
    m_hint.reset();
}

void TfrmMain::Shutdown()
{
    // Stopped so StartStep cannot run after shutdown.
    Timer1.stop();
    FreeModuleWindows();
    if (m_ownsContext) {
        TGlobe::Destroy();
        m_ownsContext = false;
    }
    // Afterwards closeEvent no longer asks and showEvent no longer starts the timer.
    m_ready = false;
}
