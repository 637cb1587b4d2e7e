/*
 * Reads subjects from the Subject table in three forms: lists in Sortid then SbjID order, a ticked
 * check list, and names by id. The names come from a program-wide hash that SubjectCache fills
 * once and any destructor drops.
 */
#include "TTestSubject.h"

#include <memory>

#include "core/catalog/CatalogRows.h"
#include "core/catalog/ICheckList.h"
#include "core/db/TResultSet.h"
#include "core/util/THash.h"

namespace {

std::unique_ptr<THash<TTestSubjectRec>> g_subjectCache;

}  // namespace

TTestSubject::~TTestSubject()
{
    g_subjectCache.reset();
}

TTestSubjectArr TTestSubject::GetAllSubjects()
{
    const auto rs =
        OpenDataSet(QStringLiteral("SELECT [SbjID],[Subject] FROM [Subject] ORDER BY [Sortid] ASC, [SbjID] ASC"));
    return CatalogRows::ReadSubjects(*rs);
}

void TTestSubject::FillSubjectList(ICheckList &list)
{
    // Cleared first so that a second fill does not repeat every subject.
    list.clear();
    for (const TTestSubjectRec &subject : GetAllSubjects())
        list.addItem(subject.Subject, true);
}

const TTestSubject::TSubjectCache &TTestSubject::SubjectCache()
{
    if (g_subjectCache)
        return *g_subjectCache;

    auto cache = std::make_unique<TSubjectCache>();
    const auto rs = OpenDataSet(
        QStringLiteral("SELECT [SbjID],[Subject],[SortID] FROM [Subject] ORDER BY [SortID] ASC, [SbjID] ASC"));
    for (; !rs->Eof(); rs->Next()) {
        // Fields are read by position in the SELECT's order SbjID, Subject, SortID; reordering the
        // columns changes what each field receives.
        TTestSubjectRec subject{int(rs->Field(0).AsInteger()), rs->Field(1).AsString().trimmed(),
                                int(rs->Field(2).AsInteger())};
        // Keyed by the trimmed id text, the form GetSubjectName looks up with QString::number.
        cache->Store(rs->Field(0).AsString().trimmed(), std::move(subject));
    }
    g_subjectCache = std::move(cache);
    return *g_subjectCache;
}

QString TTestSubject::GetSubjectName(int sbjID)
{
    const TTestSubjectRec *subject = SubjectCache().Lookup(QString::number(sbjID));
    return subject ? subject->Subject : QString();
}
