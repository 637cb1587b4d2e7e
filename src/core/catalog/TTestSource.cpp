/*
 * Lists each question source's id and name, ordered by Sortid then SrcID, through CatalogRows.
 */
#include "TTestSource.h"

#include "core/catalog/CatalogRows.h"
#include "core/db/TResultSet.h"

TTestSourceArr TTestSource::GetAllSources()
{
    const auto rs =
        OpenDataSet(QStringLiteral("SELECT [SrcID],[Source] FROM [Source] ORDER BY [Sortid] ASC, [SrcID] ASC"));
    return CatalogRows::ReadSources(*rs);
}
