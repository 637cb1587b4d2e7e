/*
 * Converts between GIFT question text and the bank's records. Read makes every line end a single
 * '\n' and hands the decoded text to GiftReader. GiftReader gathers lines into blocks separated by
 * blank lines and follows the latest $CATEGORY as subject and chapter. It parses each block into
 * an ImportQuestion for the builder and reports rejections and warnings with positions in the
 * file. Texts go through Unescape and, unless marked plain or markdown, HtmlToText, which collects
 * the dropped tag names of each question for one warning. Write goes the other way, escaping every
 * text with Escape and writing one category line per chapter before its first kept question.
 */
#include "GiftFormat.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "BankImport.h"
#include "BankRules.h"
#include "CsvTable.h"

namespace {

// Characters the reader treats as syntax anywhere in a text; Escape backslashes them and Unescape
// turns the backslashed form back into the character.
const QString kSpecial = QStringLiteral("~=#{}:");
// Escaped only at the start of a text, where the reader takes them as a weight
// or a text format.
const QString kSpecialAtStart = QStringLiteral("%[");
// Put where the answer block stood when question text follows the block: this one for every kind
// but fill-in (TKTEST), which takes kFillBlank.
const QString kChoiceBlank = QStringLiteral("（　）");
const QString kFillBlank = QStringLiteral("______");

// The first `needle` at or after `from` that is not escaped by a backslash.
qsizetype FindUnescaped(const QString &text, const QString &needle, qsizetype from, qsizetype to = -1)
{
    // A negative `to` means the end of the text.
    const qsizetype end = to < 0 ? text.size() : to;
    for (qsizetype i = from; i < end; ++i) {
        // A backslash skips the character after it, so "\{" is never found when looking for "{".
        if (text.at(i) == u'\\') {
            ++i;
            continue;
        }
        // A match must lie wholly before `end`, so a needle that straddles `to` is not found.
        if (QStringView(text).mid(i, needle.size()) == needle && i + needle.size() <= end)
            return i;
    }
    return -1;
}

// Turns GIFT escapes into characters. A backslash before a special character or another backslash
// gives that character, and "\n" gives a line break. Any other backslash, a trailing one included,
// stays as written with the character after it, so "a\~b\qc" becomes "a~b\qc".
QString Unescape(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (kSpecial.contains(next) || kSpecialAtStart.contains(next) || next == u'\\') {
                plain += next;
                ++i;
                continue;
            }
            if (next == u'n') {
                plain += u'\n';
                ++i;
                continue;
            }
        }
        plain += c;
    }
    return plain;
}

// The format a text at `from` starts with ("[html]" or the like; "moodle",
// GIFT's default, when none) and where the text after the marker starts.
std::pair<QString, qsizetype> Format(const QString &text, qsizetype from)
{
    // Anchored at `from`, so a marker counts only when it follows optional whitespace there; for
    // example "  [plain]x" read at 0 gives ("plain", 9).
    static const QRegularExpression marker(QStringLiteral("\\s*\\[(html|moodle|plain|markdown)\\]"));
    const QRegularExpressionMatch match =
        marker.match(text, from, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return {QStringLiteral("moodle"), from};
    return {match.captured(1), match.capturedEnd(0)};
}

// Appends the character of the entity at `at` ("&amp;", "&#25105;", "&#x4E00;")
// and returns the offset after it; an unknown one stays as written.
qsizetype AppendEntity(const QString &html, qsizetype at, QString &text)
{
    // A decimal code of up to seven digits, a hex code of up to six, or a name; the closing ';' is
    // required.
    static const QRegularExpression entity(QStringLiteral("&(?:#([0-9]{1,7})|#[xX]([0-9a-fA-F]{1,6})|([A-Za-z]+));"));
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QStringLiteral(" ")}};
    const QRegularExpressionMatch match =
        entity.match(html, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    QString character;
    // An unknown name gives an empty string from the table, so it falls through to the branch that
    // keeps the '&'.
    if (match.hasMatch() && match.hasCaptured(3)) {
        character = named.value(match.captured(3));
    } else if (match.hasMatch()) {
        const bool decimal = match.hasCaptured(1);
        const char32_t code = match.captured(decimal ? 1 : 2).toUInt(nullptr, decimal ? 10 : 16);
        // Zero, values above the Unicode range and surrogate halves are no characters, so such
        // references also stay as written.
        if (code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code))
            character = QString::fromUcs4(&code, 1);
    }
    // Only the '&' is consumed here; HtmlToText then copies the rest of the reference character by
    // character, so "&foo;" comes out unchanged.
    if (character.isEmpty()) {
        text += u'&';
        return at + 1;
    }
    text += character;
    return match.capturedEnd(0);
}

