#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <utility>
#include <vector>

// A map from text keys to values, kept sorted by key under case-insensitive
// text comparison; a key occurs at most once, whatever its letter case. Keys
// compare as texts, so "10" comes before "9": callers that key by ids rely on
// that order. Enumeration by index follows the key order.
//
// The map owns its values: V may be a plain value or a std::unique_ptr, and
// clearing or destroying the map releases them.
template <typename V>
class THash
{
public:
    struct Entry
    {
        QString key;
        V value;
    };

    // The value stored under the key, or nullptr.
    V *Lookup(QStringView key)
    {
        const auto it = Find(key);
        return it == m_entries.end() ? nullptr : &it->value;
    }
    const V *Lookup(QStringView key) const
    {
        const auto it = Find(key);
        return it == m_entries.end() ? nullptr : &it->value;
    }
    bool Contains(QStringView key) const { return Lookup(key) != nullptr; }

    // Replaces the value of an existing key (keeping the key's first spelling),
    // else adds key and value.
    V &Store(const QString &key, V value)
    {
        const auto it = LowerBound(key);
        if (it != m_entries.end() && Compare(it->key, key) == 0) {
            it->value = std::move(value);
            return it->value;
        }
        return m_entries.insert(it, Entry{key, std::move(value)})->value;
    }

    // The value under the key, added value-initialised when the key is new.
    V &FindOrAdd(const QString &key)
    {
        const auto it = LowerBound(key);
        if (it != m_entries.end() && Compare(it->key, key) == 0)
            return it->value;
        return m_entries.insert(it, Entry{key, V{}})->value;
    }

    // Releases every value.
    void FreeObjects() { m_entries.clear(); }

    qsizetype Count() const { return qsizetype(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const QString &KeyAt(qsizetype index) const { return m_entries.at(size_t(index)).key; }
    V &ValueAt(qsizetype index) { return m_entries.at(size_t(index)).value; }
    const V &ValueAt(qsizetype index) const { return m_entries.at(size_t(index)).value; }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    static int Compare(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive); }

private:
    using Entries = std::vector<Entry>;

    typename Entries::iterator LowerBound(QStringView key)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                [](const Entry &entry, QStringView k) { return Compare(entry.key, k) < 0; });
    }
    typename Entries::const_iterator LowerBound(QStringView key) const
    {
        return std::lower_bound(m_entries.cbegin(), m_entries.cend(), key,
                                [](const Entry &entry, QStringView k) { return Compare(entry.key, k) < 0; });
    }
    typename Entries::iterator Find(QStringView key)
    {
        const auto it = LowerBound(key);
        return it != m_entries.end() && Compare(it->key, key) == 0 ? it : m_entries.end();
    }
    typename Entries::const_iterator Find(QStringView key) const
    {
        const auto it = LowerBound(key);
        return it != m_entries.cend() && Compare(it->key, key) == 0 ? it : m_entries.cend();
    }

    Entries m_entries;
};
