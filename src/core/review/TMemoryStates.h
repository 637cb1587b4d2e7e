#pragma once

#include <QList>

#include "core/db/TLanBs_Main.h"
#include "core/review/TFsrsModel.h"
#include "core/review/TMemoryFold.h"

// The memory state of every answered question, kept in table MemoryState.
// It is derived from the reply log alone: computed again whenever the reply
// log has changed behind its back (a restore, an older build), so backups
// keep it by keeping the replies. Replies left empty are not reviews.
class TMemoryStates : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    // Recomputes the table when it is missing or does not match the reply log.
    void EnsureCurrent();
    // Recomputes every question from the whole reply log.
    void RecomputeAll();
    // Recomputes the questions of an attempt just saved.
    void Update(const QList<int> &allTestIDs);
    // Every stored state, by question id.
    QList<TMemoryRec> All();
    // The replies to the questions (the whole log when the list is empty) as
    // review events sorted for TMemoryFold; replies left empty are none.
    std::vector<TReviewEvent> ReadEvents(const QList<int> &allTestIDs);

    static const TFsrsModel &Model();

private:
    void CreateTables();
    QString ReplyLogStamp();
    void Store(const QList<TMemoryRec> &memories, const QString &stamp);
};
