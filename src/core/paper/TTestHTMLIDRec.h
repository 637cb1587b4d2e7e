#pragma once

#include <QString>

// The identity of an answerable unit on a page; its element id is
// "ID_<AllTestID>_<ChildTableName>_<ChildTableID>_<StyleID>". Readers split
// ids at "_", so ChildTableName never holds one.
struct TTestHTMLIDRec
{
    int AllTestID = 0;
    QString ChildTableName;  // "A3TESTITEM", "BTESTITEM" or NoChildTable
    int ChildTableID = 0;    // 0 with NoChildTable
    int StyleID = 0;

    static QString NoChildTable() { return QStringLiteral("NoChildTable"); }

    // A single question, or a whole group (its tool bar).
    static TTestHTMLIDRec Question(int allTestID, int styleID) { return {allTestID, NoChildTable(), 0, styleID}; }
};
