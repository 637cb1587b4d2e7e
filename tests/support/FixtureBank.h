#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A small runtime folder in a temporary directory: the built Menu tree and an
// empty keyed bank with the full schema, one AppInfo row and one UserSetting
// row. Tests fill the tables they need with plain SQL, then build the context.
class FixtureBank
{
public:
    FixtureBank();
    ~FixtureBank();  // destroys the context if this fixture built it

    QString AppPath() const { return m_appPath; }  // ends in "/"
    QString DbFile() const { return m_appPath + QStringLiteral("Data/Maindb.db"); }

    void Exec(const QString &sql) const;
    void Exec(const QStringList &statements) const;

    // TGlobe::Build on this folder.
    void BuildGlobe();

private:
    QTemporaryDir m_dir;
    QString m_appPath;
    bool m_builtGlobe = false;
};
