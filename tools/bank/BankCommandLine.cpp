/*
 * Runs the quizora-bank commands. Run picks a command by its first argument and passes it the rest
 * of the arguments, and each command method parses its own options. Argument mistakes come back as
 * exit status 2 through BadArguments, which also prints the usage text. Failures thrown while a
 * command runs (EAbort, QuizoraError and its BankError, or any std::exception) are caught in Run
 * and give status 1. Import and export are handed to BankImportCommand, which reports an argument
 * problem through a string instead of throwing.
 */
#include "BankCommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <exception>

#include "BankDumper.h"
#include "BankError.h"
#include "BankImportCommand.h"
#include "BankPaper.h"
#include "BankPictures.h"
#include "BankReader.h"
#include "BankSource.h"
#include "BankSynthesizer.h"
#include "BankWriter.h"
#include "core/util/Errors.h"

namespace {

// Adds up the questions of every chapter; each chapter's size is cast to int before it is added.
int QuestionCount(const BankContent &content)
{
    int count = 0;
    for (const BankChapter &chapter : content.chapters)
        count += int(chapter.questions.size());
    return count;
}

QString ContentSummary(const BankContent &content)
{
    return QStringLiteral("%1 questions in %2 chapters, %3 sources, %4 subjects, %5 styles, %6 materials")
        .arg(QuestionCount(content))
        .arg(content.chapters.size())
        .arg(content.sources.size())
        .arg(content.subjects.size())
        .arg(content.styles.size())
        .arg(content.materials.size());
}

// The runtime folder keeps question pictures in Menu/TestImages beside Data/.
QString RuntimePicturesFolder(const QString &bankFile)
{
    // The path is relative to the bank's own folder: for "rt/Data/bank.db" it gives
    // "rt/Data/../Menu/TestImages", which Dump cleans with QDir::cleanPath only when it prints a
    // warning.
    return QFileInfo(bankFile).absoluteDir().filePath(QStringLiteral("../Menu/TestImages"));
}

// Takes a leading "--images DIR" off the arguments; false when DIR is missing.
bool TakeImagesOption(QStringList &rest, QString &picturesDir)
{
    // Only the first position is checked, and value(0) gives an empty string on an empty list. For
    // example ["--images", "pics", "src", "out.db"] leaves picturesDir "pics" and rest ["src",
    // "out.db"]. An "--images" further along stays in rest, and the caller's argument count
    // rejects it.
    if (rest.value(0) != u"--images")
        return true;
    if (rest.size() < 2)
        return false;
    picturesDir = rest.at(1);
    rest = rest.mid(2);
    return true;
}

}  // namespace

BankCommandLine::BankCommandLine(QTextStream &out, QTextStream &err) : m_out(out), m_err(err)
{
}

QString BankCommandLine::Usage()
{
    return QStringLiteral(
        "usage: quizora-bank build [--images PICTURES_DIR] SOURCE_DIR OUT.db\n"
        "       quizora-bank dump [--images PICTURES_DIR] BANK.db OUT_DIR\n"
        "       quizora-bank synth --questions N [--variant V] OUT.db\n"
        "       quizora-bank import [--name NAME] FORMAT FILE... OUT_DIR\n"
        "       quizora-bank export FORMAT SOURCE_DIR OUT_FILE\n"
        "       quizora-bank paper BANK.db --chapter CPTID [--menu DIR]\n"
        "       quizora-bank paper BANK.db --exam STYLEID:COUNT[,STYLEID:COUNT...] [--range N] [--menu DIR]\n"
        "\n"
        "build  reads the source folder (bank.json, chapters/*.json, syllabus.json, images/),\n"
        "       taking the pictures from PICTURES_DIR instead of images/ when given,\n"
        "       checks it and writes a keyed question bank; into a runtime folder's Data/\n"
        "       (with Menu/ beside it) it also copies the pictures to Menu/TestImages.\n"
        "dump   writes a bank back as a source folder; pictures are copied from PICTURES_DIR\n"
        "       (default: Menu/TestImages of the bank's runtime folder). OUT_DIR must be empty.\n"
        "synth  writes a synthetic bank of N questions with stored attempts; V repeats a run.\n"
        "paper  writes a chapter paper or a simulated exam to standard output, as the program\n"
        "       builds it; the page uses the style sheet and pictures of the Menu folder DIR\n"
        "       (default: Menu beside this tool). Range N: 1 all, 2 new, 3 wrong, 4 starred,\n"
        "       5 favourites.\n"
        "import writes questions kept as csv (spreadsheet table), aiken or gift as a source\n"
        "       folder; NAME is the program's name in bank.json. OUT_DIR must be empty.\n"
        "export writes the questions of a source folder as csv, aiken or gift, leaving out\n"
        "       with a warning what the format cannot hold.\n"
        "The database key is read from QUIZORA_DB_KEY / QUIZORA_CIPHER_KEY when they are set.\n");
}

