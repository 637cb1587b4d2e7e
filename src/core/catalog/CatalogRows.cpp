/*
 * Turns result sets whose field 0 is an id and field 1 a name into catalogue lists, walking each
 * set from its first row to its end.
 */
#include "CatalogRows.h"

#include "core/db/TResultSet.h"

namespace CatalogRows {

TTestSourceArr ReadSources(TResultSet &rs)
{
    TTestSourceArr sources;
    sources.reserve(rs.RecordCount());
    for (rs.First(); !rs.Eof(); rs.Next())
        sources.append({int(rs.Field(0).AsInteger()), rs.Field(1).AsString()});
    return sources;
}

TTestSubjectArr ReadSubjects(TResultSet &rs, Names names)
{
    TTestSubjectArr subjects;
    subjects.reserve(rs.RecordCount());
    for (rs.First(); !rs.Eof(); rs.Next()) {
        const QString name = rs.Field(1).AsString();
        // SortID stays 0 here; names are trimmed only when the caller asks for Names::Trimmed.
        subjects.append({int(rs.Field(0).AsInteger()), names == Names::Trimmed ? name.trimmed() : name, 0});
    }
    return subjects;
}

}  // namespace CatalogRows
