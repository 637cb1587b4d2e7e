/*
 * Gathers fault messages prefixed by their place, remembers already-reported fields so
 * cross-checks can skip them, and throws all messages together as one BankError.
 */
#include "BankIssues.h"

#include "BankError.h"
#include "BankRecords.h"

void BankIssues::Add(const BankPlace &place, const QString &message)
{
    m_messages.append(place.Text() + QStringLiteral(": ") + message);
}

void BankIssues::MarkUnread(const BankPlace &field)
{
    // The file and the JSON path are joined by a newline, so the same path in two files gives two
    // distinct keys.
    m_unreadFields.insert(field.file + u'\n' + field.path);
}

bool BankIssues::IsUnread(const BankPlace &field) const
{
    return m_unreadFields.contains(field.file + u'\n' + field.path);
}

void BankIssues::ThrowIfAny() const
{
    if (m_messages.isEmpty())
        return;
    // With 250 messages, the first 100 are listed, followed by "... and 150 more".
    constexpr qsizetype shown = 100;
    QStringList lines = m_messages.mid(0, shown);
    if (m_messages.size() > shown)
        lines.append(QStringLiteral("... and %1 more").arg(m_messages.size() - shown));
    throw BankError(lines.join(u'\n'));
}
