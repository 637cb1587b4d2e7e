/*
 * Loads a picture and prefers its "@2x" file when the screen ratio is above 1, marking that file
 * as ratio 2. If the 2x file is missing or cannot be read, the file is loaded as given.
 */
#include "TPictureFile.h"

#include <QFileInfo>
#include <QGuiApplication>

QPixmap TPictureFile::Load(const QString &filePath, qreal devicePixelRatio)
{
    // An explicit ratio above 0 wins; otherwise the application's ratio is used, or 1.0 when there
    // is no QGuiApplication.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap picture;
    // Fractional ratios (1.25, 1.5) also take the 2x picture: scaling it down
    // stays sharper than blowing the 1x one up.
    if (ratio > 1) {
        const QString twice = TwiceFileName(filePath);
        if (QFileInfo::exists(twice) && picture.load(twice)) {
            picture.setDevicePixelRatio(2);
            return picture;
        }
    }
    picture.load(filePath);
    return picture;
}

void TPictureFile::AddToIcon(QIcon &icon, const QString &filePath, QIcon::Mode mode)
{
    icon.addFile(filePath, QSize(), mode);
}

QString TPictureFile::TwiceFileName(const QString &filePath)
{
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = filePath.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        dot = filePath.size();
    return QString(filePath).insert(dot, QStringLiteral("@2x"));
}
