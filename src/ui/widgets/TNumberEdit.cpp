#include "TNumberEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

TNumberEdit::TNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    // Numbers are typed on the keyboard; an input method would bypass the key rule.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TNumberEdit::SetLeaveRule(std::function<bool(const QString &text)> refused, const QString &resetText,
                               const QString &hint)
{
    m_refused = std::move(refused);
    m_resetText = resetText;
    m_hint = hint;
}

bool TNumberEdit::IsNumberKeyText(const QString &text)
{
    for (const QChar c : text) {
        const bool typesNothing = !c.isPrint();  // backspace, delete and shortcuts among them
        if (!typesNothing && c != QLatin1Char('.') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    return true;
}

void TNumberEdit::keyPressEvent(QKeyEvent *event)
{
    // Shortcuts (select all, paste) type nothing themselves; what a paste
    // brings is checked on leaving and on confirmation.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!shortcut && !IsNumberKeyText(event->text())) {
        event->accept();
        emit hintRequested(QStringLiteral("只能输入数字"), this);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window (a message, a menu) taking the focus does not leave the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!m_refused || !m_refused(text())) {
        emit leftAccepted();
        return;
    }
    setText(m_resetText);
    setFocus(Qt::OtherFocusReason);
    if (!m_hint.isEmpty())
        emit hintRequested(m_hint, this);
}