int BankCommandLine::Run(const QStringList &arguments)
{
    // With no arguments, value(0) is empty, so no branch matches and the call falls through to "no
    // command given" below.
    const QString command = arguments.value(0);
    if (command == u"help" || command == u"--help" || command == u"-h") {
        m_out << Usage();
        return 0;
    }
    // Help is answered before this block, so only the commands themselves can end in the status-1
    // handlers below.
    try {
        if (command == u"build")
            return Build(arguments.mid(1));
        if (command == u"dump")
            return Dump(arguments.mid(1));
        if (command == u"synth")
            return Synth(arguments.mid(1));
        if (command == u"paper")
            return Paper(arguments.mid(1));
        if (command == u"import" || command == u"export") {
            QString problem;
            const int status = command == u"import"
                                   ? BankImportCommand::Import(arguments.mid(1), m_out, m_err, problem)
                                   : BankImportCommand::Export(arguments.mid(1), m_out, m_err, problem);
            // A non-empty problem means the arguments could not be used, so the command's own
            // status is set aside for status 2 and the usage text.
            return problem.isEmpty() ? status : BadArguments(problem);
        }
    } catch (const EAbort &) {
        // The message went to the error stream already.
        return 1;
    } catch (const QuizoraError &error) {
        // The command name goes in front of the message so the user can see which command failed;
        // the status is 1, not 2, so no usage text is printed.
        m_err << QStringLiteral("quizora-bank %1: ").arg(command) << error.message() << Qt::endl;
        return 1;
    } catch (const std::exception &error) {
        // what() gives narrow text, which is decoded with the local 8-bit encoding.
        m_err << QStringLiteral("quizora-bank %1: ").arg(command) << QString::fromLocal8Bit(error.what()) << Qt::endl;
        return 1;
    }
    // Reached only when no branch returned, that is, when the command is empty or unknown.
    return BadArguments(command.isEmpty() ? QStringLiteral("no command given")
                                          : QStringLiteral("unknown command \"%1\"").arg(command));
}

int BankCommandLine::BadArguments(const QString &problem)
{
    // The stream is flushed here so the problem and the usage text are written out before the
    // caller exits with status 2.
    m_err << QStringLiteral("quizora-bank: ") << problem << u'\n' << Usage();
    m_err.flush();
    return 2;
}