// Reads the tag from `at` to its ">" at `close` and returns the offset after
// it: <br> and <p> give line breaks, other tags are left out and named in
// `dropped`, and a script or style goes with its content.
qsizetype ReadTag(const QString &html, qsizetype at, qsizetype close, QString &text, QStringList &dropped)
{
    // Matches the tag name right after '<' or '</'; a "<!" comment or declaration has no name here
    // and is skipped whole up to `close`.
    static const QRegularExpression tag(QStringLiteral("</?([A-Za-z][A-Za-z0-9]*)"));
    const QRegularExpressionMatch match =
        tag.match(html, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())  // a comment or a declaration
        return close + 1;
    const QString name = match.captured(1).toLower();
    if (name == u"br") {
        text += u'\n';
        return close + 1;
    }
    if (name == u"p") {
        // A paragraph starts and ends a line of its own.
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        return close + 1;
    }
    const QString shown = u'<' + name + u'>';
    if (!dropped.contains(shown))
        dropped.append(shown);
    // `at` holds the '<', so the character after it tells a closing tag from an opening one.
    const bool opening = html.at(at + 1) != u'/';
    if (opening && (name == u"script" || name == u"style")) {
        // A script or style opener skips to the '>' of its closing tag, found case-insensitively;
        // without a closing tag the rest of the HTML is dropped.
        const qsizetype end = html.indexOf(QStringLiteral("</") + name, close, Qt::CaseInsensitive);
        const qsizetype endClose = end < 0 ? -1 : html.indexOf(u'>', end);
        return endClose < 0 ? html.size() : endClose + 1;
    }
    return close + 1;
}

