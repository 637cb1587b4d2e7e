#pragma once

#include "core/catalog/TTestStyleType.h"
#include "core/db/TLanBs_Main.h"

// The user's own settings kept in the question bank: the points per style and
// the chapter practised last.
class TTestUserSetting : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    void LoadUserSetting(TUserSettingRec &rec);
    // Writes the points of every style, only when rec.Changed.
    void SaveUserSetting(const TUserSettingRec &rec);
    void SetLastCptID(int cptID);
    // The chapter to open chapter practice on: the one practised last, else
    // the smallest chapter id, else -1. A bank whose UserSetting lacks the
    // column gains it here (and this first call returns -1).
    int GetLastCptID();

    // Opens a settings object for the one call: chapter practice and saving
    // an attempt record the chapter this way.
    static void StoreLastCptID(int cptID);
};
