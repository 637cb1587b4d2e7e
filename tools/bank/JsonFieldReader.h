#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "BankIssues.h"
#include "BankRecords.h"

// Reads the fields of one JSON object of the source form. A missing required
// field or a value of the wrong kind is reported with the object's place and
// answered with an empty value, so reading goes on and finds further faults.
class JsonFieldReader
{
public:
    JsonFieldReader(QJsonObject object, BankPlace place, BankIssues &issues);

    // Reports every key that is not in the list (a misspelt optional field
    // would otherwise be dropped silently).
    void AllowOnly(const QStringList &keys);
    bool Has(const QString &key) const { return m_object.contains(key); }
    const BankPlace &Place() const { return m_place; }
    // False for a key reported as missing or unusable (also noted in the issues).
    bool Read(const QString &key) const { return !m_issues.IsUnread(m_place.Field(key)); }
    void SetLabel(const QString &label) { m_place.label = label; }

    int RequiredInt(const QString &key);
    int OptionalInt(const QString &key, int fallback);
    // Required texts must hold more than white space.
    QString RequiredText(const QString &key);
    QString OptionalText(const QString &key, const QString &fallback = {});
    double OptionalNumber(const QString &key, double fallback);
    bool OptionalBool(const QString &key, bool fallback);
    QStringList RequiredTextList(const QString &key);
    QStringList OptionalTextList(const QString &key, const QStringList &fallback);
    QJsonArray RequiredArray(const QString &key);
    QJsonArray OptionalArray(const QString &key);
    QJsonObject RequiredObject(const QString &key);

private:
    bool Require(const QString &key);
    void Report(const QString &key, const QString &message);
    int ToInt(const QString &key);
    QString ToText(const QString &key);
    QStringList ToTextList(const QString &key);

    QJsonObject m_object;
    BankPlace m_place;
    BankIssues &m_issues;
};
