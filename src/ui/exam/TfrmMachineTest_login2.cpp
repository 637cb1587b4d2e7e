/*
 * Builds the full-screen candidate screen: a title, a seat panel, a candidate panel holding mock
 * data and three picture buttons, and a panel of key instructions. The constructor creates every
 * widget at a provisional place, and Arrange then sizes and positions them from the window's
 * current width and height; resizeEvent calls Arrange again. Buttons and the Right, Left and V
 * keys all go through Choose, which stores the result code. Ask runs the window and returns that
 * code, which stays ClosedWithoutChoice if nothing was chosen.
 */
#include "TfrmMachineTest_login2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/context/TGlobe.h"
#include "core/exam/TMcNavigator.h"
#include "ui/exam/TExamScreen.h"
#include "ui/exam/TfrmMachineTest_Msg.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using ExamScreen::NewLabel;

namespace {

// Text size passed to NewLabel for the candidate rows and the instruction lines.
constexpr int TextPx = 16;
// A longer value (a long admission number) is cut short with "…".
constexpr int ValueWidth[] = {150, 178};
// Upper bound of the seat panel's width; Arrange clamps it down, even to 0, when the window is
// narrow.
constexpr int SeatWidth = 220;  // where the screen is wide enough
// The candidate panel keeps this width in both arrangements; only the seat panel shrinks.
constexpr int CandidateWidth = 660;
constexpr int Margin = 8;  // at least this much of the background around the screen's parts
// Distance from a button's top to the candidate panel's bottom: Design puts buttons at 330 - 66 =
// 264, Compact at 300 - 66 = 234.
constexpr int ButtonsAboveBottom = 66;

// The design arrangement where it fits; on a smaller screen (800 x 600) the
// gaps tighten, the panels get lower and the seat panel gives up width.
struct TArrangement
{
    int gap;  // between the seat and candidate panels and above the instructions
    // Space between the bottom of the title and the top of the two panels.
    int titleGap;
    // Height shared by the seat and candidate panels.
    int panelHeight;
    int instructionsHeight;
    // Top of the seat caption inside the seat panel, handed to CentreIn.
    int seatCaptionTop;
    int seatNumberTop;
};
// With Design, the block is the title's height + 30 + 330 + 20 + 210, so the title's height + 590
// pixels tall.
constexpr TArrangement Design{20, 30, 330, 210, 30, 80};
// With Compact, the block is the title's height + 8 + 300 + 8 + 196, so the title's height + 512.
constexpr TArrangement Compact{8, 8, 300, 196, 20, 50};

// The key names of the instruction lines, printed in the highlight colour;
// the line numbers before "、" stay as they are.
QString HighlightKeys(const QString &line)
{
    // Matches either the literal text "A-Z" or one of the single characters →, ←, 2, 3 or 4.
    static const QRegularExpression keyName(u"(A-Z|[→←234])"_s);
    // When there is no "、", indexOf gives -1, bodyStart becomes 0 and the whole line is treated as
    // body.
    const qsizetype bodyStart = line.indexOf(u'、') + 1;
    // The text is escaped before the spans go in, so the inserted tags are the only markup in the
    // result.
    QString body = line.mid(bodyStart).toHtmlEscaped();
    // The \1 back-reference puts the matched key text back inside the coloured span.
    body.replace(keyName, u"<span style=\"color:#FF6000\">\\1</span>"_s);
    return line.left(bodyStart).toHtmlEscaped() + body;
}

}  // namespace

TfrmMachineTest_login2::TfrmMachineTest_login2(const QString &admissionNumber, QWidget *parent)
    : TfrmBaseModalForm(parent)
{
    setObjectName(u"frmMachineTest_login2"_s);
    setWindowTitle(u"人机对话"_s);
    // The screen has no use for the base's button bar; its panel takes the name.
    Panel1->hide();
    Panel1->setObjectName(u"pnlBaseButtons"_s);
    // Set before any panel is built, because NewPanel, AddCandidate's image and its buttons all
    // read m_imagePath.
    m_imagePath = ExamScreen::ImagePath(u"frmMachineTest_login2"_s);
    QWidget *client = ClientArea();

    m_title = NewLabel(client, u"Label1"_s, Globe().AppInfo.ExamName, 48, true);

    // The panels start at the origin with design sizes; Arrange gives them their real geometry.
    m_seat = ExamScreen::NewPanel(client, u"Panel2"_s, QRect(0, 0, SeatWidth, Design.panelHeight), m_imagePath, 4);
    m_seatCaption = NewLabel(m_seat, u"Label2"_s, u"座位号"_s, 20, true);
    m_seatNumber = NewLabel(m_seat, u"Label3"_s, u"1"_s, 160, true);

    m_candidate =
        ExamScreen::NewPanel(client, u"Panel3"_s, QRect(0, 0, CandidateWidth, Design.panelHeight), m_imagePath, 7);
    // AddCandidate places its buttons from Design.panelHeight; Arrange moves them again
    // afterwards.
    AddCandidate(m_candidate, admissionNumber);

    // Arrange later stretches this panel to the block's width and to the arrangement's
    // instructions height.
    m_instructions = ExamScreen::NewPanel(client, u"Panel1"_s, QRect(0, 0, 900, 210), m_imagePath, 1);
    AddInstructions(m_instructions);

    // Strong focus lets the window itself receive the key releases handled in keyReleaseEvent.
    setFocusPolicy(Qt::StrongFocus);
    ExamScreen::CoverScreen(*this);
    // Arrange reads width() and height(), so it runs only after CoverScreen.
    Arrange();
}

