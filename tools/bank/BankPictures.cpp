/*
 * Collects the picture names a bank's texts use, finds the runtime picture folder next to a bank
 * file, and copies named pictures between folders. While copying, it sets aside names that are
 * missing or that lead out of either folder.
 */
#include "BankPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "BankPaths.h"
#include "BankRecords.h"
#include "BankRules.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"

namespace BankPictures {

QStringList NamesUsed(const BankContent &content)
{
    // The set removes names used by several texts, and sorting makes the list's order independent
    // of hashing.
    QSet<QString> names;
    for (const BankChapter &chapter : content.chapters)
        for (const BankQuestion &question : chapter.questions)
            for (const QString &text : BankRules::TextsOf(question))
                for (const QString &name : BankRules::PictureNames(text))
                    names.insert(name);
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

QString RuntimeFolderOf(const QString &bankFile)
{
    const QDir dataDir = QFileInfo(bankFile).absoluteDir();
    // Only a bank at ".../Data/x" whose parent has a ".../Menu" folder qualifies. The result is
    // ".../Menu/TestImages", which need not exist yet.
    if (dataDir.dirName() != u"Data")
        return {};
    const QString menuDir = QDir::cleanPath(dataDir.filePath(QStringLiteral("../Menu")));
    return QFileInfo(menuDir).isDir() ? menuDir + QStringLiteral("/TestImages") : QString();
}

CopyOutcome Copy(const QStringList &names, const QString &fromDir, const QString &toDir)
{
    CopyOutcome outcome;
    // The target folder is created only when there is something to copy.
    if (!names.isEmpty() && !QDir().mkpath(toDir))
        throw EInOutError(QStringLiteral("%1: cannot create the folder").arg(toDir));
    for (const QString &name : names) {
        const QString from = QDir(fromDir).filePath(name);
        const QString to = QDir(toDir).filePath(name);
        // A target that escapes toDir, or a source that leaves fromDir by name or by link, goes to
        // outside. An empty fromDir skips the source check, and the next test then lists every
        // name as missing.
        if (!IsInsideFolder(to, toDir) || (!fromDir.isEmpty() && BankPaths::LeadsOutside(from, fromDir))) {
            outcome.outside.append(name);
            continue;
        }
        if (fromDir.isEmpty() || !QFileInfo(from).isFile()) {
            outcome.missing.append(name);
            continue;
        }
        // When source and target are the same file, the remove below would delete the only copy,
        // so the name is skipped.
        if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
            continue;
        // QFile::copy does not overwrite an existing file, so any file of that name is removed
        // first.
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw EInOutError(QStringLiteral("%1: cannot copy the picture to %2").arg(from, to));
    }
    return outcome;
}

}  // namespace BankPictures
