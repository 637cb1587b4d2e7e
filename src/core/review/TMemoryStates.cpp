/*
 * Keeps the MemoryState table, a cache of each question's folded memory record, in step with the
 * reply log. A stamp of the History and ReplyLog tables is stored with the states. EnsureCurrent
 * recomputes everything when the stamp is missing or differs, while Update refolds only the
 * questions it is given. Events pair each non-empty reply with its attempt's date, and a reply
 * with a positive score counts as right.
 */
#include "TMemoryStates.h"

#include <QHash>
#include <optional>

#include "core/db/TResultSet.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/review/TReplyLogGeneration.h"
#include "core/util/DateUtils.h"
#include "core/util/Errors.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An attempt whose date cannot be read is no review: one bad stored value
// must not stop every later save.
std::optional<int> DayNumber(const QString &stored)
{
    // The date is read with Qt::UTC, and only its date part becomes a Julian day number.
    try {
        return int(StrToDateYMD(stored, Qt::UTC).date().toJulianDay());
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

}  // namespace

const TFsrsModel &TMemoryStates::Model()
{
    // Built once, on first use, with the default weights, and shared by every caller.
    static const TFsrsModel model;
    return model;
}

void TMemoryStates::CreateTables()
{
    // The columns mirror TMemoryRec field by field; RightDays holds RightDaysSinceWrong.
    ExecSQL(CreateDerivedTable()
            + u"[MemoryState] ([AllTestID] INTEGER NOT NULL PRIMARY KEY,"
              "[Stability] FLOAT NOT NULL,[Difficulty] FLOAT NOT NULL,[LastReviewDay] INTEGER NOT NULL,"
              "[Reviews] INTEGER NOT NULL,[WrongReplies] INTEGER NOT NULL,[LastRight] INTEGER NOT NULL,"
              "[RightDays] INTEGER NOT NULL)"_s);
    // A single-row table: Store deletes the old stamp before inserting the new one.
    ExecSQL(CreateDerivedTable() + u"[MemoryStateStamp] ([ReplyLog] TEXT NOT NULL)"_s);
}

// The attempts' count and the largest ids, which a save by another build
// changes, and the count of restores, since a restore may bring back as many
// attempts with the same ids. (Counting the reply log itself would read a
// million index entries.)
QString TMemoryStates::ReplyLogStamp()
{
    const auto rs = OpenDataSet(u"SELECT COUNT(*),IFNULL(MAX([HistoryID]),0),"
                                "(SELECT IFNULL(MAX([ReplyLogID]),0) FROM [ReplyLog]) FROM [History]"_s);
    // Four parts joined by '/': attempt count, largest attempt id, largest reply id and restore
    // count.
    return rs->Field(0).AsString() + u'/' + rs->Field(1).AsString() + u'/' + rs->Field(2).AsString() + u'/'
           + QString::number(ReplyLogGeneration::Current(Database()));
}

void TMemoryStates::EnsureCurrent()
{
    // A read-only bank keeps them in temporary tables of the connection.
    const bool exists = Scalar(u"SELECT COUNT(*) FROM (SELECT [name] FROM sqlite_master UNION ALL "
                               "SELECT [name] FROM sqlite_temp_master) WHERE [name]='MemoryStateStamp'"_s)
                            .toInt()
                        > 0;
    // Any change in the stamp refolds the whole log; a matching stamp keeps the stored states.
    if (!exists || Scalar(u"SELECT [ReplyLog] FROM [MemoryStateStamp]"_s).toString() != ReplyLogStamp())
        RecomputeAll();
}

std::vector<TReviewEvent> TMemoryStates::ReadEvents(const QList<int> &allTestIDs)
{
    std::vector<TReviewEvent> events;
    // An empty list means the whole log, not no questions.
    if (allTestIDs.isEmpty()) {
        // The whole log: the attempts' days once, then the replies in one
        // pass without a join.
        QHash<qint64, int> days;
        TSQLiteStatement history(Database().Handle(), u"SELECT [HistoryID],[ReplyDate] FROM [History]"_s);
        while (history.Step()) {
            // Attempts with an unreadable date stay out of the map, so their replies are skipped
            // below.
            if (const std::optional<int> day = DayNumber(history.ColumnText(1)))
                days.insert(history.ColumnInt(0), *day);
        }
        TSQLiteStatement replies(Database().Handle(),
                                 u"SELECT [AllTestID],[HistoryID],[UserScore]>0 FROM [ReplyLog] WHERE [Reply]<>''"_s);
        while (replies.Step()) {
            const auto day = days.constFind(replies.ColumnInt(1));
            // Replies whose attempt is not in the map are dropped.
            if (day != days.cend())
                events.push_back({int(replies.ColumnInt(0)), *day, day.key(), replies.ColumnInt(2) != 0});
        }
    } else {
        // In SQLite a CROSS JOIN keeps the left table as the outer loop, so the filtered ReplyLog
        // rows drive the lookup of each History row.
        TSQLiteStatement replies(Database().Handle(),
                                 u"SELECT R.[AllTestID],R.[HistoryID],H.[ReplyDate],R.[UserScore]>0 FROM [ReplyLog] R "
                                 "CROSS JOIN [History] H ON H.[HistoryID]=R.[HistoryID] WHERE R.[AllTestID] IN ("_s
                                     + JoinIds(allTestIDs) + u") AND R.[Reply]<>''"_s);
        while (replies.Step()) {
            if (const std::optional<int> day = DayNumber(replies.ColumnText(2)))
                events.push_back({int(replies.ColumnInt(0)), *day, replies.ColumnInt(1), replies.ColumnInt(3) != 0});
        }
    }
    // Neither query returns rows in the question, day and attempt order that Fold needs.
    TMemoryFold::Sort(events);
    return events;
}

void TMemoryStates::RecomputeAll()
{
    const QString stamp = ReplyLogStamp();
    const QList<TMemoryRec> memories = TMemoryFold(Model()).Fold(ReadEvents({}));
    // Table creation, the clearing and the refill run inside one InTransaction call.
    InTransaction([&] {
        CreateTables();
        // Cleared first, so questions no longer in the log do not keep their old rows.
        ExecSQL(u"DELETE FROM [MemoryState]"_s);
        Store(memories, stamp);
    });
}

void TMemoryStates::Update(const QList<int> &allTestIDs)
{
    // ReadEvents would read the whole log for an empty list, so an empty list returns here
    // instead.
    if (allTestIDs.isEmpty())
        return;
    InTransaction([&] {
        CreateTables();
        // Each listed question is refolded from all of its replies, not from its stored state.
        // Questions with no reply left produce no record, and their stored row is not touched.
        const QList<TMemoryRec> memories = TMemoryFold(Model()).Fold(ReadEvents(allTestIDs));
        // Refreshing the stamp keeps the next EnsureCurrent from recomputing everything for these
        // replies.
        Store(memories, ReplyLogStamp());
    });
}

void TMemoryStates::Store(const QList<TMemoryRec> &memories, const QString &stamp)
{
    // INSERT OR REPLACE overwrites a question's existing row, keyed by AllTestID.
    TSQLiteStatement insert(
        Database().Handle(),
        u"INSERT OR REPLACE INTO [MemoryState] ([AllTestID],[Stability],[Difficulty],"
        "[LastReviewDay],[Reviews],[WrongReplies],[LastRight],[RightDays]) VALUES (?,?,?,?,?,?,?,?)"_s);
    for (const TMemoryRec &memory : memories) {
        insert.BindAll({memory.AllTestID, memory.State.Stability, memory.State.Difficulty, memory.LastReviewDay,
                        memory.Reviews, memory.WrongReplies, int(memory.LastRight), memory.RightDaysSinceWrong});
        insert.Execute();
    }
    ExecSQL(u"DELETE FROM [MemoryStateStamp]"_s);
    ExecSQL(u"INSERT INTO [MemoryStateStamp] ([ReplyLog]) VALUES (?)"_s, {stamp});
}

QList<TMemoryRec> TMemoryStates::All()
{
    QList<TMemoryRec> memories;
    TSQLiteStatement rows(Database().Handle(),
                          u"SELECT [AllTestID],[Stability],[Difficulty],[LastReviewDay],[Reviews],[WrongReplies],"
                          "[LastRight],[RightDays] FROM [MemoryState] ORDER BY [AllTestID]"_s);
    while (rows.Step()) {
        TMemoryRec memory;
        memory.AllTestID = int(rows.ColumnInt(0));
        memory.State = {rows.Column(1).toDouble(), rows.Column(2).toDouble()};
        memory.LastReviewDay = int(rows.ColumnInt(3));
        memory.Reviews = int(rows.ColumnInt(4));
        memory.WrongReplies = int(rows.ColumnInt(5));
        memory.LastRight = rows.ColumnInt(6) != 0;
        memory.RightDaysSinceWrong = int(rows.ColumnInt(7));
        memories.append(memory);
    }
    return memories;
}
