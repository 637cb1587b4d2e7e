/*
 * The full-screen exam window. On the left are collapsible sections of number panels, one per
 * question, for up to four parts. On the right are the question page, the tool buttons and a strip
 * showing times and counts. m_nav over m_paper decides every move; the window only carries it out
 * and recolours. Each user action runs as a step queued through Enqueue, one at a time. A step
 * that calls Await and then waits for a browser callback keeps the queue held until Later or
 * PageLoaded finishes it, so moves, hand-ins and closing never overlap. While shown, an
 * application-wide event filter takes the shortcut keys and relays the right panel's resizes.
 */
#include "TfrmMachineTest.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/context/TGlobe.h"
#include "core/grading/TDealTest.h"
#include "core/paper/PageFormat.h"
#include "core/util/TextUtils.h"
#include "ui/exam/TExamScreen.h"
#include "ui/exam/TfrmCalculator.h"
#include "ui/exam/TfrmMachineTest_Msg.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/THtmlView.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor Panel1Colour(50, 167, 228);
const QColor Panel2Colour(192, 228, 245);
const QColor TitleColour(0, 147, 224);
const QColor BottomColour(0, 87, 146);
const QColor BarColour(46, 211, 49);

// Grey, and any value not listed, fall through to light grey.
QColor ColourOf(TMcPanelColour colour)
{
    switch (colour) {
    case TMcPanelColour::Blue:
        return {37, 157, 218};
    case TMcPanelColour::Orange:
        return {255, 97, 0};
    case TMcPanelColour::LightBlue:
        return {166, 202, 240};
    case TMcPanelColour::Grey:
        break;
    }
    return {224, 224, 224};
}

// The controls of each part's section, in part order.
struct TSectionNames
{
    const char16_t *title;
    const char16_t *toggle;
    const char16_t *numbers;
    const char16_t *prefix;
};
// Row i names the controls of part i. BuildPanel2 and FillSections both index this table by part,
// 0 to 3.
const TSectionNames SectionNames[4] = {
    {u"pnlATestTitle", u"spdATest", u"pnlATest", u"thATest"},
    {u"pnlXTestTitle", u"spdXTest", u"pnlXTest", u"thXTest"},
    {u"pnlA3TestTitle", u"spdA3Test", u"pnlA3Test", u"thA3Test"},
    {u"pnlA3TestTitle2", u"spdA3Test2", u"pnlA3Test2", u"th2A3Test"},
};

// Number panels: 33 x 33, five to a row.
constexpr int PanelSize = 33;
// These are the left edges of the five columns. A panel's column is index % 5 and its row index /
// 5, so index 7 sits at x 94, y 5 + 36 = 41.
constexpr int PanelColumns[5] = {15, 55, 94, 133, 173};
constexpr int PanelTop = 5;
constexpr int RowStep = 36;
constexpr int SectionLeft = 4;
constexpr int SectionWidth = 214;
constexpr int TitleHeight = 24;
constexpr int SectionGap = 8;
constexpr int FixedRows = 2;  // parts 1 and 2
constexpr int StripRowHeight = 40;

// These double as the toggle's state: ToggleSection reads the state back by comparing the button's
// text with them.
const QString Expanded = u"︽"_s;
const QString Collapsed = u"︾"_s;

const QString UnansweredQuestion = u"您还存在未答完的题:%s\r您确定要交卷吗，交卷以后不能再继续答题？"_s;
const QString CandidateLine = u"姓名：测试考生　性别：男　准考证号：%s　报考专业：测试专业"_s;

// setAutoFillBackground is needed for a plain QWidget or QFrame child to paint its Window colour.
void Paint(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QLabel *WhiteLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The range is 0 to 100, so percents are set directly as values.
QProgressBar *Bar(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedSize(160, 14);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, BarColour);
    bar->setPalette(palette);
    return bar;
}

}  // namespace

// A question's number panel: a click asks to go to its question; the mouse
// over it sets its caption bold.
class TMcNumberPanel : public QLabel
{
public:
    // Part and Index let a click name its question without any lookup; the index is also stored as
    // the tag property.
    TMcNumberPanel(const QString &name, int part, int index, QWidget *parent) : QLabel(parent), Part(part), Index(index)
    {
        setObjectName(name);
        setAlignment(Qt::AlignCenter);
        setFixedSize(PanelSize, PanelSize);
        setFrameShape(QFrame::Box);
        setProperty("tag", index);
        setCursor(Qt::PointingHandCursor);
    }

