#pragma once

#include <QLineEdit>
#include <functional>

// A number field typed on the keyboard: characters other than the digits and
// "." are dropped with the hint "只能输入数字"; when the field is left, a
// refused text is replaced and the field takes the focus back. The owner
// decides which texts are refused and what replaces them.
class TNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget *parent = nullptr);

    // refused: whether a text is refused on leaving; resetText replaces it;
    // hint, when not empty, is shown under the field.
    void SetLeaveRule(std::function<bool(const QString &text)> refused, const QString &resetText,
                      const QString &hint = {});

    // Text a key may type: digits and "."; keys that type nothing (moves,
    // backspace, Enter, shortcuts) pass as well.
    static bool IsNumberKeyText(const QString &text);

signals:
    void hintRequested(const QString &text, QWidget *control);
    // The field was left holding a text the rule accepts.
    void leftAccepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::function<bool(const QString &text)> m_refused;
    QString m_resetText;
    QString m_hint;
};