// HTML as the bank's plain texts hold it: line breaks and characters.
QString HtmlToText(const QString &html, QStringList &dropped)
{
    QString text;
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        const QChar next = i + 1 < html.size() ? html.at(i + 1) : QChar();
        // A '<' starts a tag only when a '>' follows somewhere and the next character is a letter,
        // '/' or '!'; otherwise, as in "a < b", it stays as text.
        const qsizetype close = c == u'<' ? html.indexOf(u'>', i) : -1;
        if (c == u'&') {
            i = AppendEntity(html, i, text);
        } else if (close > 0 && (next.isLetter() || next == u'/' || next == u'!')) {
            i = ReadTag(html, i, close, text, dropped);
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

// Trims one side only: the text before an answer block keeps its trailing space and the text after
// keeps its leading space, so the blank between them stays spaced.
QString LeftTrimmed(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

QString RightTrimmed(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

// One answer of an answer block: its mark (= or ~), weight and text.
struct Answer
{
    // '=' or '~', the character the answer started with.
    QChar mark;
    // Set only when written as %n%; an absent weight counts as 100 when a fill-in answer is picked
    // and as 0 when a choice answer is judged right.
    std::optional<double> weight;
    // What is left after the feedback, weight, format marker and escapes are removed, trimmed.
    QString text;
    // Block offset of the answer's mark, where messages about it point.
    qsizetype offset = 0;
    bool pairs = false;  // holds "->", as the answers of a matching question do
};

// Holds the state of reading one file: the subject and chapter of the latest $CATEGORY, the block
// being gathered with the offset where each of its lines starts, and the tags dropped for the
// current question.
class GiftReader
{
public:
    GiftReader(const QString &fileName, BankImportBuilder &builder, ImportProblems &problems)
        : m_file(fileName), m_builder(builder), m_problems(problems)
    {
        // Before any $CATEGORY, questions go to the default subject and a chapter named after the
        // file.
        SetCategory(QString());
    }

    void Read(const QString &text)
    {
        // The text reaching here has only '\n' line ends, so nothing else needs splitting.
        const QStringList lines = text.split(u'\n');
        int depth = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const QString trimmed = line.trimmed();
            // A comment line is skipped even inside a block and does not end it.
            if (trimmed.startsWith(QStringLiteral("//")))
                continue;
            // A blank line ends a question only outside braces, so an answer block may hold blank
            // lines.
            if (trimmed.isEmpty() && depth == 0) {
                EndBlock();
                continue;
            }
            // A category line ends the current block and applies to the questions after it.
            if (depth == 0 && trimmed.startsWith(QStringLiteral("$CATEGORY:"))) {
                EndBlock();
                SetCategory(trimmed.mid(10).trimmed());
                continue;
            }
            // m_blockLine is the 1-based file line of the block's first line.
            if (m_block.isEmpty())
                m_blockLine = i + 1;
            else
                m_block += u'\n';
            // Where this line starts within m_block, for Place.
            m_lineStarts.append(m_block.size());
            m_block += line;
            // Depth counts unescaped braces across lines and never drops below zero.
            for (qsizetype c = 0; c < line.size(); ++c) {
                if (line.at(c) == u'\\')
                    ++c;
                else if (line.at(c) == u'{')
                    ++depth;
                else if (line.at(c) == u'}')
                    depth = std::max(0, depth - 1);
            }
        }
        // The last block needs no blank line after it.
        EndBlock();
    }

private:
    // Finds the last line starting at or before `offset` and a 1-based column in it; with lines
    // starting at 0 and 12, offset 15 gives line m_blockLine + 1, column 4.
    ImportPlace Place(qsizetype offset) const
    {
        int index = 0;
        while (index + 1 < m_lineStarts.size() && m_lineStarts.at(index + 1) <= offset)
            ++index;
        return {m_file, m_blockLine + index, int(offset - m_lineStarts.value(index)) + 1, false, {}};
    }

    // Texts in HTML, GIFT's default, as the bank holds them; plain and Markdown texts as written.
    QString PlainText(const QString &format, const QString &text)
    {
        return format == u"plain" || format == u"markdown" ? text : HtmlToText(text, m_droppedTags);
    }

    // An answer or feedback: its own format marker, GIFT escapes and format.
    QString TextOf(const QString &raw)
    {
        // The format marker is read at the start of the raw text, before escapes are removed.
        const auto [format, start] = Format(raw, 0);
        return PlainText(format, Unescape(raw.mid(start)));
    }

    // Splits at single '/', a doubled "//" standing for a slash in a name; parts are trimmed and
    // empty ones dropped. For example "$course$/top/Maths/Ch 1//2/Sec" gives subject "Maths" and
    // chapter "Ch 1/2/Sec".
    void SetCategory(const QString &path)
    {
        QStringList parts;
        QString part;
        for (qsizetype i = 0; i < path.size(); ++i) {
            if (path.at(i) == u'/' && i + 1 < path.size() && path.at(i + 1) == u'/') {
                part += u'/';
                ++i;
            } else if (path.at(i) == u'/') {
                parts.append(part.trimmed());
                part.clear();
            } else {
                part += path.at(i);
            }
        }
        parts.append(part.trimmed());
        parts.removeAll(QString());
        // Categories written by the platform start at its context and "top".
        while (!parts.isEmpty() && parts.first().startsWith(u'$') && parts.first().endsWith(u'$'))
            parts.removeFirst();
        if (!parts.isEmpty() && parts.first() == u"top")
            parts.removeFirst();
        if (parts.isEmpty()) {
            // The platform's root category: the questions after it go where uncategorised ones go.
            m_subject = ImportRules::DefaultSubject();
            m_chapter = QFileInfo(m_file).completeBaseName();
            return;
        }
        // The first part is the subject; deeper categories make one chapter, "B/C".
        m_subject = parts.takeFirst();
        // With one part the chapter takes the subject's name.
        m_chapter = parts.isEmpty() ? m_subject : parts.join(u'/');
    }

    void EndBlock()
    {
        // A block of only whitespace gives no question; either way the block state is reset for
        // the next one.
        if (!m_block.trimmed().isEmpty())
            ParseBlock();
        m_block.clear();
        m_lineStarts.clear();
    }

    void ParseBlock()
    {
        const QString &text = m_block;
        qsizetype pos = 0;
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
        int id = 0;
        // A title is optional; only one matching the id pattern sets the id, any other is read
        // past, and the id stays 0.
        if (QStringView(text).mid(pos).startsWith(u"::")) {
            const qsizetype end = FindUnescaped(text, QStringLiteral("::"), pos + 2);
            if (end < 0) {
                m_problems.Reject(Place(pos), QStringLiteral("the title is not closed with ::"));
                return;
            }
            static const QRegularExpression idTitle(QStringLiteral("^题目ID\\s*(\\d+)$"));
            const QRegularExpressionMatch match = idTitle.match(Unescape(text.mid(pos + 2, end - pos - 2)).trimmed());
            if (match.hasMatch())
                id = match.captured(1).toInt();
            pos = end + 2;
        }
        // The format marker after the title applies to the question text both before and after the
        // answer block.
        const auto [format, textStart] = Format(text, pos);
        pos = textStart;
        const qsizetype open = FindUnescaped(text, QStringLiteral("{"), pos);
        if (open < 0) {
            m_problems.Reject(Place(pos), QStringLiteral("the question has no answer block {...}"));
            return;
        }
        const qsizetype close = FindUnescaped(text, QStringLiteral("}"), open + 1);
        if (close < 0) {
            m_problems.Reject(Place(open), QStringLiteral("the answer block is not closed with }"));
            return;
        }
        // Any unescaped '{' after the first block rejects the whole question.
        const qsizetype second = FindUnescaped(text, QStringLiteral("{"), close + 1);
        if (second >= 0) {
            m_problems.Reject(Place(second), QStringLiteral("a question takes one answer block"));
            return;
        }
        ImportQuestion question;
        // Both places point at the start of the block.
        question.place = Place(0);
        question.idPlace = Place(0);
        question.id = id;
        question.subject = m_subject;
        question.chapter = m_chapter;
        question.source = ImportRules::DefaultSource();
        // Cleared before any text of this question is converted, so the warning names only its own
        // tags.
        m_droppedTags.clear();
        const QString before = PlainText(format, Unescape(text.mid(pos, open - pos)));
        const QString after = RightTrimmed(PlainText(format, Unescape(text.mid(close + 1))));
        // Answers are read after the question texts, so tags dropped from them join the same list;
        // a rejection there adds no question.
        if (!ReadAnswers(text, open + 1, close, question))
            return;
        // When text follows the block, a blank marks where it stood: "Paris is the {=capital} of
        // France." gives "Paris is the ______ of France."; otherwise the text before the block is
        // trimmed on both sides.
        const QString blank = question.type == u"TKTEST" ? kFillBlank : kChoiceBlank;
        question.title = after.trimmed().isEmpty() ? before.trimmed() : LeftTrimmed(before) + blank + after;
        if (question.title.isEmpty()) {
            m_problems.Reject(Place(pos), QStringLiteral("the question text is empty"));
            return;
        }
        question.styleName = ImportRules::KindName(question.type);
        // Named by its first line: a warning takes one line.
        if (!m_droppedTags.isEmpty())
            m_problems.Warn(Place(0),
                            QStringLiteral("HTML left out of the question \"%1\": %2")
                                .arg(question.title.section(u'\n', 0, 0), m_droppedTags.join(QStringLiteral(", "))));
        m_builder.Add(std::move(question));
    }

    // Reads the block between `from` and `to` into the question's kind,
    // options, answer and explanation. Returns false when rejected.
    bool ReadAnswers(const QString &text, qsizetype from, qsizetype to, ImportQuestion &question)
    {
        // The first unescaped "####" in the block starts the general feedback, which runs to the
        // closing brace and becomes the explanation.
        const qsizetype feedback = FindUnescaped(text, QStringLiteral("####"), from, to);
        const qsizetype end = feedback < 0 ? to : feedback;
        if (feedback >= 0)
            question.explain = TextOf(text.mid(feedback + 4, to - feedback - 4)).trimmed();
        const QString body = text.mid(from, end - from).trimmed();
        // A block holding only feedback, as in {####text}, is an essay, and the feedback moves to
        // the answer.
        if (body.isEmpty()) {
            // An essay: the general feedback is the reference answer.
            question.type = QStringLiteral("JDTEST");
            question.answer = question.explain;
            question.explain.clear();
            if (question.answer.isEmpty()) {
                m_problems.Reject(Place(from - 1), QStringLiteral("an essay question needs its reference answer as "
                                                                  "general feedback: {####answer}"));
                return false;
            }
            return true;
        }
        // A body starting with '#' is GIFT's numerical form, which this reader rejects.
        if (body.startsWith(u'#')) {
            m_problems.Reject(Place(from - 1), QStringLiteral("numerical questions are not supported"));
            return false;
        }
        // The whole body must be one of the four words in any case, optionally followed by '#'
        // feedback that may span lines; "true#right" gives answer "A" and "F" gives "B".
        static const QRegularExpression trueFalse(QStringLiteral("^(T|TRUE|F|FALSE)\\s*(#.*)?$"),
                                                  QRegularExpression::CaseInsensitiveOption
                                                      | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch tf = trueFalse.match(body);
        if (tf.hasMatch()) {
            question.type = QStringLiteral("PDTEST");
            question.answer = tf.captured(1).at(0).toUpper() == u'T' ? QStringLiteral("A") : QStringLiteral("B");
            return true;
        }
        std::vector<Answer> answers;
        if (!SplitAnswers(text, from, end, answers))
            return false;
        // A single '~' makes the block a choice question; a block of only '=' answers is fill-in.
        bool anyWrong = false;
        for (const Answer &answer : answers)
            anyWrong = anyWrong || answer.mark == u'~';
        if (!anyWrong) {
            // Short answer: the first answer of the highest weight is the one the bank keeps.
            question.type = QStringLiteral("TKTEST");
            // A missing weight counts as 100, and only a strictly greater weight replaces the
            // pick, so ties keep the earliest: {=a =%50%b} keeps "a".
            const Answer *best = &answers.front();
            for (const Answer &answer : answers)
                if (answer.weight.value_or(100) > best->weight.value_or(100))
                    best = &answer;
            question.answer = best->text;
            if (answers.size() > 1)
                m_problems.Warn(Place(from - 1), QStringLiteral("a fill-in question keeps one answer: \"%1\"; the "
                                                                "other accepted answers are left out")
                                                     .arg(best->text));
            return true;
        }
        QString letters;
        // Option letters follow answer order. An answer is right when marked '=' or given a
        // positive weight, so "~%50%x" counts, and "=%-100%x" also counts because of its '='.
        for (size_t i = 0; i < answers.size(); ++i) {
            question.options.append(answers[i].text);
            if (answers[i].mark == u'=' || answers[i].weight.value_or(0) > 0)
                letters += BankRules::OptionLetter(int(i));
        }
        // Both choice kinds use the single-choice limit; the message points at the first answer
        // beyond it.
        const int max = ImportRules::MaxOptions(QStringLiteral("ATEST"));
        if (question.options.size() > max) {
            m_problems.Reject(Place(answers[size_t(max)].offset),
                              QStringLiteral("a choice question takes at most %1 answers").arg(max));
            return false;
        }
        if (question.options.size() < 2) {
            m_problems.Reject(Place(from - 1), QStringLiteral("a choice question needs at least two answers"));
            return false;
        }
        if (letters.isEmpty()) {
            m_problems.Reject(Place(from - 1), QStringLiteral("no right answer: mark it with = or a positive "
                                                              "%weight%"));
            return false;
        }
        // One right letter gives single choice, more give multiple choice: "~%50%a ~%50%b
        // ~%-100%c" gives answer "AB".
        question.type = letters.size() == 1 ? QStringLiteral("ATEST") : QStringLiteral("XTEST");
        question.answer = letters;
        return true;
    }

    // Every unescaped '=' or '~' starts an answer that runs to the next one or to `to`; anything
    // but whitespace before the first mark rejects the block.
    bool SplitAnswers(const QString &text, qsizetype from, qsizetype to, std::vector<Answer> &answers)
    {
        std::vector<qsizetype> starts;
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = text.at(i);
            if (c == u'\\') {
                ++i;
            } else if (c == u'=' || c == u'~') {
                starts.push_back(i);
            } else if (starts.empty() && !c.isSpace()) {
                m_problems.Reject(Place(i), QStringLiteral("an answer starts with = (right) or ~ (wrong)"));
                return false;
            }
        }
        for (size_t n = 0; n < starts.size(); ++n) {
            const qsizetype start = starts[n] + 1;
            const qsizetype end = n + 1 < starts.size() ? starts[n + 1] : to;
            Answer answer;
            answer.mark = text.at(starts[n]);
            answer.offset = starts[n];
            QString raw = text.mid(start, end - start);
            // Looked for in the raw text, before the answer's own feedback is cut off.
            answer.pairs = FindUnescaped(raw, QStringLiteral("->"), 0) >= 0;
            const qsizetype hash = FindUnescaped(raw, QStringLiteral("#"), 0);
            if (hash >= 0)
                raw.truncate(hash);  // the answer's own feedback
            raw = raw.trimmed();
            // A weight is a number between two '%' at the start, so "%33.3%x" gives 33.3 and the
            // text "x"; "%%" or an unclosed weight rejects the block.
            if (raw.startsWith(u'%')) {
                const qsizetype close = raw.indexOf(u'%', 1);
                bool ok = false;
                const double weight = close > 0 ? raw.mid(1, close - 1).toDouble(&ok) : 0;
                if (!ok) {
                    m_problems.Reject(Place(starts[n] + 1), QStringLiteral("a weight is written %50%"));
                    return false;
                }
                answer.weight = weight;
                raw = raw.mid(close + 1);
            }
            // TextOf then takes an optional format marker written after the weight.
            answer.text = TextOf(raw).trimmed();
            if (answer.text.isEmpty()) {
                m_problems.Reject(Place(starts[n]), QStringLiteral("the answer is empty"));
                return false;
            }
            answers.push_back(answer);
        }
        if (answers.empty()) {
            m_problems.Reject(Place(from - 1), QStringLiteral("the answer block holds no answers"));
            return false;
        }
        // Matching pairs every answer with "="; a "~" makes the block a choice whatever its answers hold.
        const bool matching = std::all_of(answers.begin(), answers.end(),
                                          [](const Answer &answer) { return answer.mark == u'=' && answer.pairs; });
        if (matching) {
            m_problems.Reject(Place(answers.front().offset), QStringLiteral("matching questions are not supported"));
            return false;
        }
        return true;
    }

    QString m_file;
    BankImportBuilder &m_builder;
    ImportProblems &m_problems;
    QString m_subject;
    QString m_chapter;
    // The lines of the block being gathered, joined by '\n'; the offsets used by Place and in
    // messages point into it.
    QString m_block;
    int m_blockLine = 0;
    // Offset in m_block where each appended line starts, in order.
    QList<qsizetype> m_lineStarts;
    QStringList m_droppedTags;  // of the question being read
};

// Doubles each '/' so that SetCategory reads the name back as one part: "A/B" is written "A//B".
QString CategoryPart(QString name)
{
    return name.replace(u'/', QStringLiteral("//"));
}

// The share of each right answer to five decimals, dropping trailing zeros and a bare point: 2
// right answers give "50", 3 give "33.33333".
QString Weight(int right)
{
    return QString::number(100.0 / right, 'f', 5).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

}  // namespace

namespace GiftFormat {

// Backslashes the backslash and each special character, and '%' or '[' only at position 0. It
// turns CR LF, CR or LF into "\n" and writes &, < and > as entities, so "a<b" becomes "a&lt;b" and
// "[x]" becomes "\[x]".
QString Escape(const QString &text)
{
    // The reader takes texts as HTML, GIFT's default format.
    static const QHash<QChar, QString> entities{
        {u'&', QStringLiteral("&amp;")}, {u'<', QStringLiteral("&lt;")}, {u'>', QStringLiteral("&gt;")}};
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || kSpecial.contains(c) || (i == 0 && kSpecialAtStart.contains(c)))
            escaped += u'\\';
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;  // one line break, as the reader takes it
        if (c == u'\n' || c == u'\r')
            escaped += QStringLiteral("\\n");
        else
            escaped += entities.value(c, QString(c));
    }
    return escaped;
}

void Read(const QString &fileName, const QByteArray &bytes, BankImportBuilder &builder, ImportProblems &problems)
{
    // Line ends of every system, so that no text keeps a carriage return.
    QString text = CsvTable::DecodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // The reader lives only for this call; everything it finds goes to builder and problems.
    GiftReader(fileName, builder, problems).Read(text);
}

QByteArray Write(const BankContent &content, QStringList &warnings)
{
    // Subject names by id for the category lines; an unknown id gives an empty subject name.
    QHash<int, QString> subjects;
    for (const BankCatalogueEntry &subject : content.subjects)
        subjects.insert(subject.id, subject.name);
    bool otherSources = false;
    // Only a source other than the default one triggers the warning, and only once.
    for (const BankCatalogueEntry &source : content.sources)
        otherSources = otherSources || source.name != ImportRules::DefaultSource();
    if (otherSources)
        warnings.append(QStringLiteral("sources left out: GIFT has no place for them"));
    int shortAnswerExplanations = 0;
    QString text;
    for (const BankChapter &chapter : content.chapters) {
        // Set per chapter, so each chapter writes its category line at most once.
        bool categoryWritten = false;
        for (const BankQuestion &question : chapter.questions) {
            const QString &type = question.type;
            QString reason;
            // Questions with items, choice questions with an empty option and true/false questions
            // whose options are not the default ones are left out with a warning, as GIFT's T and
            // F carry no option texts.
            if (!question.items.empty())
                reason = QStringLiteral("GIFT holds no %1").arg(ImportRules::KindName(type));
            else if ((type == u"ATEST" || type == u"XTEST") && question.options.contains(QString()))
                reason = QStringLiteral("an option is left empty");
            else if (type == u"PDTEST" && question.options != BankRules::DefaultTrueFalseOptions())
                reason = QStringLiteral("its true/false options are not 正确/错误");
            if (!reason.isEmpty()) {
                warnings.append(QStringLiteral("question %1 left out: %2").arg(question.id).arg(reason));
                continue;
            }
            if (!categoryWritten) {
                // A chapter whose questions are all left out gets no category line.
                text += QStringLiteral("$CATEGORY: %1/%2\n\n")
                            .arg(CategoryPart(subjects.value(chapter.subjectId)), CategoryPart(chapter.name));
                categoryWritten = true;
            }
            // The id title lets Read give the question back its id.
            text += QStringLiteral("::题目ID %1::").arg(question.id) + Escape(question.title) + QStringLiteral(" {");
            QString explain = question.explain;
            if (type == u"ATEST" || type == u"XTEST") {
                // In multiple choice each right option gets an equal positive share and each wrong
                // one -100: answer "AC" over four options writes ~%50% before A and C and ~%-100%
                // before B and D.
                const int right = int(question.answer.size());
                for (int i = 0; i < question.options.size(); ++i) {
                    const bool isRight = question.answer.contains(BankRules::OptionLetter(i));
                    text += u'\n';
                    if (type == u"ATEST")
                        text += isRight ? u'=' : u'~';
                    else
                        text += isRight ? QStringLiteral("~%") + Weight(right) + u'%' : QStringLiteral("~%-100%");
                    text += Escape(question.options.at(i));
                }
                text += u'\n';
            } else if (type == u"PDTEST") {
                // Answer "A" writes T and anything else F, the reverse of what Read does.
                text += question.answer == u"A" ? u'T' : u'F';
            } else if (type == u"TKTEST") {
                text += u'=' + Escape(question.answer);
            } else {
                // An essay: the reference answer takes the general feedback.
                if (!explain.isEmpty())
                    ++shortAnswerExplanations;
                // The essay's own explanation is replaced by its reference answer and counted for
                // the warning below.
                explain = question.answer;
            }
            if (!explain.isEmpty()) {
                text += QStringLiteral("####") + Escape(explain);
                // Choice blocks end each line, so the closing brace stands on a line of its own.
                if (type == u"ATEST" || type == u"XTEST")
                    text += u'\n';
            }
            text += QStringLiteral("}\n\n");
        }
    }
    if (shortAnswerExplanations > 0)
        warnings.append(QStringLiteral("%1 explanations of short-answer questions left out: their reference answer "
                                       "takes GIFT's general feedback")
                            .arg(shortAnswerExplanations));
    // The output is UTF-8.
    return text.toUtf8();
}

}  // namespace GiftFormat
