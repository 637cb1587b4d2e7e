#pragma once

#include <QList>
#include <QString>

struct TStyleRec
{
    QString Name;
    QString Value;
    friend bool operator==(const TStyleRec &, const TStyleRec &) = default;
};
using TStyleCollection = QList<TStyleRec>;

struct TRuleRec
{
    QString Selector;
    TStyleCollection Declarations;
    QString Comment;  // without "/*" and "*/"; empty when none
    friend bool operator==(const TRuleRec &, const TRuleRec &) = default;
};
using TRuleCollection = QList<TRuleRec>;

// A small reader and writer of style sheets: enough for the ".TestBody" rule
// that carries the display settings, keeping every other rule as it was.
class TCssFile
{
public:
    // A missing file: MsgAbortFmt "错误：文件：%s不存在！".
    explicit TCssFile(const QString &fileName);

    void Load();
    void Save() const;

    // Copies the first rule whose selector matches (lower case) into rule;
    // leaves it unchanged when none does. Returns whether one matched.
    bool FindRule(const QString &selector, TRuleRec &rule) const;
    bool ReplaceRule(const TRuleRec &rule);

    static TRuleCollection Parse(const QString &text);
    static QString Format(const TRuleCollection &rules);

    QString FileName;
    TRuleCollection Rules;
};
