#pragma once

#include <QList>
#include <QString>
#include <optional>

// A named control of a form: INPUT, BUTTON, SELECT or TEXTAREA.
struct THtmlControl
{
    QString Tag;   // lower-case
    QString Type;  // lower-case; INPUT defaults to "text", BUTTON to "submit"
    QString Name;
    QString Value;  // the value attribute, entities decoded
};

// The part of an HTML form that submitting it needs: where it goes and its
// named controls. Read with a small tag scanner, enough for the plain
// pages of a web form; attribute values have their character references decoded.
class THtmlForm
{
public:
    // The first form of the page holding a control named controlName (letter
    // case ignored), or nothing.
    static std::optional<THtmlForm> FindHolding(const QString &html, const QString &controlName);

    const QString &Action() const { return m_action; }  // as written; empty means the page itself
    // The first control of that name (letter case ignored), or nullptr.
    const THtmlControl *Control(const QString &name) const;

private:
    QString m_action;
    QList<THtmlControl> m_controls;
};
