#pragma once

#include <QString>

// A file under construction: a unique name beside its target, reserved at
// once (which also shows that the folder can be written), removed with any
// journal SQLite left beside it unless it was renamed to the target.
class TPartialFile
{
public:
    explicit TPartialFile(const QString &target);
    ~TPartialFile();
    TPartialFile(const TPartialFile &) = delete;
    TPartialFile &operator=(const TPartialFile &) = delete;

    bool Reserved() const { return !m_name.isEmpty(); }
    const QString &Name() const { return m_name; }

    // Never replaces an existing target.
    bool RenameTo(const QString &target);

private:
    QString m_name;
};
