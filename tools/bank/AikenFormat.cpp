/*
 * Reads and writes question banks in the Aiken plain-text format. Reading is a line-by-line state
 * machine: title lines collect until option lines A, B, … follow in order, and an ANSWER line
 * either adds the question to the builder or records a rejection in the problems list. A blank
 * line or the end of the file closes a question that is still open. Writing emits each choice
 * question as a single title line, its lettered options, an ANSWER line and a blank line.
 * Questions that cannot be written, and text that had to change, are reported as warnings.
 */
#include "AikenFormat.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "BankImport.h"
#include "BankRules.h"
#include "CsvTable.h"

namespace {

// The space after the letter is optional ("A)one"), as authors often leave it out.
const QRegularExpression &OptionLine()
{
    // Text must follow the letter, so "B) two" yields "B" and "two", but a bare "C." does not
    // match and is read as title text or a fault.
    static const QRegularExpression line(QStringLiteral("^([A-Z])[.)]\\s*(\\S.*)$"));
    return line;
}

const QRegularExpression &AnswerLine()
{
    // "answer: a" matches as well; the capture is the rest of the line and may be empty.
    static const QRegularExpression line(QStringLiteral("^ANSWER\\s*:\\s*(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return line;
}

class AikenReader
{
public:
    // The chapter is the file name minus its last suffix, so "math.basic.txt" gives "math.basic".
    AikenReader(const QString &fileName, BankImportBuilder &builder, ImportProblems &problems)
        : m_file(fileName), m_chapter(QFileInfo(fileName).completeBaseName()), m_builder(builder), m_problems(problems)
    {
    }

    void Read(const QString &text)
    {
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i);
            if (line.endsWith(u'\r'))
                line.chop(1);
            const QString trimmed = line.trimmed();
            // The indent is the column of the first non-space character, so answer columns can be
            // reported against the untrimmed line.
            m_indent = trimmed.isEmpty() ? 0 : int(line.indexOf(trimmed.at(0)));
            ReadLine(i + 1, trimmed);
        }
        // Closes a question left open by the last line of the file.
        EndWithoutAnswer();
    }

private:
    ImportPlace Place(int line, int column = 1) const { return {m_file, line, column, false, {}}; }

    void ReadLine(int number, const QString &line)
    {
        if (line.isEmpty()) {
            EndWithoutAnswer();
            return;
        }
        const QRegularExpressionMatch answer = AnswerLine().match(line);
        if (answer.hasMatch()) {
            // Whichever branch runs, Reset() starts the next line on a fresh question and clears
            // m_broken.
            if (m_title.isEmpty())
                m_problems.Reject(Place(number), QStringLiteral("an ANSWER line without a question"));
            else
                Finish(number, m_indent + int(answer.capturedStart(1)) + 1, answer.captured(1));
            Reset();
            return;
        }
        const QRegularExpressionMatch option = OptionLine().match(line);
        // A line is only an option once a title exists and its letter is the next one expected.
        // Before the first option, "A. x" with no title, or "B) x" after a title, is added to the
        // title instead.
        const bool nextOption = option.hasMatch() && !m_title.isEmpty()
                                && option.captured(1).at(0) == BankRules::OptionLetter(int(m_options.size()));
        const int max = ImportRules::MaxOptions(QStringLiteral("ATEST"));
        if (nextOption && m_options.size() < max) {
            m_options.append(option.captured(2).trimmed());
        } else if (nextOption) {
            // The extra option is not stored, and the rest of the question is skipped.
            Fault(number, QStringLiteral("a question takes at most %1 options (A-%2)")
                              .arg(max)
                              .arg(BankRules::OptionLetter(max - 1)));
        } else if (!m_options.isEmpty()) {
            // Once options have started, any other line is a fault. The message depends on whether
            // the line looked like an option with the wrong letter.
            Fault(number, option.hasMatch()
                              ? QStringLiteral("option %1 expected, not %2")
                                    .arg(BankRules::OptionLetter(int(m_options.size())))
                                    .arg(option.captured(1))
                              : QStringLiteral("an option line (\"%1. text\") or the ANSWER line expected")
                                    .arg(BankRules::OptionLetter(int(m_options.size()))));
        } else {
            // A title may span several lines, joined by newlines; rejections point at its first
            // line.
            if (m_title.isEmpty())
                m_titleLine = number;
            else
                m_title += u'\n';
            m_title += line;
        }
    }

    // Only a question's first fault is reported: the lines after it up to its
    // end are skipped, however many they are.
    void Fault(int line, const QString &message)
    {
        if (!m_broken)
            m_problems.Reject(Place(line), message);
        m_broken = true;
    }

    // A blank line or the end of the file before the ANSWER line: the fault is
    // the open question's, not the next one's.
    void EndWithoutAnswer()
    {
        if (m_title.isEmpty())
            return;
        // A broken question that has options was reported when it broke, so it is dropped here
        // without a second message.
        if (m_options.isEmpty())
            m_problems.Reject(Place(m_titleLine), QStringLiteral("the question has no options"));
        else if (!m_broken)
            m_problems.Reject(Place(m_titleLine), QStringLiteral("the question has no ANSWER line"));
        Reset();
    }

    void Finish(int answerLine, int answerColumn, const QString &typed)
    {
        // The fault was already reported, so the question is dropped without comment.
        if (m_broken)
            return;
        if (m_options.size() < 2) {
            m_problems.Reject(Place(m_titleLine), QStringLiteral("the question needs at least two options"));
            return;
        }
        QString problem;
        // ChoiceAnswer signals failure by filling in the problem text, which is reported at the
        // answer's line and column.
        const QString answer = ImportRules::ChoiceAnswer(typed, m_options, false, problem);
        if (!problem.isEmpty()) {
            m_problems.Reject(Place(answerLine, answerColumn), problem);
            return;
        }
        ImportQuestion question;
        question.place = Place(m_titleLine);
        question.subject = ImportRules::DefaultSubject();
        question.chapter = m_chapter;
        question.source = ImportRules::DefaultSource();
        // A one-letter answer makes the question ATEST; a longer one makes it XTEST.
        question.type = answer.size() == 1 ? QStringLiteral("ATEST") : QStringLiteral("XTEST");
        question.styleName = ImportRules::KindName(question.type);
        question.title = m_title;
        question.options = m_options;
        question.answer = answer;
        m_builder.Add(std::move(question));
    }

    void Reset()
    {
        m_title.clear();
        m_options.clear();
        m_broken = false;
    }

    QString m_file;
    QString m_chapter;
    BankImportBuilder &m_builder;
    ImportProblems &m_problems;
    QString m_title;
    int m_titleLine = 0;
    QStringList m_options;
    int m_indent = 0;       // of the current line
    bool m_broken = false;  // reported already; skip to the ANSWER line
};

// The text as one line: its lines trimmed, the empty ones dropped, the rest
// joined by spaces. Another line would be read as an option or a new question.
QString OneLine(const QString &text)
{
    QStringList lines;
    // Converting \r to \n handles \r\n and lone \r endings alike: "a\r\nb" splits into "a", "" and
    // "b" and becomes "a b".
    for (const QString &line : QString(text).replace(u'\r', u'\n').split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.join(u' ');
}

// Why the question cannot be written in Aiken; empty when it can.
QString LeftOutReason(const BankQuestion &question)
{
    if (question.type != u"ATEST" && question.type != u"XTEST")
        return QStringLiteral("Aiken holds choice questions only, not %1").arg(ImportRules::KindName(question.type));
    // An empty option would be written as "C. ", which the option pattern does not read back.
    if (question.options.contains(QString()))
        return QStringLiteral("an option is left empty");
    for (const QString &option : question.options)
        if (option.contains(u'\n') || option.contains(u'\r'))
            return QStringLiteral("an option has a line break");
    // The check uses the flattened title, because that is the text the reader would meet; a match
    // would be taken as an ANSWER line with no question.
    if (AnswerLine().match(OneLine(question.title)).hasMatch())
        return QStringLiteral("its text starts like an ANSWER line");
    return {};
}

}  // namespace

namespace AikenFormat {

void Read(const QString &fileName, const QByteArray &bytes, BankImportBuilder &builder, ImportProblems &problems)
{
    // The raw bytes are turned into text by CsvTable::DecodeText before line splitting.
    AikenReader(fileName, builder, problems).Read(CsvTable::DecodeText(bytes));
}

QByteArray Write(const BankContent &content, QStringList &warnings)
{
    QString text;
    int explanations = 0;
    for (const BankChapter &chapter : content.chapters)
        for (const BankQuestion &question : chapter.questions) {
            const QString name = QStringLiteral("question %1").arg(question.id);
            const QString reason = LeftOutReason(question);
            if (!reason.isEmpty()) {
                warnings.append(QStringLiteral("%1 left out: %2").arg(name, reason));
                continue;
            }
            const QString title = OneLine(question.title);
            // This warning is given only when the title actually had line breaks; flattening alone
            // changes nothing else.
            if (question.title.contains(u'\n') || question.title.contains(u'\r'))
                warnings.append(QStringLiteral("%1: its lines are joined by spaces, as Aiken holds one line per "
                                               "question text")
                                    .arg(name));
            // Explanations are counted here and reported once, in a single summary warning after
            // the loop.
            if (!question.explain.isEmpty())
                ++explanations;
            text += title + u'\n';
            for (int i = 0; i < question.options.size(); ++i)
                text += BankRules::OptionLetter(i) + QStringLiteral(". ") + question.options.at(i) + u'\n';
            // The blank line after ANSWER keeps questions apart, matching the reader's rule that a
            // blank line ends a question.
            text += QStringLiteral("ANSWER: ") + question.answer + QStringLiteral("\n\n");
        }
    if (explanations > 0)
        warnings.append(QStringLiteral("%1 explanations left out: Aiken has no place for them").arg(explanations));
    return text.toUtf8();
}

}  // namespace AikenFormat