int BankCommandLine::Build(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString picturesDir;
    if (!TakeImagesOption(rest, picturesDir))
        return BadArguments(QStringLiteral("--images needs a folder"));
    // After an optional leading "--images DIR", exactly the two positional arguments must remain.
    if (rest.size() != 2)
        return BadArguments(QStringLiteral("build takes SOURCE_DIR and OUT.db"));
    const QString &sourceDir = rest.at(0);
    const QString &outFile = rest.at(1);
    // Both folders are checked before anything is read, so a wrong path ends as a BankError
    // (status 1) rather than a failure part way through reading.
    if (!QFileInfo(sourceDir).isDir())
        throw BankError(QStringLiteral("%1: no such source folder").arg(sourceDir));
    if (!picturesDir.isEmpty() && !QFileInfo(picturesDir).isDir())
        throw BankError(QStringLiteral("%1: no such pictures folder").arg(picturesDir));
    // Without --images, the pictures come from the source folder's default images folder.
    if (picturesDir.isEmpty())
        picturesDir = BankSource::DefaultImagesDir(sourceDir);
    const BankContent content = BankSource::Read(sourceDir, picturesDir);
    BankWriter::WriteBank(outFile, content);
    QString summary = ContentSummary(content);
    // A bank built into a runtime folder brings its pictures along, where the
    // program (and a later dump) looks for them.
    const QString runtimePictures = BankPictures::RuntimeFolderOf(outFile);
    const QStringList pictures = BankPictures::NamesUsed(content);
    if (!runtimePictures.isEmpty() && !pictures.isEmpty()) {
        BankPictures::Copy(pictures, picturesDir, runtimePictures);
        // Singular and plural texts, e.g. "; 1 picture copied to …" or "; 12 pictures copied to
        // …".
        summary += pictures.size() == 1
                       ? QStringLiteral("; 1 picture copied to %1").arg(runtimePictures)
                       : QStringLiteral("; %1 pictures copied to %2").arg(pictures.size()).arg(runtimePictures);
    }
    m_out << QStringLiteral("built %1: %2").arg(outFile, summary) << Qt::endl;
    return 0;
}

int BankCommandLine::Dump(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString picturesDir;
    if (!TakeImagesOption(rest, picturesDir))
        return BadArguments(QStringLiteral("--images needs a folder"));
    if (rest.size() != 2)
        return BadArguments(QStringLiteral("dump takes BANK.db and OUT_DIR"));
    const QString &bankFile = rest.at(0);
    const QString &outDir = rest.at(1);
    // Without --images, the pictures are looked for in Menu/TestImages beside the bank's Data
    // folder.
    if (picturesDir.isEmpty())
        picturesDir = RuntimePicturesFolder(bankFile);
    BankContent content = BankReader::Read(bankFile);
    // The summary is taken before the content is moved into the dumper, because content must not
    // be read after the move.
    const QString summary = ContentSummary(content);
    BankDumper dumper(std::move(content), outDir);
    // Pictures that are missing or that lead outside the images folder only produce warnings on
    // the error stream; the dump still succeeds with status 0.
    const BankPictures::CopyOutcome pictures = dumper.Write(picturesDir);
    for (const QString &name : pictures.missing)
        m_err << QStringLiteral("quizora-bank dump: warning: picture \"%1\" is not in %2; add it to %3/images")
                     .arg(name, QDir::cleanPath(picturesDir), outDir)
              << Qt::endl;
    for (const QString &name : pictures.outside)
        m_err << QStringLiteral("quizora-bank dump: warning: picture \"%1\" leads outside the images folder; "
                                "not copied")
                     .arg(name)
              << Qt::endl;
    m_out << QStringLiteral("dumped %1 to %2: %3").arg(bankFile, outDir, summary) << Qt::endl;
    return 0;
}

