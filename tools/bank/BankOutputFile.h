#pragma once

#include <QString>

// A bank file written under a temporary name beside its final place and moved
// there only by Commit, so a failure leaves no half-written bank behind and an
// existing file untouched. Without Commit the destructor removes the temporary
// file and its journal.
class BankOutputFile
{
public:
    explicit BankOutputFile(const QString &fileName);
    ~BankOutputFile();
    BankOutputFile(const BankOutputFile &) = delete;
    BankOutputFile &operator=(const BankOutputFile &) = delete;

    const QString &TemporaryName() const { return m_temporaryName; }
    // Replaces the final file with the temporary one; raises EInOutError.
    void Commit();

private:
    void RemoveTemporary() const;

    QString m_fileName;
    QString m_temporaryName;
    bool m_committed = false;
};
