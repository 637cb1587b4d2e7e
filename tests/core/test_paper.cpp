#include <QtTest>

// Placeholder until the area's tests land.
class Test_paper : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Test_paper)
#include "test_paper.moc"
