/*
 * Shows one parentless tool-tip label under a control and hides it after ShowMilliseconds on a
 * single-shot timer. Each new text restarts the timer. The balloon is sized by wrapping the text
 * at the screen width.
 */
#include "THintControl.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

THintControl::THintControl(QObject *parent)
    : QObject(parent), m_window(std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint))
{
    m_window->setObjectName(QStringLiteral("HintWindow"));
    m_window->setPalette(QToolTip::palette());
    m_window->setFont(QToolTip::font());
    m_window->setAutoFillBackground(true);
    m_window->setFrameShape(QFrame::Box);
    m_window->setLineWidth(1);
    m_window->setMargin(2);
    m_window->setWordWrap(true);
    m_window->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_timer.setSingleShot(true);
    m_timer.setInterval(ShowMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &THintControl::HideHint);
}

THintControl::~THintControl() = default;

void THintControl::ShowHint(const QString &text, QWidget *control)
{
    if (text.isEmpty()) {
        HideHint();
        return;
    }
    // The same text still showing is left alone, and its timer is not restarted.
    if (m_window->isVisible() && m_window->text() == text)
        return;

    // With no control, the balloon goes to the screen origin on the primary screen.
    const QPoint corner = control ? control->mapToGlobal(QPoint(0, control->height())) : QPoint();
    const QScreen *screen = control ? control->screen() : QGuiApplication::primaryScreen();
    // If no screen is found, the wrap width falls back to 1024.
    const int screenWidth = screen ? screen->geometry().width() : 1024;

    // The label's own frame and margins, then the text wrapped at the screen width.
    const int extra = 2 * (m_window->frameWidth() + m_window->margin());
    // The rectangle is very tall so that only the width limits the wrapping.
    const QRect textRect = m_window->fontMetrics().boundingRect(QRect(0, 0, qMax(1, screenWidth - extra), 1 << 20),
                                                                Qt::TextWordWrap | Qt::AlignLeft, text);
    m_window->setText(text);
    // One pixel of slack is added, and the width is capped at the screen width.
    const int width = qMin(textRect.width() + extra + 1, screenWidth);
    const int height = m_window->heightForWidth(width);
    // If heightForWidth gives no answer, the measured text height plus frame and margins is used.
    m_window->resize(width, height > 0 ? height : textRect.height() + extra);
    m_window->move(corner);
    m_window->show();
    m_timer.start();
}

void THintControl::HideHint()
{
    m_timer.stop();
    m_window->hide();
}
