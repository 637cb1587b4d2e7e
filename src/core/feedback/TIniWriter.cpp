/*
 * Builds INI text in memory and writes it to disk in one step. BeginSection and WriteValue only
 * append to m_text, so calls must come in file order: a section, then its values.
 */
#include "TIniWriter.h"

#include "core/util/FileUtils.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");

}  // namespace

void TIniWriter::BeginSection(const QString &name)
{
    // Gives the blank line before every section except the first.
    if (!m_text.isEmpty())
        m_text += LineEnd;
    AddLine(QLatin1Char('[') + name + QLatin1Char(']'));
}

void TIniWriter::WriteValue(const QString &key, const QString &value)
{
    AddLine(key + QLatin1Char('=') + EscapeValue(value));
}

void TIniWriter::SaveToFile(const QString &fileName) const
{
    SaveTextFile(m_text, fileName);
}

// Escaping happens first, but the quoting and "@" tests look at the original value. So "a,b"
// becomes "\"a,b\"", "@x" becomes "@@x", and "@x,y" becomes "@\"@x,y\"".
QString TIniWriter::EscapeValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar ch : value) {
        if (ch == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (ch == u'\r')
            escaped += QStringLiteral("\\r");
        else if (ch == u'\n')
            escaped += QStringLiteral("\\n");
        else if (ch == u'"')
            escaped += QStringLiteral("\\\"");
        else
            escaped += ch;
    }
    // Unquoted, a reader would split the text at a comma, end it at a
    // semicolon and trim it; a leading "@" would name a type.
    const bool quoted = value.contains(u',') || value.contains(u';')
                        || (!value.isEmpty() && (value.front() <= u' ' || value.back() <= u' '));
    if (quoted)
        escaped = QLatin1Char('"') + escaped + QLatin1Char('"');
    if (value.startsWith(u'@'))
        escaped.prepend(u'@');
    return escaped;
}

void TIniWriter::AddLine(const QString &line)
{
    m_text += line + LineEnd;
}
