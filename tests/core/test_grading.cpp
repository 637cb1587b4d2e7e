#include <QtTest>

// Placeholder until the area's tests land.
class Test_grading : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Test_grading)
#include "test_grading.moc"