int BankCommandLine::Synth(const QStringList &arguments)
{
    int questions = 0;
    bool variantGiven = false;
    quint32 variant = 0;
    QString outFile;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        bool ok = true;
        // A value option takes the next argument only when there is one. A trailing "--questions"
        // falls to the last branch and is rejected.
        if (argument == u"--questions" && i + 1 < arguments.size()) {
            questions = arguments.at(++i).toInt(&ok);
            // Both "0" and text that is not a number are refused, so N is always greater than zero
            // here.
            ok = ok && questions > 0;
        } else if (argument == u"--variant" && i + 1 < arguments.size()) {
            // toUInt fails on negative or non-numeric text, which rejects e.g. "--variant -1".
            variant = arguments.at(++i).toUInt(&ok);
            variantGiven = true;
        } else if (!argument.startsWith(u'-') && outFile.isEmpty()) {
            outFile = argument;
        } else {
            ok = false;
        }
        if (!ok)
            return BadArguments(QStringLiteral("synth: cannot use \"%1\"").arg(arguments.at(i)));
    }
    // The loop only checks the arguments that are given; this check catches a missing --questions
    // or OUT.db.
    if (questions <= 0 || outFile.isEmpty())
        return BadArguments(QStringLiteral("synth takes --questions N (N > 0) and OUT.db"));
    // A random variant is chosen when none is given, and it is printed below so the same run can
    // be repeated with --variant.
    if (!variantGiven)
        variant = QRandomGenerator::global()->generate();
    QElapsedTimer timer;
    timer.start();
    const BankSynthesizer::Summary summary = BankSynthesizer(questions, variant).Write(outFile);
    // Elapsed milliseconds become seconds with one decimal, e.g. 1234 ms prints as "1.2".
    m_out << QStringLiteral("synth %1: %2 questions, %3 styles, %4 chapters, 3 sources, 6 subjects, %5 materials, "
                            "%6 attempts with %7 replies; variant %8; %9 s")
                 .arg(outFile)
                 .arg(summary.questions)
                 .arg(summary.styles)
                 .arg(summary.chapters)
                 .arg(summary.materials)
                 .arg(summary.attempts)
                 .arg(summary.replies)
                 .arg(variant)
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
          << Qt::endl;
    return 0;
}

int BankCommandLine::Paper(const QStringList &arguments)
{
    QString bankFile;
    QString chapter;
    QString exam;
    // Range 1 is the default, the value the usage text gives for all questions.
    QString range = QStringLiteral("1");
    // By default the Menu folder is taken from beside this tool's executable.
    QString menuPath = QCoreApplication::applicationDirPath() + QStringLiteral("/Menu");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == u"--chapter" && hasValue)
            chapter = arguments.at(++i);
        else if (argument == u"--exam" && hasValue)
            exam = arguments.at(++i);
        else if (argument == u"--range" && hasValue)
            range = arguments.at(++i);
        else if (argument == u"--menu" && hasValue)
            menuPath = arguments.at(++i);
        else if (!argument.startsWith(u'-') && bankFile.isEmpty())
            bankFile = argument;
        else
            return BadArguments(QStringLiteral("paper: cannot use \"%1\"").arg(argument));
    }
    bool chapterOk = false;
    bool rangeOk = false;
    const int cptID = chapter.toInt(&chapterOk);
    const int testRange = range.toInt(&rangeOk);
    // chapter.isEmpty() == exam.isEmpty() holds when both or neither are given, so exactly one of
    // --chapter and --exam is required. The range must be a whole number, but its value is not
    // limited here, and the exam text is passed on unparsed.
    if (bankFile.isEmpty() || chapter.isEmpty() == exam.isEmpty() || (!chapter.isEmpty() && !chapterOk) || !rangeOk)
        return BadArguments(
            QStringLiteral("paper takes BANK.db and either --chapter CPTID or --exam STYLEID:COUNT,..."));
    // The bank has to be an existing file before BankPaper opens it; otherwise a BankError ends
    // with status 1.
    if (!QFileInfo(bankFile).isFile())
        throw BankError(QStringLiteral("%1: no such bank").arg(bankFile));

    const BankPaper paper(bankFile, menuPath);
    // An exam page is built from the raw --exam text and the range; a chapter page is built from
    // the chapter id alone.
    const QString page =
        chapter.isEmpty() ? paper.ExamPage(BankPaper::ExamSettings(exam, testRange)) : paper.ChapterPage(cptID);
    // The page is written as it is, with no trailing newline, and flushed so that all of it
    // reaches standard output.
    m_out << page;
    m_out.flush();
    return 0;
}
