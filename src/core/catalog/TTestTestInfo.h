#pragma once

#include <QList>
#include <QString>

#include "core/db/TLanBs_Main.h"

// One syllabus or study material. InfoID encodes the tree place: three
// characters per level.
struct TTestTestInfoRec
{
    QString InfoID;
    QString Title;
    QString Content;
};
using TTestTestInfoArr = QList<TTestTestInfoRec>;

// The syllabus and study materials of the TestInfo table.
class TTestTestInfo : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    // InfoID and Title of every material in InfoID order; Content stays empty.
    TTestTestInfoArr ListMaterials();
    // The material filled into Menu/Model/TestInfo.html. An unknown id gives
    // the template with an empty title and content.
    QString LoadMaterialPage(const QString &infoID);
};