    const int Part;
    const int Index;
    std::function<void()> Clicked;

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QLabel::enterEvent(event);
        SetBold(true);
    }
    void leaveEvent(QEvent *event) override
    {
        QLabel::leaveEvent(event);
        SetBold(false);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The click acts only when the release falls inside the panel, so dragging off it cancels.
        // The handler runs through TErrorReport::Guard.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Clicked)
            TErrorReport::Guard(Clicked);
    }

private:
    void SetBold(bool bold)
    {
        QFont changed = font();
        changed.setBold(bold);
        setFont(changed);
    }
};

TfrmMachineTest::TfrmMachineTest(const QString &admissionNumber, QWidget *parent)
    : TfrmMachineTest(admissionNumber, TMcPaper::Draw(), parent)
{
}

// m_nav is constructed from m_paper, so m_paper has to be initialised first. Members initialise in
// their declaration order, not in the order listed here.
TfrmMachineTest::TfrmMachineTest(const QString &admissionNumber, TMcPaper paper, QWidget *parent)
    : TfrmBaseModalForm(parent), m_paper(std::move(paper)), m_nav(m_paper), m_countdown(TMcPaper::TimeLimitSeconds)
{
    // The countdown runs from creation on.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });
    Timer1->start();

    // The order matters. The sections must be built before FillSections fills them, and filled
    // before StackSections measures them. Tick fills the time labels before the first second
    // passes.
    BuildWindow(admissionNumber);
    FillSections();
    StackSections();
    ShowAnsweredCount();
    Tick();
    // With no questions nothing is coloured or loaded. Otherwise the first question is loaded as a
    // queued step, after the constructor has returned.
    if (!m_nav.IsEmpty()) {
        ColourPanel(m_nav.CurPart(), m_nav.CurIndex());
        Enqueue([this] { ShowQuestion(); });
    }
}

TfrmMachineTest::~TfrmMachineTest()
{
    // The filter is normally removed in hideEvent; this covers a window destroyed while still
    // filtering.
    if (m_filtering)
        qApp->removeEventFilter(this);
}

void TfrmMachineTest::Open(const QString &admissionNumber, QWidget *parent)
{
    // The window lives on the stack for as long as Run() lasts.
    TfrmMachineTest window(admissionNumber, parent);
    window.Run();
}

void TfrmMachineTest::BuildWindow(const QString &admissionNumber)
{
    setWindowTitle(u"人机对话"_s);
    setModal(true);
    // The common button bar is not part of this window.
    TfrmBaseModalForm::Panel1->setObjectName(u"pnlDialogButtons"_s);
    TfrmBaseModalForm::Panel1->hide();
    ImagePath = Globe().MenuPath + u"images/frmMachineTest/"_s;

    // Made frameless and full screen here, before it is shown, as CoverScreen requires.
    ExamScreen::CoverScreen(*this);

    auto *layout = new QHBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildPanel2();
    BuildPanel1(admissionNumber);
    layout->addWidget(Panel2);
    // Panel2 keeps its fixed width, and the question side takes the rest.
    layout->addWidget(m_panel1, 1);
}

