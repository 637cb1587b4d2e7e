#include "THtmlForm.h"

#include <QHash>

namespace {

struct TTag
{
    QString Name;  // lower-case
    bool Closing = false;
    QHash<QString, QString> Attributes;  // names lower-case, values decoded
};

QString DecodeCharacterReferences(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))},
    };
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype semicolon = text.at(i) == u'&' ? text.indexOf(u';', i + 1) : -1;
        if (semicolon > i + 1 && semicolon - i <= 10) {
            const QString name = text.mid(i + 1, semicolon - i - 1);
            QString replacement;
            if (name.startsWith(u'#')) {
                bool ok = false;
                const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
                const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
                if (ok && code > 0 && code <= 0x10FFFF) {
                    const char32_t character = code;
                    replacement = QString::fromUcs4(&character, 1);
                }
            } else {
                replacement = named.value(name.toLower());
            }
            if (!replacement.isEmpty()) {
                result += replacement;
                i = semicolon + 1;
                continue;
            }
        }
        result += text.at(i);
        ++i;
    }
    return result;
}

bool IsNameChar(QChar ch)
{
    return !ch.isSpace() && ch != u'>' && ch != u'/' && ch != u'=';
}

class TTagScanner
{
public:
    explicit TTagScanner(const QString &html) : m_html(html) {}

    // The next tag, or nothing at the end of the page. Comments are skipped,
    // and so is the content of SCRIPT and STYLE.
    std::optional<TTag> Next()
    {
        for (;;) {
            m_pos = m_html.indexOf(u'<', m_pos);
            if (m_pos < 0)
                return std::nullopt;
            if (QStringView(m_html).mid(m_pos).startsWith(u"<!--")) {
                SkipPast(QStringLiteral("-->"));
                continue;
            }
            std::optional<TTag> tag = ReadTag();
            if (!tag)
                continue;
            if (!tag->Closing && (tag->Name == u"script" || tag->Name == u"style"))
                SkipBefore(QStringLiteral("</") + tag->Name);
            return tag;
        }
    }

private:
    // At "<": a tag when a letter (or "/" and a letter) follows, else nothing
    // and the scan moves on by one character.
    std::optional<TTag> ReadTag()
    {
        qsizetype i = m_pos + 1;
        TTag tag;
        if (i < m_html.size() && m_html.at(i) == u'/') {
            tag.Closing = true;
            ++i;
        }
        const qsizetype nameStart = i;
        while (i < m_html.size() && m_html.at(i).isLetterOrNumber())
            ++i;
        if (i == nameStart || !m_html.at(nameStart).isLetter()) {
            ++m_pos;
            return std::nullopt;
        }
        tag.Name = m_html.mid(nameStart, i - nameStart).toLower();
        m_pos = i;
        ReadAttributes(tag);
        return tag;
    }

    void ReadAttributes(TTag &tag)
    {
        const qsizetype n = m_html.size();
        for (;;) {
            while (m_pos < n && (m_html.at(m_pos).isSpace() || m_html.at(m_pos) == u'/'))
                ++m_pos;
            if (m_pos >= n)
                return;
            if (m_html.at(m_pos) == u'>') {
                ++m_pos;
                return;
            }
            const qsizetype nameStart = m_pos;
            while (m_pos < n && IsNameChar(m_html.at(m_pos)))
                ++m_pos;
            const QString name = m_html.mid(nameStart, m_pos - nameStart).toLower();
            SkipSpaces();
            QString value;
            if (m_pos < n && m_html.at(m_pos) == u'=') {
                ++m_pos;
                SkipSpaces();
                value = ReadValue();
            } else if (name.isEmpty()) {
                ++m_pos;  // a stray "=" without a name
                continue;
            }
            if (!name.isEmpty() && !tag.Attributes.contains(name))
                tag.Attributes.insert(name, DecodeCharacterReferences(value));
        }
    }

    QString ReadValue()
    {
        const qsizetype n = m_html.size();
        if (m_pos < n && (m_html.at(m_pos) == u'"' || m_html.at(m_pos) == u'\'')) {
            const QChar quote = m_html.at(m_pos);
            const qsizetype end = m_html.indexOf(quote, m_pos + 1);
            const qsizetype stop = end < 0 ? n : end;
            const QString value = m_html.mid(m_pos + 1, stop - m_pos - 1);
            m_pos = end < 0 ? n : end + 1;
            return value;
        }
        const qsizetype start = m_pos;
        while (m_pos < n && !m_html.at(m_pos).isSpace() && m_html.at(m_pos) != u'>')
            ++m_pos;
        return m_html.mid(start, m_pos - start);
    }

    void SkipSpaces()
    {
        while (m_pos < m_html.size() && m_html.at(m_pos).isSpace())
            ++m_pos;
    }

    void SkipPast(const QString &text)
    {
        const qsizetype at = m_html.indexOf(text, m_pos);
        m_pos = at < 0 ? m_html.size() : at + text.size();
    }

    void SkipBefore(const QString &text)
    {
        const qsizetype at = m_html.indexOf(text, m_pos, Qt::CaseInsensitive);
        m_pos = at < 0 ? m_html.size() : at;
    }

    const QString &m_html;
    qsizetype m_pos = 0;
};

std::optional<THtmlControl> ControlOf(const TTag &tag)
{
    static const QHash<QString, QString> defaultTypes = {
        {QStringLiteral("input"), QStringLiteral("text")},
        {QStringLiteral("button"), QStringLiteral("submit")},
        {QStringLiteral("select"), QString()},
        {QStringLiteral("textarea"), QString()},
    };
    if (tag.Closing || !defaultTypes.contains(tag.Name) || !tag.Attributes.contains(QStringLiteral("name")))
        return std::nullopt;
    THtmlControl control;
    control.Tag = tag.Name;
    control.Type = tag.Attributes.value(QStringLiteral("type"), defaultTypes.value(tag.Name)).toLower();
    control.Name = tag.Attributes.value(QStringLiteral("name"));
    control.Value = tag.Attributes.value(QStringLiteral("value"));
    return control;
}

}  // namespace

std::optional<THtmlForm> THtmlForm::FindHolding(const QString &html, const QString &controlName)
{
    TTagScanner scanner(html);
    // A form ends at its closing tag, at the next form (forms do not nest) or
    // at the end of the page; the first one that held the control is the answer.
    // The form being read is a plain value with a flag, not an optional reset
    // and refilled in the loop: GCC's optimiser then took its list for
    // uninitialised (-Wmaybe-uninitialized inside QList).
    THtmlForm form;
    bool inForm = false;
    const auto holdsControl = [&form, &inForm, &controlName]() {
        return inForm && form.Control(controlName) != nullptr;
    };
    while (const std::optional<TTag> tag = scanner.Next()) {
        if (tag->Name == u"form") {
            if (holdsControl())
                return form;
            inForm = !tag->Closing;
            form = THtmlForm();
            if (inForm)
                form.m_action = tag->Attributes.value(QStringLiteral("action")).trimmed();
        } else if (inForm) {
            if (std::optional<THtmlControl> control = ControlOf(*tag))
                form.m_controls.append(*control);
        }
    }
    if (holdsControl())
        return form;
    return std::nullopt;
}

const THtmlControl *THtmlForm::Control(const QString &name) const
{
    for (const THtmlControl &control : m_controls)
        if (control.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &control;
    return nullptr;
}
