#include "TIniWriter.h"

#include "core/util/FileUtils.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");

}  // namespace

void TIniWriter::BeginSection(const QString &name)
{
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
        else
            escaped += ch;
    }
    return escaped;
}

void TIniWriter::AddLine(const QString &line)
{
    m_text += line + LineEnd;
}