void TfrmMachineTest::BuildPanel2()
{
    Panel2 = new QFrame(ClientArea());
    Panel2->setObjectName(u"Panel2"_s);
    // This is room for the sections plus 24 pixels of margin and scroll bar: 4 + 214 + 24 = 242.
    Panel2->setFixedWidth(SectionLeft + SectionWidth + 24);
    Paint(*Panel2, Panel2Colour);
    auto *column = new QVBoxLayout(Panel2);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);

    // The legend: a colour square beside each caption.
    auto *legend = new QHBoxLayout;
    legend->setContentsMargins(SectionLeft + 8, 0, 8, 0);
    const struct
    {
        const char16_t *square;
        const char16_t *label;
        const char16_t *caption;
        TMcPanelColour colour;
        // Member pointers let a single loop store each square and each label in its own field.
        QFrame *TfrmMachineTest::*squareMember;
        QLabel *TfrmMachineTest::*labelMember;
    } keys[] = {
        {u"Panel4", u"lblYD", u"已答", TMcPanelColour::Blue, &TfrmMachineTest::Panel4, &TfrmMachineTest::lblYD},
        {u"Panel5", u"lblZD", u"在答", TMcPanelColour::Orange, &TfrmMachineTest::Panel5, &TfrmMachineTest::lblZD},
        {u"Panel6", u"lblWD", u"未答", TMcPanelColour::Grey, &TfrmMachineTest::Panel6, &TfrmMachineTest::lblWD},
    };
    for (const auto &key : keys) {
        auto *square = new QFrame(Panel2);
        square->setObjectName(QString::fromUtf16(key.square));
        square->setFixedSize(14, 14);
        Paint(*square, ColourOf(key.colour));
        auto *label = new QLabel(QString::fromUtf16(key.caption), Panel2);
        label->setObjectName(QString::fromUtf16(key.label));
        legend->addWidget(square);
        legend->addWidget(label);
        legend->addSpacing(10);
        this->*key.squareMember = square;
        this->*key.labelMember = label;
    }
    legend->addStretch(1);
    column->addLayout(legend);

    auto *scroll = new QScrollArea(Panel2);
    scroll->setObjectName(u"sbxSections"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: StackSections sizes pnlSections itself, and the vertical scroll bar shows
    // when that is taller than the view.
    scroll->setWidgetResizable(false);
    Paint(*scroll->viewport(), Panel2Colour);
    pnlSections = new QWidget;
    pnlSections->setObjectName(u"pnlSections"_s);
    Paint(*pnlSections, Panel2Colour);
    scroll->setWidget(pnlSections);
    column->addWidget(scroll, 1);

    for (int part = 0; part < 4; ++part) {
        const TSectionNames &names = SectionNames[part];
        TSection &section = m_sections[part];
        section.Title = new QFrame(pnlSections);
        section.Title->setObjectName(QString::fromUtf16(names.title));
        section.Title->setGeometry(SectionLeft, 0, SectionWidth, TitleHeight);
        Paint(*section.Title, TitleColour);
        auto *titleLayout = new QHBoxLayout(section.Title);
        titleLayout->setContentsMargins(8, 0, 2, 0);
        QLabel *caption =
            WhiteLabel(section.Title->objectName() + u"Caption"_s,
                       part < m_paper.Parts.size() ? m_paper.Parts.at(part).Label : QString(), section.Title);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        titleLayout->addWidget(caption, 1);
        section.Toggle = new QToolButton(section.Title);
        section.Toggle->setObjectName(QString::fromUtf16(names.toggle));
        section.Toggle->setAutoRaise(true);
        section.Toggle->setText(Expanded);
        QPalette white = section.Toggle->palette();
        white.setColor(QPalette::ButtonText, Qt::white);
        section.Toggle->setPalette(white);
        titleLayout->addWidget(section.Toggle);
        // part is captured by value, so each toggle acts on its own section.
        connect(section.Toggle, &QToolButton::clicked, this, [this, part] { ToggleSection(part); });

        // The frame line around the number area carries the title colour.
        section.Numbers = new QFrame(pnlSections);
        section.Numbers->setObjectName(QString::fromUtf16(names.numbers));
        section.Numbers->setFrameStyle(QFrame::Box | QFrame::Plain);
        section.Numbers->setLineWidth(1);
        QPalette numbers = section.Numbers->palette();
        numbers.setColor(QPalette::Window, Panel2Colour);
        numbers.setColor(QPalette::WindowText, TitleColour);
        section.Numbers->setPalette(numbers);
        section.Numbers->setAutoFillBackground(true);
    }
}

