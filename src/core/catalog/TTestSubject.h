#pragma once

#include "core/catalog/CatalogRecords.h"
#include "core/db/TLanBs_Main.h"

class ICheckList;
template <typename V>
class THash;

// The subjects. Names by id come from a program-wide cache, dropped whenever
// any TTestSubject is destroyed.
class TTestSubject : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;
    ~TTestSubject() override;

    // Every subject in catalogue order, names as stored.
    TTestSubjectArr GetAllSubjects();
    // Replaces the list's items by one ticked item per subject.
    void FillSubjectList(ICheckList &list);
    // The trimmed name; empty for an unknown id.
    QString GetSubjectName(int sbjID);

private:
    using TSubjectCache = THash<TTestSubjectRec>;
    const TSubjectCache &SubjectCache();
};
