/*
 * Builds the full-screen login screen on a 1024×768 design layout: the exam title, a top line of
 * fixed address labels, and three image panels for the seat, the admission-number entry and the
 * data status. Login runs the screen modally and, on acceptance, hands back the trimmed text of
 * the edit. On every resize, CentreTitle moves the title and the three panels by the same shift,
 * while the top line stays at the left edge. paintEvent fills the window with a blue gradient.
 */
#include "TfrmMachineTest_login.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "core/context/TGlobe.h"
#include "ui/exam/TExamScreen.h"

using namespace Qt::StringLiterals;
using ExamScreen::NewLabel;

namespace {

// Design measures; the title is centred and the rest keeps its place beside it.
constexpr int DesignWidth = 1024;
constexpr int DesignHeight = 768;
constexpr int TitleTop = 110;
constexpr int PanelTop = 230;
constexpr int PanelHeight = 260;
constexpr int MaxAdmissionNumber = 255;

}  // namespace

TfrmMachineTest_login::TfrmMachineTest_login(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setObjectName(u"frmMachineTest_login"_s);
    setWindowTitle(u"人机对话  登录"_s);
    // The screen has no use for the base's button bar; its panel takes the name.
    Panel1->hide();
    Panel1->setObjectName(u"pnlBaseButtons"_s);
    // Lifts any maximum size so the window can grow to cover the screen.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(DesignWidth, DesignHeight);
    const QString imagePath = ExamScreen::ImagePath(u"frmMachineTest_login"_s);
    QWidget *client = ClientArea();

    // The title is centred in the 1024 px design width, not the real width; CentreTitle corrects
    // this once the window is resized.
    Label1 = NewLabel(client, u"Label1"_s, Globe().AppInfo.ExamName, 48, true);
    ExamScreen::CentreIn(Label1, DesignWidth, TitleTop);

    // The top line: mock addresses of this machine, the server and the room.
    // It keeps to the left edge: moved with the title it would leave a
    // narrow screen.
    const QStringList topLine = {u"本机IP:"_s,     u"192.168.1.101"_s, u"服务器IP:"_s,
                                 u"192.168.1.1"_s, u"试室:"_s,         u"第一试室"_s};
    // Even entries are bold captions followed by a 6 px gap, and odd entries are values followed
    // by 28 px before the next caption. The labels are named Label10 to Label15.
    int left = 20;
    for (int i = 0; i < topLine.size(); ++i) {
        QLabel *label = NewLabel(client, u"Label%1"_s.arg(10 + i), topLine[i], 14, i % 2 == 0);
        label->move(left, 16);
        left += label->width() + (i % 2 == 0 ? 6 : 28);
    }

    // The panels start at x = 112, 352 and 692 with widths 220, 320 and 220 and 20 px gaps.
    // Together they span 112–912, which leaves 112 px on each side of 1024.
    QWidget *seat = ExamScreen::NewPanel(client, u"Panel2"_s, QRect(112, PanelTop, 220, PanelHeight), imagePath, 4);
    ExamScreen::CentreIn(NewLabel(seat, u"Label5"_s, u"座位号"_s, 20, true), seat->width(), 20);
    QLabel *seatNumber = NewLabel(seat, u"Label6"_s, u"1"_s, 160, true);
    // Its line box is taller than the figure: it ends at the panel's bottom
    // and reaches into the caption's.
    ExamScreen::CentreIn(seatNumber, seat->width(), PanelHeight - seatNumber->height());

    QWidget *login = ExamScreen::NewPanel(client, u"Panel1"_s, QRect(352, PanelTop, 320, PanelHeight), imagePath, 1);
    ExamScreen::CentreIn(NewLabel(login, u"Label3"_s, u"欢迎使用本系统"_s, 22, true), login->width(), 24);
    ExamScreen::CentreIn(NewLabel(login, u"Label4"_s, u"请输入准考证号以进入系统"_s, 14, false), login->width(), 70);
    NewLabel(login, u"Label2"_s, u"准考证号"_s, 16, true)->move(30, 122);
    // The edit is prefilled, and the later selectAll makes the first keystroke replace that text.
    Edit1 = new QLineEdit(u"1001"_s, login);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaxLength(MaxAdmissionNumber);
    QFont editFont = Edit1->font();
    editFont.setPixelSize(16);
    Edit1->setFont(editFont);
    Edit1->setGeometry(115, 116, 175, 30);
    BitBtn1 = new QPushButton(u"登 录"_s, login);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(110, 184, 100, 36);
    // Keeps the button from becoming the dialog's default, so Enter in the edit logs in through
    // returnPressed.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmMachineTest_login::LogIn);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmMachineTest_login::LogIn);

    QWidget *data = ExamScreen::NewPanel(client, u"Panel3"_s, QRect(692, PanelTop, 220, PanelHeight), imagePath, 7);
    ExamScreen::NewImage(data, u"Image10"_s, imagePath)->move(86, 24);
    ExamScreen::CentreIn(NewLabel(data, u"Label7"_s, u"数据完整"_s, 20, true), data->width(), 90);
    ExamScreen::CentreIn(NewLabel(data, u"Label8"_s, u"考生数据包数据完整"_s, 14, false), data->width(), 142);
    ExamScreen::CentreIn(NewLabel(data, u"Label9"_s, u"试卷数据包数据完整"_s, 14, false), data->width(), 172);
    // Only these three panels follow the title when it is re-centred; the top-line labels are not
    // in the list.
    m_besideTitle << seat << login << data;

    Edit1->setFocus();
    Edit1->selectAll();
    // Called after every child and m_besideTitle exist, so any resize it causes finds everything
    // CentreTitle moves.
    ExamScreen::CoverScreen(*this);
}

bool TfrmMachineTest_login::Login(QString &admissionNumber, QWidget *parent)
{
    // A stack window; its edit is read after Run returns but before the window is destroyed.
    TfrmMachineTest_login window(parent);
    if (window.Run() != QDialog::Accepted)
        return false;
    // admissionNumber is written only on acceptance and is left untouched on cancel.
    admissionNumber = window.AdmissionNumber();
    return true;
}

QString TfrmMachineTest_login::AdmissionNumber() const
{
    // Surrounding spaces are dropped, so an all-blank entry yields an empty string.
    return Edit1->text().trimmed();
}

void TfrmMachineTest_login::LogIn()
{
    // Accepts whatever has been typed; Login then reads the text.
    accept();
}

void TfrmMachineTest_login::CentreTitle()
{
    // A shift of zero means the title already sits where CentringShift wants it, so nothing moves.
    const int shift = ExamScreen::CentringShift(width(), Label1->width(), Label1->x());
    if (shift == 0)
        return;
    // Moving the panels by the same shift keeps them at the same offsets from the title.
    Label1->move(Label1->x() + shift, Label1->y());
    for (QWidget *control : std::as_const(m_besideTitle))
        control->move(control->x() + shift, control->y());
}

void TfrmMachineTest_login::resizeEvent(QResizeEvent *event)
{
    TfrmBaseModalForm::resizeEvent(event);
    CentreTitle();
    // Repaints so the gradient fills the new size.
    update();
}

void TfrmMachineTest_login::paintEvent(QPaintEvent *)
{
    ExamScreen::PaintGradient(*this, QColor(52, 168, 229), QColor(0, 87, 142));
}
