/*
 * Turns bracketed image references ending in .gif] or .jpg] into HTML img tags that point into the
 * configured test-image folder. It finds one reference at a time and replaces it, repeating until
 * none is found.
 */
#include "TTestImages.h"

#include "core/context/TGlobe.h"
#include "core/util/TextUtils.h"

namespace {

// How far before its suffix a reference's "[" may lie.
constexpr qsizetype MaxTokenReach = 100;

}  // namespace

QString TTestImages::FindImageToken(const QString &text, const QString &suffix)
{
    const qsizetype suffixAt = text.indexOf(suffix, 0, Qt::CaseInsensitive);
    if (suffixAt < 0)
        return QString();
    const qsizetype stop = std::max<qsizetype>(0, suffixAt - MaxTokenReach);
    // Walks back from the suffix, at most 100 characters, and takes the nearest "[". In "see
    // [a.gif]" the suffix is at 6 and the "[" at 4, giving "[a.gif]".
    for (qsizetype open = suffixAt - 1; open >= stop; --open) {
        if (text.at(open) == u'[')
            return text.mid(open, suffixAt + suffix.size() - open);
    }
    return QString();
}

void TTestImages::ReplaceImageTokens(QString &text)
{
    static const QString gifSuffix = QStringLiteral(".gif]");
    static const QString jpgSuffix = QStringLiteral(".jpg]");
    const QString imagesPath = Globe().TestImagesPath;
    for (;;) {
        QString token = FindImageToken(text, gifSuffix);
        if (token.isEmpty())
            token = FindImageToken(text, jpgSuffix);
        if (token.isEmpty())
            return;
        const QString fileName = token.mid(1, token.size() - 2);
        text.replace(token, FormatText(QStringLiteral("<img src='%s%s'/>"), {imagesPath, fileName}),
                     Qt::CaseInsensitive);
    }
}
