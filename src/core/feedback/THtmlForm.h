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
// named controls. The page is parsed by the HTML5 rules (gumbo), so comments,
// scripts and unclosed or mis-nested tags read as a browser reads them;
// attribute values have their character references decoded.
class THtmlForm
{
public:
    // The first form of the page holding a control named controlName (letter
    // case ignored), or nothing. A control belongs to the form it sits in, or
    // that its form attribute names, or that the parser kept open for it (a
    // form between table rows). Pages with so much markup for their size that
    // parsing would take long hold nothing.
    static std::optional<THtmlForm> FindHolding(const QString &html, const QString &controlName);

    const QString &Action() const { return m_action; }  // as written; empty means the page itself
    // The first control of that name (letter case ignored), or nullptr.
    const THtmlControl *Control(const QString &name) const;

private:
    QString m_action;
    QList<THtmlControl> m_controls;
};