int TfrmMachineTest_login2::Ask(const QString &admissionNumber, QWidget *parent)
{
    // The window lives on the stack, so its code is read before it is destroyed.
    TfrmMachineTest_login2 window(admissionNumber, parent);
    window.Run();
    return window.ResultCode();
}

void TfrmMachineTest_login2::AddInstructions(QWidget *panel)
{
    const QStringList &lines = TMcNavigator::KeyInstructions;
    for (int i = 0; i < lines.size(); ++i) {
        QLabel *line = NewLabel(panel, u"lblKey%1"_s.arg(i + 1), HighlightKeys(lines[i]), TextPx, i < 2);
        // Rich text is needed so that HighlightKeys' spans are rendered and not shown as text.
        line->setTextFormat(Qt::RichText);
        line->adjustSize();
        // The lines are 36 pixels apart from y = 18; the fifth line, for example, sits at 18 + 4 *
        // 36 = 162.
        line->move(28, 18 + i * 36);
    }
}

void TfrmMachineTest_login2::AddCandidate(QWidget *panel, const QString &admissionNumber)
{
    // Mock data of the candidate; only the admission number is the user's.
    struct Row
    {
        QString caption;
        QString value;
        QString name;
    };
    const Row rows[] = {
        {u"姓    名："_s, u"测试考生"_s, u"lblXM"_s},
        {u"性    别："_s, u"男"_s, u"lblXB"_s},
        {u"准考证号："_s, admissionNumber, u"lblZKZH"_s},
        {u"报考专业："_s, u"测试专业"_s, u"lblBKZY"_s},
        {u"报考级别："_s, u"测试级别"_s, u"lblBKJB"_s},
        {u"证件类型："_s, u"身份证"_s, u"lblZJLX"_s},
        {u"证件编号："_s, u"110101199001011234"_s, u"lblZJBH"_s},
        {u"所在考场："_s, u"XX大学医学部"_s, u"lblSZKC"_s},
        {u"当前场次："_s, u"00"_s, u"lblDQCC"_s},
        {u"所在试室："_s, u"第一试室"_s, u"lblSZSS"_s},
        {u"所在单位："_s, u"测试单位"_s, u"lblSZDW"_s},
    };
    // Eleven rows: rows 0 to 5 go in the left column at x 24, rows 6 to 10 in the right column at
    // x 272; row 8 gets top = 22 + (8 - 6) * 34 = 90.
    constexpr int RowsInFirstColumn = 6;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const int column = i < RowsInFirstColumn ? 0 : 1;
        const int left = column == 0 ? 24 : 272;
        const int top = 22 + (column == 0 ? i : i - RowsInFirstColumn) * 34;
        NewLabel(panel, rows[i].name + u"Caption"_s, rows[i].caption, TextPx, false)->move(left, top);
        QLabel *value = NewLabel(panel, rows[i].name, rows[i].value, TextPx, true);
        // The value is cut to its column's width: the admission number, in row 2, gets 150 pixels.
        const QString shown = value->fontMetrics().elidedText(rows[i].value, Qt::ElideRight, ValueWidth[column]);
        // Only a shortened value changes: the label shows the cut text, the full value goes into
        // the tooltip, and the label shrinks to fit.
        if (shown != rows[i].value) {
            value->setText(shown);
            value->setToolTip(rows[i].value);
            value->adjustSize();
        }
        // Each value starts 86 pixels to the right of its caption.
        value->move(left + 86, top);
    }
    ExamScreen::NewImage(panel, u"Image10"_s, m_imagePath)->move(540, 22);

    const QList<std::pair<QString, QString>> buttons = {
        {u"gkys1"_s, u"考试须知"_s}, {u"csdl1"_s, u"重新登录"_s}, {u"ksks1"_s, u"开始考试"_s}};
    // The codes go with the buttons by index: 考试须知 gives Stay, 重新登录 BackToLogin, 开始考试 StartExam.
    const int codes[] = {Stay, BackToLogin, StartExam};
    int left = 90;
    for (int i = 0; i < buttons.size(); ++i) {
        TPictureButton *button = TPictureButton::FromFolder(buttons[i].first, buttons[i].second, m_imagePath, panel);
        button->move(left, Design.panelHeight - ButtonsAboveBottom);
        // The next button starts 60 pixels after the right edge of this one.
        left += button->width() + 60;
        // The code is captured by value, so each button keeps its own code after the loop ends.
        connect(button, &TPictureButton::clicked, this, [this, code = codes[i]] { Choose(code); });
        m_buttons << button;
    }
}