void TfrmMachineTest::BuildPanel1(const QString &admissionNumber)
{
    m_panel1 = new QFrame(ClientArea());
    m_panel1->setObjectName(u"Panel1"_s);
    Paint(*m_panel1, Panel1Colour);
    // This filter is what calls LayoutPanel1 on each resize of the panel, whose children are
    // placed by hand.
    m_panel1->installEventFilter(this);

    Label6 = WhiteLabel(u"Label6"_s, u"当前试室：第一试室　　当前场次：第00场"_s, m_panel1);
    // The admission number goes into the candidate line, or 1001 when none was given.
    Label7 = WhiteLabel(u"Label7"_s,
                        FormatText(CandidateLine, {admissionNumber.isEmpty() ? u"1001"_s : admissionNumber}), m_panel1);
    Label8 = WhiteLabel(u"Label8"_s, u"座位号："_s, m_panel1);
    Label9 = WhiteLabel(u"Label9"_s, u"1"_s, m_panel1);
    QFont big = Label9->font();
    big.setPixelSize(16);
    big.setBold(true);
    for (QLabel *label : {Label6, Label7, Label8, Label9}) {
        label->setFont(big);
        label->adjustSize();
    }
    Label6->move(10, 6);
    Label7->move(10, 30);

    WebBrowser1 = new THtmlView(m_panel1);
    WebBrowser1->setObjectName(u"WebBrowser1"_s);
    WebBrowser1->SetTextSelection(false);
    WebBrowser1->SetContextMenu(nullptr);
    WebBrowser1->move(10, 56);
    connect(WebBrowser1, &THtmlView::DocumentComplete, this, [this] { PageLoaded(); });
    // Page clicks are ignored while a page loads: m_pageShown is false from ShowQuestion until
    // PageLoaded has put back the saved reply.
    connect(WebBrowser1, &THtmlView::InputClicked, this, [this](const QString &selected) {
        if (m_pageShown)
            RecordReply(selected);
    });

    // Previous, next, help and hand-in run as queued steps. The calculator opens directly, as its
    // own window outside the queue.
    const struct
    {
        const char16_t *name;
        const char16_t *hint;
        std::function<void()> action;
    } tools[] = {
        {u"syt1", u"上一题",
         [this] { Enqueue([this] { MoveStep([this](int length) { return m_nav.Previous(length); }); }); }},
        {u"xyt1", u"下一题",
         [this] { Enqueue([this] { MoveStep([this](int length) { return m_nav.Next(length); }); }); }},
        {u"jsq1", u"计算器", [this] { ShowCalculatorWindow(); }},
        {u"bz1", u"帮助", [this] { Enqueue([this] { ShowHelp(); }); }},
        {u"jj1", u"交卷", [this] { Enqueue([this] { HandIn(); }); }},
    };
    for (const auto &tool : tools) {
        TPictureButton *button = TPictureButton::FromFolder(QString::fromUtf16(tool.name),
                                                            QString::fromUtf16(tool.hint), ImagePath, m_panel1);
        connect(button, &TPictureButton::clicked, this, tool.action);
        // m_buttons keeps the tool order, which LayoutPanel1 follows from left to right.
        m_buttons << button;
    }

    // The strip: the times at the left, the counts in its right half Panel3.
    pnlBottom = new QFrame(m_panel1);
    pnlBottom->setObjectName(u"pnlBottom"_s);
    Paint(*pnlBottom, BottomColour);
    m_stripRows = new QBoxLayout(QBoxLayout::LeftToRight, pnlBottom);
    m_stripRows->setContentsMargins(0, 0, 0, 0);
    m_stripRows->setSpacing(0);
    pnlTime = new QFrame(pnlBottom);
    pnlTime->setObjectName(u"pnlTime"_s);
    auto *times = new QHBoxLayout(pnlTime);
    times->setContentsMargins(10, 0, 10, 0);
    times->setSpacing(8);
    Label5 = WhiteLabel(u"Label5"_s, u"考试时间: 0:30:0"_s, pnlTime);
    lblTime = WhiteLabel(u"lblTime"_s, QString(), pnlTime);
    pbTime = Bar(u"pbTime"_s, pnlTime);
    lblTimeBFB = WhiteLabel(u"lblTimeBFB"_s, QString(), pnlTime);
    for (QWidget *widget : std::initializer_list<QWidget *>{Label5, lblTime, pbTime, lblTimeBFB})
        times->addWidget(widget);
    times->addStretch(1);
    m_stripRows->addWidget(pnlTime, 1);

    Panel3 = new QFrame(pnlBottom);
    Panel3->setObjectName(u"Panel3"_s);
    Paint(*Panel3, BottomColour);
    auto *right = new QHBoxLayout(Panel3);
    right->setContentsMargins(10, 0, 10, 0);
    right->setSpacing(8);
    lblAllTestCount = WhiteLabel(u"lblAllTestCount"_s, FormatText(u"试题总数: %d"_s, {m_paper.TotalCount()}), Panel3);
    lblTestedCount = WhiteLabel(u"lblTestedCount"_s, QString(), Panel3);
    pbTestedCount = Bar(u"pbTestedCount"_s, Panel3);
    lblTestedBFB = WhiteLabel(u"lblTestedBFB"_s, QString(), Panel3);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{lblAllTestCount, lblTestedCount, pbTestedCount, lblTestedBFB})
        right->addWidget(widget);
    right->addStretch(1);
    m_stripRows->addWidget(Panel3, 1);

    // Room for the widest texts the running labels take, so the strip's
    // layout chosen on resize still holds them.
    const auto reserve = [](QLabel *label, const QString &widest) {
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest));
    };
    reserve(lblTime, TMcCountdown::RemainingText(TMcPaper::TimeLimitSeconds - 1));
    reserve(lblTimeBFB, u"100%"_s);
    reserve(lblTestedCount, FormatText(u"已答%d题"_s, {m_paper.TotalCount()}));
    reserve(lblTestedBFB, u"100%"_s);
}

