// Window pictures on a 2x screen: the loader takes NAME@2x.EXT by the
// screen's ratio, and widgets sized from pictures keep their layout size.
// The application runs at a scale factor of 2.
#include <QtTest>

#include <QLabel>
#include <QTemporaryDir>

#include "core/util/Errors.h"
#include "ui/exam/TExamScreen.h"
#include "ui/widgets/TPictureButton.h"
#include "ui/widgets/TPictureFile.h"

using namespace Qt::StringLiterals;

namespace {

// Writes a solid image of exactly the given pixel size; a failed save makes QVERIFY record the
// failure and leave only this helper, so the caller goes on.
void WritePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(path));
}

}  // namespace

// Test functions share one temporary folder of picture pairs, which initTestCase fills before any
// of them runs.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loaderPicksThePictureForTheRatio_data();
    void loaderPicksThePictureForTheRatio();
    void widgetsKeepTheLayoutSizeOfSharpPictures();

private:
    QTemporaryDir m_folder;
    QString m_path;  // with a trailing "/"
};

void TestPictures::initTestCase()
{
    // Every expected size below depends on the scale factor set in main, and a failure in
    // initTestCase makes QtTest skip all test functions.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    m_path = m_folder.path() + u'/';
    // both.jpg has an @2x twin of exactly double size, while single.png has none, so the loader
    // has to fall back to it.
    WritePicture(m_path + u"both.jpg"_s, QSize(30, 20));
    WritePicture(m_path + u"both@2x.jpg"_s, QSize(60, 40));
    WritePicture(m_path + u"single.png"_s, QSize(30, 20));
    for (int state = 1; state <= 3; ++state) {
        // Each of the three button states gets a 59x74 picture and a 118x148 twin, and 59x74 is
        // the size the button is expected to take.
        WritePicture(m_path + u"btn%1.jpg"_s.arg(state), QSize(59, 74));
        WritePicture(m_path + u"btn%1@2x.jpg"_s.arg(state), QSize(118, 148));
    }
    // Image1 is the pair NewImage is expected to size its label from.
    WritePicture(m_path + u"Image1.jpg"_s, QSize(7, 30));
    WritePicture(m_path + u"Image1@2x.jpg"_s, QSize(14, 60));
}

void TestPictures::loaderPicksThePictureForTheRatio_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qreal>("ratio");  // 0: the application's
    QTest::addColumn<qreal>("pictureRatio");
    QTest::newRow("2x screen") << u"both.jpg"_s << 2.0 << 2.0;
    QTest::newRow("the application's ratio") << u"both.jpg"_s << 0.0 << 2.0;
    // A 1.25 screen still gets the @2x file, so anything above 1 is expected to pick the sharper
    // picture.
    QTest::newRow("fractional ratio") << u"both.jpg"_s << 1.25 << 2.0;
    QTest::newRow("1x screen") << u"both.jpg"_s << 1.0 << 1.0;
    QTest::newRow("no 2x file") << u"single.png"_s << 2.0 << 1.0;
}

void TestPictures::loaderPicksThePictureForTheRatio()
{
    QFETCH(QString, file);
    QFETCH(qreal, ratio);
    QFETCH(qreal, pictureRatio);
    const QPixmap picture = TPictureFile::Load(m_path + file, ratio);
    // The pixel size is the layout size times the picture's ratio: 30x20 times 2 gives 60x40 for
    // the @2x file, and 30x20 stays 30x20 for the 1x file, while the device independent size is
    // 30x20 in every row.
    QCOMPARE(picture.devicePixelRatio(), pictureRatio);
    QCOMPARE(picture.size(), QSize(30, 20) * pictureRatio);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(30, 20));
}

void TestPictures::widgetsKeepTheLayoutSizeOfSharpPictures()
{
    // A missing file gives a null pixmap from Load but an EInOutError from RequiredPicture.
    QVERIFY(TPictureFile::Load(m_path + u"missing.jpg"_s, 2).isNull());
    QVERIFY_THROWS_EXCEPTION(EInOutError, TPictureButton::RequiredPicture(m_path + u"missing.jpg"_s));

    QWidget host;
    // The folder holds btn1 to btn3 and their twins, and the button must take the 1x layout size
    // while it shows the 2x pixmap.
    std::unique_ptr<TPictureButton> button(TPictureButton::FromFolder(u"btnX"_s, u"按钮"_s, m_path, &host));
    QCOMPARE(button->size(), QSize(59, 74));
    QCOMPARE(button->pixmap().devicePixelRatio(), 2.0);
    QLabel *image = ExamScreen::NewImage(&host, u"Image1"_s, m_path);
    QCOMPARE(image->size(), QSize(7, 30));
}

int main(int argc, char **argv)
{
    // Set before QApplication is built because Qt reads QT_SCALE_FACTOR at startup, which is also
    // why this file has its own main instead of QTEST_MAIN.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pictures.moc"
