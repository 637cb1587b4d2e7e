#include "TTestTestInfo.h"

#include "core/context/TGlobe.h"
#include "core/db/TResultSet.h"
#include "core/paper/PageFormat.h"
#include "core/util/FileUtils.h"

TTestTestInfoArr TTestTestInfo::ListMaterials()
{
    const auto rs = OpenDataSet(QStringLiteral("SELECT InfoID,Title FROM TestInfo ORDER BY InfoID"));
    TTestTestInfoArr materials;
    materials.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next())
        materials.append({rs->Field(0).AsString(), rs->Field(1).AsString(), QString()});
    return materials;
}

QString TTestTestInfo::LoadMaterialPage(const QString &infoID)
{
    const auto rs = OpenDataSet(QStringLiteral("SELECT Title,Content FROM TestInfo WHERE InfoID=?"), {infoID});
    QString title;
    QString content;
    if (rs->RecordCount() > 0) {
        title = rs->Field(0).AsString();
        content = rs->Field(1).AsString();
    }

    // The content is the bank's own HTML and goes in as it is; the title is
    // text. One scan of the template keeps a placeholder's name in the title
    // or content as text.
    title = CaptionToHTML(title);
    return FillTemplate(LoadTextFile(Globe().MenuPath + QStringLiteral("Model/TestInfo.html")),
                        {{u"[LocalPath]", Globe().StylePath}, {u"[标题]", title}, {u"[内容]", content}},
                        Qt::CaseSensitive);
}
