#include "FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <unistd.h>

#include "core/util/Errors.h"

namespace {

// Below this much free space beside the file, a failed write is taken for a full disk.
constexpr qint64 FullDiskMargin = 64 * 1024;

// template: %1 the file name, %2 the system's reason.
[[noreturn]] void ThrowFileError(const QString &messageTemplate, const QFileDevice &file)
{
    throw EInOutError(messageTemplate.arg(file.fileName(), file.errorString()));
}

// The system's reason for a failed write is often "Unknown error" when the
// disk is full; the free space says it plainly.
[[noreturn]] void ThrowWriteError(const QString &fileName, const QFileDevice &file, qint64 size)
{
    const QStorageInfo volume(QFileInfo(fileName).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() < size + FullDiskMargin)
        throw EInOutError(
            QStringLiteral("磁盘空间不足，文件“%1”没有保存，原来的文件没有改动。请释放一些磁盘空间后再试。")
                .arg(fileName));
    ThrowFileError(QStringLiteral("写入文件“%1”失败：%2"), file);
}

}  // namespace

void SaveTextFile(const QString &text, const QString &fileName)
{
    SaveFileBytes(text.toUtf8(), fileName);
}

void SaveFileBytes(const QByteArray &bytes, const QString &fileName)
{
    // Written beside the target and renamed into place: a failed write leaves
    // the old file whole. Unbuffered, since a failure of the buffer's last
    // flush would not stop the rename.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ThrowFileError(QStringLiteral("无法打开文件“%1”写入：%2"), file);
    if (file.write(bytes) != bytes.size() || !file.commit())
        ThrowWriteError(fileName, file, bytes.size());
}

bool IsInsideFolder(const QString &path, const QString &folder)
{
    QString base = QDir::cleanPath(QDir(folder).absolutePath());
    if (!base.endsWith(u'/'))
        base += u'/';
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(base);
}

QString LoadTextFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        ThrowFileError(QStringLiteral("无法打开文件“%1”读取：%2"), file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        ThrowFileError(QStringLiteral("读取文件“%1”失败：%2"), file);

    // The decoder drops a leading byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);

    // Lines end at CR LF, LF or a lone CR; each comes back with CR LF.
    QString result;
    result.reserve(text.size() + text.size() / 16 + 2);
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || ch == u'\n') {
            result.append(QStringView(text).mid(start, i - start));
            result.append(QStringLiteral("\r\n"));
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n) {
        result.append(QStringView(text).mid(start));
        result.append(QStringLiteral("\r\n"));
    }
    return result;
}

bool SyncFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

bool CopyFileDurably(const QString &source, const QString &target)
{
    QFile in(source);
    if (QFile::exists(target) || !in.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile out(target + QStringLiteral(".XXXXXX"));
    if (!out.open())
        return false;
    constexpr qint64 BlockSize = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray block = in.read(BlockSize);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(block) != block.size())
            return false;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return false;
    out.setPermissions(in.permissions());
    // rename() of QTemporaryFile refuses to replace an existing target.
    if (!out.rename(target))
        return false;
    out.setAutoRemove(false);
    return true;
}
