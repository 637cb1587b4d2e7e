#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Window pictures on screens of any pixel density. The pictures tool writes
// each picture also as NAME@2x.EXT at twice its size; a screen with more than
// one device pixel per layout pixel gets that one. QPixmap and QImageReader
// do not look for it themselves (only QIcon does), so every loader of the
// pictures folder goes through here.
class TPictureFile
{
public:
    // The picture of the file for a screen of the ratio; 0 stands for the
    // application's (the highest of its screens). A 2x picture carries
    // devicePixelRatio 2, so its deviceIndependentSize() is the 1x size and
    // layouts measure it as the 1x one. Null when the file cannot be read.
    static QPixmap Load(const QString &filePath, qreal devicePixelRatio = 0);
    // Adds the picture to the icon in both sizes, so the icon serves screens
    // of either ratio (QIcon::addFile finds the 2x file by the same name).
    static void AddToIcon(QIcon &icon, const QString &filePath, QIcon::Mode mode = QIcon::Normal);
    // The 2x file of a picture: "@2x" before the suffix.
    static QString TwiceFileName(const QString &filePath);
};
