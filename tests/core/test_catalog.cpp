#include <QtTest>

// Placeholder until the area's tests land.
class Test_catalog : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Test_catalog)
#include "test_catalog.moc"
