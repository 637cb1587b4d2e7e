#pragma once

#include <QList>

#include "core/catalog/TTestStyleType.h"
#include "core/db/TLanBs_Main.h"

template <typename V>
class THash;

// Everything the program asks about question styles. The look-ups by id share
// one program-wide cache, dropped whenever any TTestStyle is destroyed so that
// changed points are seen by the next one.
class TTestStyle : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;
    ~TTestStyle() override;

    // Every style id in the cache's order: the text order of the ids (1, 10, 2).
    QList<int> GetStyleIDs();
    // A code outside the seven: MsgAbortFmt "对题型TYPE=%s不能进行判断，请检查表Style".
    TTestStyleType GetStyleType(int styleID);
    QString GetStyleName(int styleID);
    double GetStyleScore(int styleID);
    QString GetStyleExplain(int styleID);
    TTestStyleArr GetAllStyles();
    // "单选题", "多选题", "共用题干单选题", "案例分析题"; other names raise "不能处理：%s".
    TTestStyleArr GetGroupStyles(const QString &groupName);

    static QString TypeCode(TTestStyleType type);
    // Drops the program-wide cache, after the styles were changed.
    static void ForgetCachedStyles();

private:
    using TStyleCache = THash<TTestStyleRec>;

    // The program-wide cache, built by the first look-up that needs it.
    const TStyleCache &StyleCache();
    // A copy of the cached style; an unknown id gives an empty record.
    TTestStyleRec CachedStyle(int styleID);
    TTestStyleArr StylesFrom(const QString &sql);
};
