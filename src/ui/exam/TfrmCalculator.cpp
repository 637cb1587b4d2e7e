/*
 * A window around TCalculator. Buttons and the keyboard both become key characters passed to
 * Press, which forwards them to the calculator and copies its display text into a read-only field.
 * The one open window is held in a function-local QPointer. The window is deleted on close, and Qt
 * then clears the pointer, so the next ShowCalculator makes a new window.
 */
#include "TfrmCalculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QPointer<TfrmCalculator> &OpenCalculator()
{
    // A QPointer is used so that Current() returns nullptr once the closed window has been
    // deleted.
    static QPointer<TfrmCalculator> calculator;
    return calculator;
}

}  // namespace

TfrmCalculator::TfrmCalculator(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmCalculator"_s);
    setWindowTitle(u"计算器"_s);
    // Closing frees the window, after which the QPointer reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(4);
    edtDisplay = new QLineEdit(m_calculator.Display(), this);
    edtDisplay->setObjectName(u"edtDisplay"_s);
    edtDisplay->setReadOnly(true);
    // The display and the buttons never take focus, so every key reaches this window's
    // keyPressEvent and Enter cannot click a focused button.
    edtDisplay->setFocusPolicy(Qt::NoFocus);
    edtDisplay->setAlignment(Qt::AlignRight);
    QFont displayFont = edtDisplay->font();
    displayFont.setPixelSize(20);
    edtDisplay->setFont(displayFont);
    grid->addWidget(edtDisplay, 0, 0, 1, 4);

    // Caption and key of each button, row by row.
    struct Key
    {
        QString caption;
        QChar key;
    };
    const Key keys[5][4] = {
        {{u"C"_s, u'C'}, {u"←"_s, u'B'}, {u"÷"_s, u'/'}, {u"×"_s, u'*'}},
        {{u"7"_s, u'7'}, {u"8"_s, u'8'}, {u"9"_s, u'9'}, {u"−"_s, u'-'}},
        {{u"4"_s, u'4'}, {u"5"_s, u'5'}, {u"6"_s, u'6'}, {u"+"_s, u'+'}},
        {{u"1"_s, u'1'}, {u"2"_s, u'2'}, {u"3"_s, u'3'}, {u"="_s, u'='}},
        {{u"0"_s, u'0'}, {}, {u"."_s, u'.'}, {}},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            const Key &key = keys[row][column];
            // The empty cells of the last row are left for the wide zero and the tall equals,
            // which span into them.
            if (key.caption.isEmpty())
                continue;
            auto *button = new QPushButton(key.caption, this);
            // Names come out as btnKey7, or btnKeyB for back space.
            button->setObjectName(u"btnKey%1"_s.arg(key.key));
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedSize(44, 34);
            // The key is copied into the lambda, so each button presses its own key.
            connect(button, &QPushButton::clicked, this, [this, k = key.key] { Press(k); });
            const bool tallEquals = key.key == u'=';
            const bool wideZero = key.key == u'0';
            // The row is shifted by one because row 0 holds the display. '=' spans two rows and
            // '0' spans two columns.
            grid->addWidget(button, row + 1, column, tallEquals ? 2 : 1, wideZero ? 2 : 1);
            // The fixed sizes fill the spanned cells: 34 + 4 spacing + 34 = 72 high, and 44 + 4 +
            // 44 = 92 wide.
            if (tallEquals)
                button->setFixedSize(44, 72);
            if (wideZero)
                button->setFixedSize(92, 34);
        }
    }
    // The window is fixed at the size its layout asks for.
    setFixedSize(sizeHint());
}

void TfrmCalculator::ShowCalculator(QWidget *parent)
{
    QPointer<TfrmCalculator> &calculator = OpenCalculator();
    // A second call reuses the open window; parent only matters for the first one.
    if (!calculator)
        calculator = new TfrmCalculator(parent);
    calculator->show();
    calculator->raise();
    calculator->activateWindow();
}

TfrmCalculator *TfrmCalculator::Current()
{
    return OpenCalculator().data();
}

QString TfrmCalculator::Display() const
{
    return m_calculator.Display();
}

void TfrmCalculator::Press(QChar key)
{
    m_calculator.Press(key);
    edtDisplay->setText(m_calculator.Display());
}

// The keyboard works the keys the buttons show; "x" multiplies too, Delete
// clears and Esc closes the window.
void TfrmCalculator::keyPressEvent(QKeyEvent *event)
{
    // Keys with text are matched against this string. Enter, Return, Backspace, Escape and Delete
    // are matched by key code instead.
    static const QString typed = u"0123456789.+-*/="_s;
    QChar key;
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        key = u'=';
        break;
    case Qt::Key_Backspace:
        key = u'B';
        break;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Delete:
        key = u'C';
        break;
    default:
        // Only single-character text is examined, so keys with no text fall through to the base
        // handler.
        if (const QString text = event->text(); text.size() == 1) {
            if (typed.contains(text.at(0)))
                key = text.at(0);
            else if (text.at(0) == u'x' || text.at(0) == u'X')
                key = u'*';
        }
        break;
    }
    // Keys the calculator does not take go on to QWidget's handler.
    if (key.isNull()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Press(key);
}