void TfrmMachineTest::LayoutPanel1()
{
    const int left = WebBrowser1->x();
    // The left margin is mirrored on the right.
    const int width = m_panel1->width() - 2 * left;
    const int buttonHeight = m_buttons.isEmpty() ? 0 : m_buttons.first()->height();
    // The times and the counts side by side where they fit, else in two rows.
    const bool oneRow = width >= pnlTime->minimumSizeHint().width() + Panel3->minimumSizeHint().width();
    m_stripRows->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // A two-row strip doubles the height, from 40 to 80 pixels.
    pnlBottom->setFixedHeight(oneRow ? StripRowHeight : 2 * StripRowHeight);
    pnlBottom->setGeometry(left, m_panel1->height() - pnlBottom->height(), width, pnlBottom->height());
    // The page takes the height left between its top and the strip, minus the button row and 16
    // pixels of gaps, and never goes below 0.
    WebBrowser1->resize(width,
                        std::max(0, m_panel1->height() - pnlBottom->height() - WebBrowser1->y() - buttonHeight - 16));
    int x = left;
    for (TPictureButton *button : m_buttons) {
        button->move(x, WebBrowser1->y() + WebBrowser1->height() + 8);
        x += button->width() + 12;
    }
    // The seat number sits 64 pixels from the right edge, its caption 4 pixels to its left, on
    // Label6's line.
    Label9->move(m_panel1->width() - 64, Label6->y());
    Label8->move(Label9->x() - 4 - Label8->width(), Label6->y());
}

void TfrmMachineTest::FillSections()
{
    for (int part = 0; part < 4; ++part) {
        TSection &section = m_sections[part];
        const TMcPartRec *rec = part < m_paper.Parts.size() ? &m_paper.Parts.at(part) : nullptr;
        const int count = rec ? int(rec->Tests.size()) : 0;
        for (int index = 0; index < count; ++index) {
            // Each name is the part's prefix plus the 1-based number, such as thATest1.
            auto *panel = new TMcNumberPanel(QString::fromUtf16(SectionNames[part].prefix) + QString::number(index + 1),
                                             part, index, section.Numbers);
            panel->setText(TMcPaper::NumberText(*rec, rec->Tests.at(index)));
            panel->move(PanelColumns[index % 5], PanelTop + index / 5 * RowStep);
            // A click queues a move step just as the arrow buttons do; m_nav.PanelClick decides
            // whether that question may be reached.
            panel->Clicked = [this, part, index] {
                Enqueue([this, part, index] {
                    MoveStep([this, part, index](int length) { return m_nav.PanelClick(part, index, length); });
                });
            };
            section.Panels << panel;
            ColourPanel(part, index);
        }
        // Parts 3 and 4 take as many rows as their sub-questions need.
        const int rows = rec && rec->Grouped ? (count + 4) / 5 : FixedRows;
        section.Numbers->setGeometry(SectionLeft, 0, SectionWidth, PanelTop + rows * RowStep + 1);
        // Parts with no questions hide both widgets, and StackSections then skips them.
        section.Title->setVisible(count > 0);
        section.Numbers->setVisible(count > 0);
    }
}

void TfrmMachineTest::StackSections()
{
    const TSection *previous = nullptr;
    int bottom = 0;
    for (const TSection &section : m_sections) {
        if (section.Title->isHidden())
            continue;  // an empty part: the next title takes its place
        // The first shown section starts SectionGap below the top. Each later one starts
        // SectionGap below the section above, measured from its numbers or, when those are
        // collapsed, from its title.
        int top = SectionGap;
        if (previous) {
            const QWidget *above = previous->Numbers->isHidden() ? static_cast<QWidget *>(previous->Title)
                                                                 : static_cast<QWidget *>(previous->Numbers);
            top = above->y() + above->height() + SectionGap;
        }
        section.Title->move(SectionLeft, top);
        // The numbers overlap the title by one pixel, so their frame line meets the title bar.
        section.Numbers->move(SectionLeft, top + section.Title->height() - 1);
        const QWidget *last = section.Numbers->isHidden() ? static_cast<QWidget *>(section.Title) : section.Numbers;
        bottom = last->y() + last->height();
        previous = &section;
    }
    // Resizing the scrolled widget to the stack's bottom updates the scroll range.
    pnlSections->resize(SectionLeft + SectionWidth + 4, bottom + SectionGap);
}

void TfrmMachineTest::ToggleSection(int part)
{
    TSection &section = m_sections[part];
    // When the button shows Collapsed, the numbers are hidden and this click expands them.
    const bool expand = section.Toggle->text() == Collapsed;
    section.Toggle->setText(expand ? Expanded : Collapsed);
    section.Numbers->setVisible(expand);
    StackSections();
}

