#pragma once

#include <QStringList>

struct BankPlace;

// Collects the faults found in a source folder, so one run reports all of them
// instead of the first only.
class BankIssues
{
public:
    void Add(const BankPlace &place, const QString &message);
    bool IsEmpty() const { return m_messages.isEmpty(); }
    const QStringList &Messages() const { return m_messages; }
    // Raises BankError listing every fault (the first hundred) when there are any.
    void ThrowIfAny() const;

private:
    QStringList m_messages;
};
