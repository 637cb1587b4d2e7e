#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The queries an operation runs, recorded through the layer's Select observer,
// and replayed with the bare C API: the time of the SQL alone, to print beside
// the operation's time.
class BareReplay
{
public:
    // Runs the operation once and keeps the text of every SELECT it ran.
    static QStringList Record(const std::function<void()> &operation);

    BareReplay(const QString &bankFile, const QString &key);
    ~BareReplay();
    BareReplay(const BareReplay &) = delete;
    BareReplay &operator=(const BareReplay &) = delete;

    // Steps every statement to its end, reading every column.
    void Run(const QStringList &statements);

private:
    struct sqlite3 *m_db = nullptr;
};
