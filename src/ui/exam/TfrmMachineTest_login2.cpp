#include "TfrmMachineTest_login2.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <iterator>
#include <utility>

#include "core/context/TGlobe.h"
#include "ui/exam/TExamScreen.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using ExamScreen::NewLabel;

namespace {

constexpr int DesignWidth = 1024;
constexpr int DesignHeight = 768;
constexpr int TextPx = 16;
// A longer value (a long admission number) is cut short with "…".
constexpr int ValueWidth[] = {150, 178};

// A key name in the instructions, printed in the highlight colour.
QString Key(const QString &name)
{
    return u"<span style=\"color:#FF6000\">%1</span>"_s.arg(name.toHtmlEscaped());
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
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(DesignWidth, DesignHeight);
    m_rememberedWidth = DesignWidth;
    m_imagePath = ExamScreen::ImagePath(u"frmMachineTest_login2"_s);
    QWidget *client = ClientArea();

    QLabel *title = NewLabel(client, u"Label1"_s, Globe().AppInfo.ExamName, 48, true);
    ExamScreen::CentreIn(title, DesignWidth, 40);

    QWidget *seat = ExamScreen::NewPanel(client, u"Panel2"_s, QRect(62, 140, 220, 330), m_imagePath, 4);
    ExamScreen::CentreIn(NewLabel(seat, u"Label2"_s, u"座位号"_s, 20, true), seat->width(), 30);
    ExamScreen::CentreIn(NewLabel(seat, u"Label3"_s, u"1"_s, 160, true), seat->width(), 80);

    QWidget *candidate = ExamScreen::NewPanel(client, u"Panel3"_s, QRect(302, 140, 660, 330), m_imagePath, 7);
    AddCandidate(candidate, admissionNumber);

    QWidget *instructions = ExamScreen::NewPanel(client, u"Panel1"_s, QRect(62, 490, 900, 210), m_imagePath, 1);
    AddInstructions(instructions);

    m_moving << title << instructions << seat << candidate;
    setFocusPolicy(Qt::StrongFocus);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

int TfrmMachineTest_login2::Ask(const QString &admissionNumber, QWidget *parent)
{
    TfrmMachineTest_login2 window(admissionNumber, parent);
    window.Run();
    return window.ResultCode();
}

void TfrmMachineTest_login2::AddInstructions(QWidget *panel)
{
    const QStringList lines = {
        u"一、所有按键均可使用鼠标操作"_s,
        u"二、考试过程中需要用到的按键"_s,
        u"1、按字母键"_s + Key(u"A-Z"_s) + u"选择相应答案，重新按相应键会删除原来选择的答案"_s,
        u"2、"_s + Key(u"→"_s) + u"进入下一题，"_s + Key(u"←"_s) + u"进入上一题，"_s + Key(u"2"_s) + u"调出计算器，"_s
            + Key(u"3"_s) + u"查看帮助，"_s + Key(u"4"_s) + u"交卷。"_s,
        u"3、答题过程中可以通过点击“帮助”按钮查看该操作说明，并可以查看各题型说明。"_s,
    };
    for (int i = 0; i < lines.size(); ++i) {
        QLabel *line = NewLabel(panel, u"lblKey%1"_s.arg(i + 1), lines[i], TextPx, i < 2);
        line->setTextFormat(Qt::RichText);
        line->adjustSize();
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
    constexpr int RowsInFirstColumn = 6;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const int column = i < RowsInFirstColumn ? 0 : 1;
        const int left = column == 0 ? 24 : 272;
        const int top = 22 + (column == 0 ? i : i - RowsInFirstColumn) * 34;
        NewLabel(panel, rows[i].name + u"Caption"_s, rows[i].caption, TextPx, false)->move(left, top);
        QLabel *value = NewLabel(panel, rows[i].name, rows[i].value, TextPx, true);
        const QString shown = value->fontMetrics().elidedText(rows[i].value, Qt::ElideRight, ValueWidth[column]);
        if (shown != rows[i].value) {
            value->setText(shown);
            value->setToolTip(rows[i].value);
            value->adjustSize();
        }
        value->move(left + 86, top);
    }
    ExamScreen::NewImage(panel, u"Image10"_s, m_imagePath)->move(540, 22);

    const QList<std::pair<QString, QString>> buttons = {
        {u"gkys1"_s, u"考试须知"_s}, {u"csdl1"_s, u"重新登录"_s}, {u"ksks1"_s, u"开始考试"_s}};
    const int codes[] = {Stay, BackToLogin, StartExam};
    int left = 90;
    for (int i = 0; i < buttons.size(); ++i) {
        TPictureButton *button = TPictureButton::FromFolder(buttons[i].first, buttons[i].second, m_imagePath, panel);
        button->move(left, 264);
        left += button->width() + 60;
        connect(button, &TPictureButton::clicked, this, [this, code = codes[i]] { Choose(code); });
    }
}

// Codes 2 and 3 close the window; code 1 leaves it open.
void TfrmMachineTest_login2::Choose(int code)
{
    m_resultCode = code;
    if (code == BackToLogin || code == StartExam)
        accept();
}

void TfrmMachineTest_login2::keyReleaseEvent(QKeyEvent *event)
{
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
    default:
        TfrmBaseModalForm::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

void TfrmMachineTest_login2::resizeEvent(QResizeEvent *event)
{
    TfrmBaseModalForm::resizeEvent(event);
    const QScreen *screen = this->screen();
    const ExamScreen::TShift shift =
        ExamScreen::HalfWidthShift(screen ? screen->geometry().width() : 0, m_rememberedWidth, width());
    if (!shift.apply)
        return;
    for (QWidget *control : std::as_const(m_moving))
        control->move(control->x() + shift.shift, control->y());
    m_rememberedWidth = width();
    update();
}

void TfrmMachineTest_login2::paintEvent(QPaintEvent *)
{
    ExamScreen::PaintGradient(*this, QColor(52, 168, 229), QColor(31, 131, 186));
}
