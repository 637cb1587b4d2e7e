// The process test_crash kills: does one job on a runtime folder in a loop,
// through the program's own code, until it is killed.
//
//   crash_worker save <appPath> <seed> [count]     grades and stores attempts
//   crash_worker backup <appPath> <folder> [count]  writes backup-N.bib files
//   crash_worker restore <appPath> <fileA> <fileB>  restores A, B, A, ...
//   crash_worker diskfull <appPath> <mountDir> <outDir> <seed>
//
// Prints "ready" once the context is built, then one line per finished step,
// so the test knows what must have reached the disk. With a count the job
// stops by itself after that many steps.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

#include "TestSupport.h"
#include "core/backup/TDataBackup.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"
#include "core/grading/FormEncoding.h"
#include "core/grading/IReplyMarker.h"
#include "core/grading/TDealTest.h"
#include "core/records/THistoryRec.h"
#include "core/util/TClock.h"

using namespace Qt::StringLiterals;

namespace {

void Say(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class NoMarker : public IReplyMarker
{
public:
    void ColorMarkers(const QStringList &, const QString &, const QStringList &, const QString &) override {}
};

// One reply unit a page can post: a single question, or one item of a
// shared-stem group (several units of one question in one attempt).
struct Unit
{
    int AllTestID = 0;
    int StyleID = 0;
    QString Child = u"NoChildTable"_s;
    int ChildID = 0;
};

using Question = QList<Unit>;

struct Chapter
{
    int CptID = 0;
    QString Name;
    QList<Question> Questions;
};

QList<Chapter> ReadChapters(const QString &dbFile)
{
    TSQLiteDatabase db(dbFile, KeySettings::DatabaseKey());
    QMap<int, Question> questions;
    QMap<int, Chapter> chapterOf;  // by AllTestID; Questions stays empty
    const auto addUnit = [&](int cptID, const QString &name, const Unit &unit) {
        chapterOf.insert(unit.AllTestID, {cptID, name, {}});
        questions[unit.AllTestID].append(unit);
    };
    const auto singles =
        db.Select(u"SELECT a.CptID,c.Chapter,a.AllTestID,a.StyleID FROM AllTest a JOIN Style s ON s.StyleID=a.StyleID "
                  "JOIN Chapter c ON c.CptID=a.CptID WHERE s.Type NOT IN ('A3TEST','BTEST') ORDER BY a.AllTestID"_s);
    for (; !singles->AtEnd(); singles->NextRow())
        addUnit(int(singles->CellInt(0)), singles->CellTextOrEmpty(1),
                {int(singles->CellInt(2)), int(singles->CellInt(3))});
    const auto items =
        db.Select(u"SELECT a.CptID,c.Chapter,a.AllTestID,a.StyleID,i.A3TestItemID FROM AllTest a "
                  "JOIN Style s ON s.StyleID=a.StyleID JOIN Chapter c ON c.CptID=a.CptID "
                  "JOIN A3TestItem i ON i.A3TestID=a.TableID WHERE s.Type='A3TEST' AND a.TableName='A3TEST' "
                  "ORDER BY a.AllTestID,i.ItemOrder"_s);
    for (; !items->AtEnd(); items->NextRow())
        addUnit(int(items->CellInt(0)), items->CellTextOrEmpty(1),
                {int(items->CellInt(2)), int(items->CellInt(3)), u"A3TESTITEM"_s, int(items->CellInt(4))});

    QMap<int, Chapter> chapters;
    for (auto question = questions.cbegin(); question != questions.cend(); ++question) {
        const Chapter &of = chapterOf[question.key()];
        Chapter &chapter = chapters[of.CptID];
        chapter.CptID = of.CptID;
        chapter.Name = of.Name;
        chapter.Questions.append(question.value());
    }
    return chapters.values();
}

// Random papers over the bank's questions: mostly chapter practice, some
// simulated exams; some units are left unanswered, never all of them.
class PaperMaker
{
public:
    PaperMaker(const QString &dbFile, quint32 seed) : m_chapters(ReadChapters(dbFile)), m_random(seed) {}
    bool HasQuestions() const { return !m_chapters.isEmpty(); }

    QByteArray Next(THistoryRec &attempt)
    {
        const Chapter &chapter = m_chapters.at(m_random.bounded(int(m_chapters.size())));
        attempt = THistoryRec{};
        const bool practice = m_random.bounded(4) != 0;
        attempt.TestKind = practice ? TestKindChapter : TestKindSimulatedExam;
        attempt.Cptid = practice ? chapter.CptID : -1;
        attempt.Caption = practice ? chapter.Name : u"模拟考试"_s;
        attempt.ReplyStartTime = TClock::Now();
        attempt.ReplyEndTime = attempt.ReplyStartTime.addSecs(60);
        attempt.ReplyDate = attempt.ReplyEndTime;

        TPostedFieldArr fields;
        const int count = 1 + m_random.bounded(12);
        bool answeredOne = false;
        for (int i = 0; i < count; ++i) {
            const QList<Question> &pool =
                practice ? chapter.Questions : m_chapters.at(m_random.bounded(int(m_chapters.size()))).Questions;
            for (const Unit &unit : pool.at(m_random.bounded(int(pool.size())))) {
                const QString name =
                    u"ID_%1_%2_%3_%4_"_s.arg(unit.AllTestID).arg(unit.Child).arg(unit.ChildID).arg(unit.StyleID);
                if (!answeredOne || m_random.bounded(4) != 0) {
                    fields.append({name + u"Reply"_s, Letter()});
                    answeredOne = true;
                }
                fields.append({name + u"Answer"_s, Letter()});
            }
        }
        return FormEncode(fields);
    }

private:
    QString Letter() { return QString(QChar(u'A' + m_random.bounded(4))); }

    QList<Chapter> m_chapters;
    QRandomGenerator m_random;
};

// Grades and stores one paper the way the test window does; returns the
// HistoryID and the number of stored reply units.
QString SaveOne(TDealTest &deal, PaperMaker &papers)
{
    NoMarker marker;
    THistoryRec attempt;
    const QByteArray page = papers.Next(attempt);
    const TGradeResult result =
        deal.Grade(page, marker, u"#000080"_s, u"#FF0000"_s, attempt, [](const TGradeResult &) { return true; });
    return u"saved %1 %2"_s.arg(attempt.HistoryID).arg(result.Replies.size());
}

int RunSave(const QString &appPath, quint32 seed, qint64 count)
{
    TGlobe::Build(appPath);
    PaperMaker papers(Globe().DbFile, seed);
    if (!papers.HasQuestions()) {
        Say(u"error the bank has no questions"_s);
        return 2;
    }
    TDealTest deal;
    Say(u"ready"_s);
    for (qint64 i = 0; count < 0 || i < count; ++i)
        Say(SaveOne(deal, papers));
    return 0;
}

int RunBackup(const QString &appPath, const QString &folder, qint64 count)
{
    TGlobe::Build(appPath);
    TDataBackup backup;
    Say(u"ready"_s);
    int number = 1;
    for (qint64 i = 0; count < 0 || i < count; ++i) {
        while (QFileInfo::exists(u"%1/backup-%2.bib"_s.arg(folder).arg(number)))
            ++number;
        const QString file = u"%1/backup-%2.bib"_s.arg(folder).arg(number);
        backup.BackupTo(file);
        Say(u"backup "_s + file);
    }
    return 0;
}

int RunRestore(const QString &appPath, const QStringList &files)
{
    TGlobe::Build(appPath);
    TDataBackup backup;
    Say(u"ready"_s);
    for (qsizetype i = 0;; ++i) {
        const QString &file = files.at(i % files.size());
        backup.RestoreFrom(file);
        Say(u"restored "_s + file);
    }
}

// Everything on the mounted filesystem, as "path size", relative to it.
QStringList Listing(const QString &root, const QString &skip)
{
    QStringList lines;
    QDir dir(root);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.absoluteFilePath() == skip)
            continue;
        if (entry.isDir())
            lines += Listing(entry.absoluteFilePath(), skip);
        else
            lines.append(entry.absoluteFilePath() + u' ' + QString::number(entry.size()));
    }
    return lines;
}

