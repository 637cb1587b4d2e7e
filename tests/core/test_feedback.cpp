#include <QtTest>

// Placeholder until the area's tests land.
class Test_feedback : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Test_feedback)
#include "test_feedback.moc"
