/*
 * Builds a fixed-size, frameless message box with an icon, a bold title, read-only text and one or
 * two buttons, then runs it modally through the two static helpers. The constructor places every
 * child at fixed pixel positions worked out from the box constants. keyPressEvent turns bare Y and
 * N into the buttons' answers. paintEvent draws the gradient and a one-pixel border, and showEvent
 * centres the box over its owner's window. McMsgConfirm returns true only when the dialog ends in
 * accept.
 */
#include "TfrmMachineTest_Msg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/exam/TExamScreen.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int BoxWidth = 501;
constexpr int BoxHeight = 306;
constexpr int TextPx = 16;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 32;
constexpr int ButtonGap = 40;
// 306 - 32 - 18 = 256, which leaves an 18 px margin under the buttons.
constexpr int ButtonTop = BoxHeight - ButtonHeight - 18;

// Starts from the widget's own font, so only the size and the weight change; the title and the
// text share it.
QFont BoldFont(const QWidget &widget)
{
    QFont font = widget.font();
    font.setPixelSize(TextPx);
    font.setBold(true);
    return font;
}

}  // namespace

TfrmMachineTest_Msg::TfrmMachineTest_Msg(const QString &title, const QString &text, bool withCancel, QWidget *parent)
    : TfrmBaseModalForm(parent)
{
    setObjectName(u"frmMachineTest_Msg"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(title);
    // The box draws its own buttons; the base bar would not fit its look.
    Panel1->hide();
    // The size is fixed, so the hard-coded geometries below always fit the box.
    setFixedSize(BoxWidth, BoxHeight);
    QWidget *client = ClientArea();

    Image1 = new QLabel(client);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->setGeometry(20, 18, 32, 32);

    lblTitle = new QLabel(title, client);
    lblTitle->setObjectName(u"lblTitle"_s);
    lblTitle->setFont(BoldFont(*this));
    lblTitle->setGeometry(62, 18, BoxWidth - 62 - 20, 32);

    mmoMSG = new QPlainTextEdit(client);
    mmoMSG->setObjectName(u"mmoMSG"_s);
    mmoMSG->setFont(BoldFont(*this));
    mmoMSG->setReadOnly(true);
    mmoMSG->setFrameShape(QFrame::NoFrame);
    mmoMSG->setFocusPolicy(Qt::NoFocus);
    mmoMSG->setPlainText(ShownText(text));
    // With a transparent viewport and sheet, the gradient painted by paintEvent shows through the
    // text area.
    mmoMSG->viewport()->setAutoFillBackground(false);
    mmoMSG->setStyleSheet(u"QPlainTextEdit { background: transparent; }"_s);
    // The area is 461 px wide and 256 - 62 - 12 = 182 px tall, so the text ends 12 px above the
    // buttons.
    mmoMSG->setGeometry(20, 62, BoxWidth - 40, ButtonTop - 62 - 12);

    BitBtn1 = new QPushButton(u"确定(&Y)"_s, client);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(u"取消(&N)"_s, client);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setVisible(withCancel);
    if (withCancel) {
        // With two buttons, left = (501 - 200 - 40) / 2 = 130. Y spans 130–230 and N spans
        // 270–370.
        const int left = (BoxWidth - 2 * ButtonWidth - ButtonGap) / 2;
        BitBtn1->setGeometry(left, ButtonTop, ButtonWidth, ButtonHeight);
        BitBtn2->setGeometry(left + ButtonWidth + ButtonGap, ButtonTop, ButtonWidth, ButtonHeight);
    } else {
        // A lone Y button sits at (501 - 100) / 2 = 200, using integer division.
        BitBtn1->setGeometry((BoxWidth - ButtonWidth) / 2, ButtonTop, ButtonWidth, ButtonHeight);
    }
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    BitBtn1->setFocus();
}

void TfrmMachineTest_Msg::McMsgNotice(const QString &title, const QString &text, QWidget *parent)
{
    TfrmMachineTest_Msg(title, text, false, parent).Run();
}

bool TfrmMachineTest_Msg::McMsgConfirm(const QString &title, const QString &text, QWidget *parent)
{
    // Esc, N, the cancel button and any other close give Rejected, so the result is false.
    return TfrmMachineTest_Msg(title, text, true, parent).Run() == QDialog::Accepted;
}

QString TfrmMachineTest_Msg::ShownText(const QString &text)
{
    QString shown = text;
    // The "\r\n" pairs are replaced first, so each pair becomes one break and not two.
    shown.replace(u"\r\n"_s, u"\n"_s);
    shown.replace(u'\r', u'\n');
    return shown;
}

// Y answers like "确定(&Y)" and N like "取消(&N)", without Alt, as on the
// exam's keyboard; Enter and Esc work as in every dialog.
void TfrmMachineTest_Msg::keyPressEvent(QKeyEvent *event)
{
    // Shift is accepted so that capital Y and N also work. Ctrl and Alt combinations fall through
    // to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier) {
        if (event->key() == Qt::Key_Y) {
            BitBtn1->click();
            return;
        }
        if (event->key() == Qt::Key_N) {
            // A notice box hides its cancel button, so N closes it with reject instead of clicking
            // the button.
            if (BitBtn2->isHidden())
                reject();
            else
                BitBtn2->click();
            return;
        }
    }
    // Enter, Esc and every other key get the base dialog's handling.
    TfrmBaseModalForm::keyPressEvent(event);
}

void TfrmMachineTest_Msg::paintEvent(QPaintEvent *)
{
    ExamScreen::PaintGradient(*this, Qt::white, QColor(192, 192, 192));
    QPainter painter(this);
    painter.setPen(Qt::black);
    // The rect is shrunk by one pixel so the border's right and bottom edges stay inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmMachineTest_Msg::showEvent(QShowEvent *event)
{
    TfrmBaseModalForm::showEvent(event);
    if (const QWidget *owner = parentWidget()) {
        const QWidget *window = owner->window();
        // Runs after the base showEvent and centres the box over the owner's top-level window in
        // global coordinates. With no parent, the placement is left unchanged.
        move(window->mapToGlobal(window->rect().center()) - rect().center());
    }
}