void TfrmMachineTest::ColourPanel(int part, int index)
{
    // Negative positions, and indexes past the part's panels, are ignored. This covers calls for
    // an old position that may not exist.
    if (part < 0 || index < 0 || index >= m_sections[part].Panels.size())
        return;
    const TMcPanelColour colour = m_nav.PanelColour(part, index);
    TMcNumberPanel &panel = *m_sections[part].Panels.at(index);
    Paint(panel, ColourOf(colour));
    // The number stays readable on the strong colours.
    QPalette palette = panel.palette();
    const bool strong = colour == TMcPanelColour::Blue || colour == TMcPanelColour::Orange;
    palette.setColor(QPalette::WindowText, strong ? QColor(Qt::white) : QColor(Qt::black));
    panel.setPalette(palette);
}

// ---- Steps -------------------------------------------------------------

void TfrmMachineTest::Enqueue(TStep step)
{
    // The step is appended and a run is requested through the event loop, so a step never runs
    // inside its caller, such as a key event or a button click.
    m_steps << std::move(step);
    QMetaObject::invokeMethod(
        this, [this] { RunSteps(); }, Qt::QueuedConnection);
}

void TfrmMachineTest::RunSteps()
{
    // While a step is running, including one waiting on the page, every queued run call returns
    // here. StepPart picks up the queue again when that step ends.
    if (m_stepRunning || m_steps.isEmpty())
        return;
    m_stepRunning = true;
    StepPart(m_steps.takeFirst());
}

void TfrmMachineTest::StepPart(const TStep &body)
{
    // The flag is cleared before the body runs, so only a body that starts a wait leaves it set.
    // The step then stays running until a later StepPart.
    m_stepAsync = false;
    if (body)
        TErrorReport::Guard(body);
    if (m_stepAsync)
        return;
    // A finished step releases the queue and starts the next one at once.
    m_stepRunning = false;
    RunSteps();
}

void TfrmMachineTest::Later(const TStep &body)
{
    // The window may be gone before the queued call runs; the QPointer skips the call then.
    QPointer<TfrmMachineTest> self(this);
    // Page callbacks come inside the browser engine's task; dialogs wait until it is over.
    QMetaObject::invokeMethod(
        this,
        [self, body] {
            // The continuation runs as the rest of the waiting step. Afterwards the queue is
            // freed, unless the continuation starts another wait.
            if (self)
                self->StepPart(body);
        },
        Qt::QueuedConnection);
}

void TfrmMachineTest::ShowQuestion()
{
    const TMcTestDataRec *test = m_nav.Current();
    if (!test)
        return;
    const QString page = FillPageTemplate(test->TestHTML, QString());
    // Replies are not recorded while the page loads, and the step waits until PageLoaded ends the
    // wait.
    m_pageShown = false;
    m_awaitingPage = true;
    Await();
    WebBrowser1->ShowHTMLPage(page);
}

void TfrmMachineTest::PageLoaded()
{
    // Loads ShowQuestion did not ask for, and a second completion of the same load, are ignored.
    if (!m_awaitingPage)
        return;
    m_awaitingPage = false;
    // The question's saved reply is selected again on the new page.
    if (const TMcTestDataRec *test = m_nav.Current())
        WebBrowser1->SelectValues(test->UserReply);
    // In review mode, the page's Answer spans are made visible.
    if (m_nav.ReviewMode())
        WebBrowser1->SetDisplay(u"SPAN"_s, u"Answer"_s, true);
    m_pageShown = true;
    emit questionShown();
    // The empty body ends the step that ShowQuestion left waiting, and lets the next step run.
    StepPart({});
}

void TfrmMachineTest::MoveStep(std::function<TMcMove(int replyLength)> plan)
{
    // With no questions, the step ends at once.
    if (m_nav.IsEmpty())
        return;
    Await();
    QPointer<TfrmMachineTest> self(this);
    // The page's current selection is read asynchronously. It is recorded first, and the plan is
    // then given its length, so m_nav can weigh the move against the reply.
    WebBrowser1->SelectedValues([self, plan](const QString &reply) {
        if (!self)
            return;
        self->Later([self, plan, reply] {
            // The page is what the user sees: its reply is the question's.
            self->RecordReply(reply);
            self->Perform(plan(int(reply.size())));
        });
    });
}

void TfrmMachineTest::Perform(const TMcMove &move)
{
    // A refused move may show m_nav's notice. The step then ends with the question unchanged.
    if (!move.Allowed) {
        if (!move.Notice.isEmpty())
            TfrmMachineTest_Msg::McMsgNotice(TMcNavigator::NoticeTitle, move.Notice, this);
        return;
    }
    // The user's answer is passed to Go rather than checked here; Go returns false when the
    // position does not change.
    const bool confirmed =
        !move.Confirm || TfrmMachineTest_Msg::McMsgConfirm(move.ConfirmTitle, move.ConfirmText, this);
    const int oldPart = m_nav.CurPart();
    const int oldIndex = m_nav.CurIndex();
    if (!m_nav.Go(move, confirmed))
        return;
    // Both panels are recoloured: the old one loses the current colour and the new one takes it.
    ColourPanel(oldPart, oldIndex);
    ColourPanel(m_nav.CurPart(), m_nav.CurIndex());
    // ShowQuestion waits on the new page, so the step stays held until the page has loaded.
    ShowQuestion();
}

