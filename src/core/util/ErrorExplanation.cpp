#include "ErrorExplanation.h"

namespace {

constexpr char DiskFull[] = "database or disk is full";

struct TExplanation
{
    const char *marker;  // a part of the engine's or the layer's text
    const char16_t *text;
};

// Checked in order: an open that fails says so before the engine's reason.
const TExplanation Explanations[] = {
    {"Failed to open database",
     u"题库文件已经损坏，或者不是本软件的题库文件，无法打开。请重新安装本软件；个人数据可以从数据备份中还原。"},
    {DiskFull,
     u"磁盘空间已满，刚才的操作没有完成，已保存的数据没有丢失。请释放一些磁盘空间后再做一次（例如重新评分）。"},
    {"readonly database",
     u"数据文件夹是只读的，不能保存。请检查本软件数据文件夹的写入权限，或者把本软件放到可以写入的文件夹中。"},
};

}  // namespace

QString ExplainError(const QString &technical)
{
    for (const TExplanation &explanation : Explanations)
        if (technical.contains(QLatin1String(explanation.marker), Qt::CaseInsensitive))
            return QString::fromUtf16(explanation.text);
    return {};
}

bool IsDiskFull(const QString &technical)
{
    return technical.contains(QLatin1String(DiskFull), Qt::CaseInsensitive);
}
