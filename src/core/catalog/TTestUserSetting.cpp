#include "TTestUserSetting.h"

#include "core/catalog/TTestStyle.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TResultSet.h"
#include "core/util/TextUtils.h"

namespace {

constexpr int NoChapter = -1;

// The first field of the first row as an integer; NoChapter when there is none.
int FirstIdOrNone(const TResultSet &rs)
{
    if (rs.RecordCount() == 0)
        return NoChapter;
    const TField field = rs.Field(0);
    return field.IsEmpty() ? NoChapter : int(field.AsInteger());
}

}  // namespace

void TTestUserSetting::LoadUserSetting(TUserSettingRec &rec)
{
    TTestStyle styles;
    rec.Styles = styles.GetAllStyles();
}

void TTestUserSetting::SaveUserSetting(const TUserSettingRec &rec)
{
    if (!rec.Changed)
        return;
    // Points are kept to two decimals; the FLOAT column stores the text as a number.
    InTransaction([&] {
        for (const TTestStyleRec &style : rec.Styles)
            ExecSQL(QStringLiteral("UPDATE [Style] SET [Score]=? WHERE [StyleID]=?"),
                    {FormatText(QStringLiteral("%f"), {style.Score}), style.StyleID});
    });
    TTestStyle::ForgetCachedStyles();
}

void TTestUserSetting::SetLastCptID(int cptID)
{
    ExecSQL(QStringLiteral("UPDATE [UserSetting] SET [LastCptID]=?"), {cptID});
}

void TTestUserSetting::StoreLastCptID(int cptID)
{
    TTestUserSetting setting;
    setting.SetLastCptID(cptID);
}

int TTestUserSetting::GetLastCptID()
{
    std::unique_ptr<TResultSet> rs;
    try {
        rs = OpenDataSet(QStringLiteral("SELECT [LastCptID] FROM [UserSetting]"));
    } catch (const ESQLiteException &) {
        // Banks from before the setting existed lack the column.
        ExecSQL(QStringLiteral("ALTER TABLE [UserSetting] ADD COLUMN LastCptID INTEGER DEFAULT -1 NOT NULL;"));
        return NoChapter;
    }
    int cptID = FirstIdOrNone(*rs);
    if (cptID == NoChapter)
        cptID = FirstIdOrNone(*OpenDataSet(QStringLiteral("SELECT [CptID] FROM [Chapter] ORDER BY [CptID] LIMIT 1")));
    return cptID;
}
