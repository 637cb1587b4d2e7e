#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/util/Errors.h"
#include "core/util/Messages.h"

// Records every message and answers questions from a queue (No when empty).
// Installs itself for its lifetime.
class RecordingMessageSink : public MessageSink
{
public:
    RecordingMessageSink();
    ~RecordingMessageSink() override;

    void info(const QString &text) override;
    bool yesNo(const QString &text) override;

    QStringList messages;     // every text shown, in order
    QList<bool> nextAnswers;  // answers for the coming questions

private:
    MessageSink *m_previous;
};

namespace TestSupport {

QString SourceDir();  // the project's source tree
QString DistDir();    // the built runtime folder
// Copies the runtime folder's Data/ and Menu/ into targetDir (which must exist);
// returns targetDir with a trailing "/".
QString CopyRuntimeFolder(const QString &targetDir);
// Every row of the query on the keyed bank, its columns joined by "|".
QStringList Rows(const QString &dbFile, const QString &sql);
// Recursive copy of a folder; returns false on the first failure.
bool CopyFolder(const QString &from, const QString &to);
// A fresh random raw SQLCipher key "x'<64 hex digits>'".
QString NewRawKey();
// Writes a database (keyed when key is not empty) whose schema says
// "CREATE TABLE zz AS SELECT 1 AS a": SQLite 3.15 crashed as soon as it read it.
void WriteCraftedSchemaFile(const QString &file, const QString &key = QString());
// The queries that read the user's data as a restore brings it back, table
// by table (LastCptID stays the bank's own, so it is not among them).
const QStringList &UserDataQueries();

// The message of the TError (a QuizoraError) the call raises, or
// "<no exception>"; other exceptions go on.
template <typename TError = QuizoraError>
QString ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const TError &error) {
        return error.message();
    }
    return QStringLiteral("<no exception>");
}

}  // namespace TestSupport
