#include <QtTest>

// Placeholder until the area's tests land.
class Test_backup : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Test_backup)
#include "test_backup.moc"
