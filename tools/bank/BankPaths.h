#pragma once

#include <QString>

namespace BankPaths {

// Whether the file at path lies outside folder, by its name or, once every
// symbolic link on the way is followed, by where it really is. A link that
// stays inside the folder is fine; a file that does not exist is judged by
// its name alone, since reading it fails anyway.
bool LeadsOutside(const QString &path, const QString &folder);

}  // namespace BankPaths