void TfrmMachineTest::LetterStep(QChar letter)
{
    if (m_nav.IsEmpty() || m_nav.ReviewMode())
        return;
    const QString label = m_nav.CurPartLabel();
    // In these two parts the letter toggles its option; in the others it selects that option.
    const bool toggle = label == TMcPaper::MultipleChoice || label == TMcPaper::CaseAnalysis;
    Await();
    QPointer<TfrmMachineTest> self(this);
    // The page reports its selection after the change, and that is recorded as a later part of the
    // step.
    WebBrowser1->SelectByValue(QString(letter), toggle, [self](const QString &reply) {
        if (self)
            self->Later([self, reply] { self->RecordReply(reply); });
    });
}

void TfrmMachineTest::RecordReply(const QString &reply)
{
    // The counts are redrawn only when m_nav.RecordReply returns true.
    if (m_nav.RecordReply(reply))
        ShowAnsweredCount();
}

void TfrmMachineTest::ShowAnsweredCount()
{
    const int answered = m_paper.AnsweredCount();
    const int total = m_paper.TotalCount();
    // The percent is rounded down: 7 of 30 answered gives 23. An empty paper shows 0 instead of
    // dividing by zero.
    const int percent = total > 0 ? answered * 100 / total : 0;
    lblTestedCount->setText(FormatText(u"已答%d题"_s, {answered}));
    pbTestedCount->setValue(percent);
    lblTestedBFB->setText(QString::number(percent) + u'%');
}

void TfrmMachineTest::HandIn()
{
    if (m_nav.IsEmpty())
        return;
    // Once handed in, nothing is left to confirm.
    if (!m_nav.ReviewMode()) {
        // With any question unanswered, the candidate is asked first, and the list of those
        // questions fills the message.
        const QString unanswered = m_paper.UnansweredList();
        if (!unanswered.isEmpty()
            && !TfrmMachineTest_Msg::McMsgConfirm(TMcNavigator::NoticeTitle,
                                                  FormatText(UnansweredQuestion, {unanswered}), this))
            return;
    }
    // Only a true result leads on to review. Any other close of the result dialog ends the exam
    // window as accepted.
    if (!TfrmTest_Result::ShowWithReview(TDealTest::BuildResultPage(m_paper.ResultRows()), this)) {
        accept();  // "关闭"
        return;
    }
    // Review starts once; a hand-in during review only shows the results again.
    if (!m_nav.ReviewMode())
        StartReview();
}

void TfrmMachineTest::reject()
{
    // Asked as a step, so the question never overlaps a hand-in or a move;
    // QDialog's close event sees the window still open and ignores itself.
    Enqueue([this] { CloseStep(); });
}

void TfrmMachineTest::CloseStep()
{
    // When several close requests are queued, the ones after the window has closed do nothing.
    if (isHidden())
        return;
    const TMcClosing closing = m_nav.Closing();
    if (closing.Confirm && !TfrmMachineTest_Msg::McMsgConfirm(closing.ConfirmTitle, closing.ConfirmText, this))
        return;  // the exam goes on as it was
    // Queued steps are dropped, so none runs after the window has closed.
    m_steps.clear();
    TfrmBaseModalForm::reject();
}

void TfrmMachineTest::StartReview()
{
    // Every panel is recoloured by m_nav's review colours, and the first two legend captions are
    // relabelled to match.
    m_nav.StartReview();
    lblYD->setText(u"答对"_s);
    lblZD->setText(u"答错"_s);
    for (int part = 0; part < 4; ++part) {
        for (int index = 0; index < m_sections[part].Panels.size(); ++index)
            ColourPanel(part, index);
    }
    ShowQuestion();
}

void TfrmMachineTest::ShowHelp()
{
    TfrmMachineTest_Msg::McMsgNotice(u"帮助"_s, TMcNavigator::ExamInstructions(), this);
}

void TfrmMachineTest::ShowCalculatorWindow()
{
    TfrmCalculator::ShowCalculator(this);
}

