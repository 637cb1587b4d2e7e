/*
 * Stores the review settings as a single row in table ReviewSetting. Save clamps the values,
 * creates the table if needed and replaces the row in one transaction. Load reads the row back
 * clamped, or gives the defaults when the table or the row is missing.
 */
#include "TReviewSettings.h"

#include <algorithm>

#include "core/db/TLanBs_Main.h"
#include "core/db/TResultSet.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CreateTable = u"CREATE TABLE IF NOT EXISTS [ReviewSetting] ([Retention] REAL NOT NULL,"
                            "[DailySize] INTEGER NOT NULL)"_s;

}  // namespace

TReviewSettings TReviewSettings::Bounded() const
{
    TReviewSettings bounded;
    // Values outside the range are clamped to its edge: a retention of 0.5 becomes 0.70, and a
    // daily size of 500 becomes 100.
    bounded.Retention = std::clamp(Retention, MinRetention, MaxRetention);
    bounded.DailySize = std::clamp(DailySize, MinDailySize, MaxDailySize);
    return bounded;
}

TReviewSettings TReviewSettings::Load()
{
    TLanBs_Main bank;
    TReviewSettings settings;
    // Nothing is created on reading, so a read-only bank shows the defaults.
    if (bank.Scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='ReviewSetting'"_s).toInt() == 0)
        return settings;
    const auto rows = bank.OpenDataSet(u"SELECT [Retention],[DailySize] FROM [ReviewSetting]"_s);
    // A table with no row also gives the defaults; only the first row is read.
    if (rows->RecordCount() == 0)
        return settings;
    settings.Retention = rows->Field(0).AsFloat();
    settings.DailySize = int(rows->Field(1).AsInteger());
    return settings.Bounded();
}

void TReviewSettings::Save() const
{
    const TReviewSettings bounded = Bounded();
    TLanBs_Main bank;
    bank.InTransaction([&] {
        bank.ExecSQL(CreateTable);
        // Deleting before inserting keeps exactly one row, so Load's first row is always the
        // latest one saved.
        bank.ExecSQL(u"DELETE FROM [ReviewSetting]"_s);
        bank.ExecSQL(u"INSERT INTO [ReviewSetting] ([Retention],[DailySize]) VALUES (?,?)"_s,
                     {bounded.Retention, bounded.DailySize});
    });
}
