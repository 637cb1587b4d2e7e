#pragma once

#include <QSet>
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

    // A field reported as missing or unusable: the cross-checks leave it
    // alone, so one fault is not reported again as a second one.
    void MarkUnread(const BankPlace &field);
    bool IsUnread(const BankPlace &field) const;
    // A list ("sources", "styles", "materials") with an entry whose id is not
    // known: a reference that finds no entry may mean that one.
    void MarkIncomplete(const QString &list) { m_incompleteLists.insert(list); }
    bool IsIncomplete(const QString &list) const { return m_incompleteLists.contains(list); }

private:
    QStringList m_messages;
    QSet<QString> m_unreadFields;  // file + '\n' + JSON path
    QSet<QString> m_incompleteLists;
};