void TfrmMachineTest::ShowInstructions()
{
    if (m_nav.IsEmpty())
        return;
    TfrmMachineTest_Msg::McMsgNotice(TMcNavigator::DescriptionTitle, TMcNavigator::Description, this);
    // The first part's label is both the title of the notice and the key for its instructions.
    const QString first = m_paper.Parts.at(m_nav.FirstPart()).Label;
    TfrmMachineTest_Msg::McMsgNotice(first, TMcNavigator::Instruction(first), this);
}

// ---- Countdown and keys ------------------------------------------------

void TfrmMachineTest::Tick()
{
    // The labels refresh each second. The time-out is handled once: the timer stops and, unless in
    // review, a hand-in is queued.
    const int percent = m_countdown.Percent();
    pbTime->setValue(percent);
    lblTimeBFB->setText(QString::number(percent) + u'%');
    lblTime->setText(TMcCountdown::RemainingText(m_countdown.Remaining()));
    if (m_countdown.Remaining() > 0 || m_timedOut)
        return;
    m_timedOut = true;
    Timer1->stop();
    if (!m_nav.ReviewMode())
        Enqueue([this] { HandIn(); });
}

bool TfrmMachineTest::KeysAreOurs() const
{
    // Keys meant for a message box or the calculator are theirs.
    const QWidget *modal = QApplication::activeModalWidget();
    const QWidget *active = QApplication::activeWindow();
    // This is also false while the window is hidden, because the application-wide filter sees
    // every widget's keys.
    return isVisible() && (!modal || modal == this) && (!active || active == this);
}

bool TfrmMachineTest::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is passed on after the layout, so the panel still handles it itself.
    if (watched == m_panel1 && event->type() == QEvent::Resize) {
        LayoutPanel1();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return TfrmBaseModalForm::eventFilter(watched, event);
    if (!KeysAreOurs())
        return false;
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Arrow presses are swallowed so the page never acts on them. Actions fire on key release, and
    // auto-repeat releases are skipped, so a held key acts only once.
    if (event->type() == QEvent::KeyPress)
        return arrow;  // the page never scrolls or moves its selection by arrows
    // Combinations with Ctrl, Alt or Meta pass through untouched.
    if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool keypad = keyEvent->modifiers() & Qt::KeypadModifier;
    const bool repeat = keyEvent->isAutoRepeat();
    switch (key) {
    case Qt::Key_Left:
        if (!repeat)
            Enqueue([this] { MoveStep([this](int length) { return m_nav.Previous(length); }); });
        return true;
    case Qt::Key_Right:
        if (!repeat)
            Enqueue([this] { MoveStep([this](int length) { return m_nav.Next(length); }); });
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return false;
    case Qt::Key_2:
        // The keypad's 2 is left alone; only the main row's 2 opens the calculator.
        if (keypad)
            return false;
        // The calculator opens through the event loop but not as a step, so it can open even while
        // a step waits on the page.
        if (!repeat)
            QMetaObject::invokeMethod(
                this, [this] { ShowCalculatorWindow(); }, Qt::QueuedConnection);
        return true;
    case Qt::Key_3:
        if (!repeat)
            Enqueue([this] { ShowHelp(); });
        return true;
    case Qt::Key_4:
        if (!repeat)
            Enqueue([this] { HandIn(); });
        return true;
    default:
        break;
    }
    // Qt's letter key codes are consecutive, so Key_C - Key_A = 2 gives 'C'. Letters A to O choose
    // options.
    if (key >= Qt::Key_A && key <= Qt::Key_O) {
        const QChar letter(u'A' + (key - Qt::Key_A));
        if (!repeat)
            Enqueue([this, letter] { LetterStep(letter); });
        return true;
    }
    return false;
}

void TfrmMachineTest::showEvent(QShowEvent *event)
{
    TfrmBaseModalForm::showEvent(event);
    // The filter is installed once per showing and removed in hideEvent, so keys are not taken
    // while the window is hidden.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    // The right panel is laid out for its size at each showing.
    LayoutPanel1();
    if (!m_shownOnce) {
        m_shownOnce = true;
        // On the first showing only, the instructions are queued behind the first question's load,
        // which the constructor had already queued.
        Enqueue([this] { ShowInstructions(); });
    }
}

void TfrmMachineTest::hideEvent(QHideEvent *event)
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    TfrmBaseModalForm::hideEvent(event);
}

void TfrmMachineTest::keyPressEvent(QKeyEvent *event)
{
    // Neither Esc nor the dialogs' Ctrl+W ends the exam: only the window
    // manager's close (Alt+F4) does, through reject().
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        // The key is accepted, so it goes no further.
        event->accept();
        return;
    }
    TfrmBaseModalForm::keyPressEvent(event);
}
