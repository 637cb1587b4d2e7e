/*
 * Judges whether a path leaves a folder by its name first, then by the canonical paths of both.
 */
#include "BankPaths.h"

#include <QFileInfo>

#include "core/util/FileUtils.h"

bool BankPaths::LeadsOutside(const QString &path, const QString &folder)
{
    if (!IsInsideFolder(path, folder))
        return true;
    const QString realPath = QFileInfo(path).canonicalFilePath();
    // If the path does not resolve, the name check has already decided. If the folder does not
    // resolve, the path counts as outside.
    if (realPath.isEmpty())
        return false;
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    return realFolder.isEmpty() || !IsInsideFolder(realPath, realFolder);
}
