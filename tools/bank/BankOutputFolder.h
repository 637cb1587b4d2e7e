#pragma once

#include <QString>

// A source folder written under a temporary name beside its final place and
// moved there only by Commit, so a failed run (a full disk) leaves nothing that
// looks complete. The final folder must be empty or not exist. Without Commit
// the destructor removes the temporary folder.
class BankOutputFolder
{
public:
    // Raises EInOutError when the folder is not empty or cannot be made.
    explicit BankOutputFolder(const QString &folder);
    ~BankOutputFolder();
    BankOutputFolder(const BankOutputFolder &) = delete;
    BankOutputFolder &operator=(const BankOutputFolder &) = delete;

    const QString &TemporaryName() const { return m_temporaryName; }
    // Moves the temporary folder into place; raises EInOutError.
    void Commit();

private:
    QString m_folder;
    QString m_temporaryName;
    bool m_committed = false;
};