// Fills the filesystem of file, then gives back `keep` bytes.
void FillUp(const QString &file, qint64 keep)
{
    QFile filler(file);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.resize(qMax<qint64>(0, filler.size() - keep));
    filler.close();
}

// In a mount namespace of its own: the bank on a small tmpfs, attempts
// stored until the disk is full, then a backup onto the full disk. The bank is
// copied out to outDir for the test to check.
int RunDiskFull(const QString &appPath, const QString &mountDir, const QString &outDir, quint32 seed)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        Say(u"skip unshare(CLONE_NEWNS): "_s + QString::fromLocal8Bit(std::strerror(errno)));
        return 0;
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        Say(u"skip making / private: "_s + QString::fromLocal8Bit(std::strerror(errno)));
        return 0;
    }
    const QString sourceBank = appPath + u"Data/Maindb.db"_s;
    // Room for the bank and about 256 KiB of attempts.
    const qint64 size = (QFileInfo(sourceBank).size() / 4096 + 64) * 4096;
    const QByteArray options = "size=" + QByteArray::number(size);
    if (::mount("tmpfs", QFile::encodeName(mountDir).constData(), "tmpfs", 0, options.constData()) != 0) {
        Say(u"skip mounting a tmpfs: "_s + QString::fromLocal8Bit(std::strerror(errno)));
        return 0;
    }
    const QString bank = mountDir + u"/Data/Maindb.db"_s;
    QDir().mkpath(mountDir + u"/Data"_s);
    QDir().mkpath(mountDir + u"/Backups"_s);
    if (!QFile::copy(sourceBank, bank)) {
        Say(u"error the bank does not fit on the tmpfs"_s);
        return 2;
    }
    TGlobe::Build(bank, appPath + u"Menu/"_s);
    Say(u"ready"_s);

    PaperMaker papers(bank, seed);
    TDealTest deal;
    for (int i = 0; i < 100000; ++i) {
        try {
            Say(SaveOne(deal, papers));
        } catch (const QuizoraError &error) {
            Say(u"save-error "_s + error.message());
            break;
        }
    }

    const QString filler = mountDir + u"/filler"_s;
    FillUp(filler, 48 * 1024);
    RecordingMessageSink sink;
    try {
        TDataBackup().BackupTo(mountDir + u"/Backups/full.bib"_s);
        Say(u"backup-written"_s);
    } catch (const QuizoraError &error) {
        Say(u"backup-error "_s + error.message());
    }
    for (const QString &message : sink.messages)
        Say(u"message "_s + message);
    for (const QString &line : Listing(mountDir, filler))
        Say(u"file "_s + line.mid(mountDir.size() + 1));

    QFile::remove(filler);
    TGlobe::Destroy();
    if (!QFile::copy(bank, outDir + u"/Maindb.db"_s)) {
        Say(u"error the bank cannot be copied out"_s);
        return 2;
    }
    Say(u"done"_s);
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString job = args.value(0);
    const QString appPath = QDir(args.value(1)).absolutePath() + u'/';
    const qint64 count = args.size() > 3 ? args.at(3).toLongLong() : -1;
    try {
        if (job == u"save" && args.size() >= 3)
            return RunSave(appPath, args.at(2).toUInt(), count);
        if (job == u"backup" && args.size() >= 3)
            return RunBackup(appPath, args.at(2), count);
        if (job == u"restore" && args.size() >= 4)
            return RunRestore(appPath, args.mid(2));
        if (job == u"diskfull" && args.size() == 5)
            return RunDiskFull(appPath, args.at(2), args.at(3), args.at(4).toUInt());
    } catch (const QuizoraError &error) {
        Say(u"error "_s + error.message());
        return 1;
    }
    Say(u"error usage: crash_worker save|backup|restore|diskfull <appPath> ..."_s);
    return 2;
}