// Codes 2 and 3 close the window; code 1 leaves it open and shows the
// examination's instructions.
void TfrmMachineTest_login2::Choose(int code)
{
    // The code is stored even for Stay, so if the window is later closed without another choice,
    // ResultCode reports Stay.
    m_resultCode = code;
    if (code == Stay)
        TfrmMachineTest_Msg::McMsgNotice(u"考试须知"_s, TMcNavigator::ExamInstructions(), this);
    else
        accept();
}

void TfrmMachineTest_login2::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases are passed on, so holding a key down does not choose more than once.
    if (event->isAutoRepeat()) {
        TfrmBaseModalForm::keyReleaseEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
        Choose(StartExam);
        break;
    case Qt::Key_Left:
        Choose(BackToLogin);
        break;
    case Qt::Key_V:
        Choose(Stay);
        break;
    // Other keys go to the base class and are not accepted here.
    default:
        TfrmBaseModalForm::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

void TfrmMachineTest_login2::resizeEvent(QResizeEvent *event)
{
    // The base handles the resize first; Arrange then uses the new size, and update repaints the
    // gradient.
    TfrmBaseModalForm::resizeEvent(event);
    Arrange();
    update();
}

// The title above the seat and candidate panels side by side, the
// instructions below them, the whole centred in the window.
void TfrmMachineTest_login2::Arrange()
{
    const int titleHeight = m_title->height();
    const auto blockHeight = [titleHeight](const TArrangement &a) {
        return titleHeight + a.titleGap + a.panelHeight + a.gap + a.instructionsHeight;
    };
    // The design arrangement needs a width of at least 220 + 20 + 660 + 16 = 916 and a height of
    // at least the title's height + 590 + 16; an 800 x 600 window gets Compact.
    const bool fits =
        width() >= SeatWidth + Design.gap + CandidateWidth + 2 * Margin && height() >= blockHeight(Design) + 2 * Margin;
    const TArrangement &a = fits ? Design : Compact;
    // The seat panel takes whatever width is left, up to 220: at a width of 800 with Compact, 800
    // - 16 - 8 - 660 = 116; at 1024 the 328 left is clamped to 220.
    const int seatWidth = std::clamp(width() - 2 * Margin - a.gap - CandidateWidth, 0, SeatWidth);
    const int blockWidth = seatWidth + a.gap + CandidateWidth;
    // At a width of 800 the block is 116 + 8 + 660 = 784 wide, so left = (800 - 784) / 2 = 8.
    const int left = std::max(0, (width() - blockWidth) / 2);
    // The block never starts above Margin; if it is taller than the window, it runs off the bottom
    // edge.
    const int top = std::max(Margin, (height() - blockHeight(a)) / 2);

    // The title is centred on the whole window, not on the block.
    m_title->move((width() - m_title->width()) / 2, top);
    const int panelTop = top + titleHeight + a.titleGap;
    m_seat->setGeometry(left, panelTop, seatWidth, a.panelHeight);
    // The caption and the number are centred again on the seat panel's new width.
    ExamScreen::CentreIn(m_seatCaption, seatWidth, a.seatCaptionTop);
    ExamScreen::CentreIn(m_seatNumber, seatWidth, a.seatNumberTop);
    m_candidate->setGeometry(left + seatWidth + a.gap, panelTop, CandidateWidth, a.panelHeight);
    // The buttons keep their x positions; only their y positions follow the current panel height.
    for (TPictureButton *button : std::as_const(m_buttons))
        button->move(button->x(), a.panelHeight - ButtonsAboveBottom);
    m_instructions->setGeometry(left, panelTop + a.panelHeight + a.gap, blockWidth, a.instructionsHeight);
}

void TfrmMachineTest_login2::paintEvent(QPaintEvent *)
{
    // The whole window is painted with the gradient; the base's paintEvent is not called.
    ExamScreen::PaintGradient(*this, QColor(52, 168, 229), QColor(31, 131, 186));
}
