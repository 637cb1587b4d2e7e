#pragma once

#include <QImage>
#include <QLatin1String>

#include "PictureTable.h"

enum class IconUse { None, Optional, Required, Tree };

// What a kind of picture needs from its row, and how it is drawn.
struct PictureKind
{
    QLatin1String name;
    int colours;    // entries expected in the colours column
    bool stateful;  // writes NAME1.JPG (normal), NAME2.JPG (hovered), NAME3.JPG (pressed)
    IconUse icon;
    bool caption;  // the caption column must be filled
    // scale 1 draws the picture at its size, 2 at twice its size for 2x screens.
    QImage (*paint)(const PictureRow &row, int state, int scale);
};

const PictureKind *FindKind(const QString &name);

inline const QString CaptionFamily = QStringLiteral("Noto Sans CJK SC");
