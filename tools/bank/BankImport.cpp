/*
 * Builds a bank from CSV, Aiken or GIFT files and writes it as a source folder, and exports a
 * source folder back into one of those formats. ReadFiles hands each file's bytes, together with a
 * BankImportBuilder and an ImportProblems, to the format's reader; the builder's Add files each
 * question under a chapter, source, subject and style found or created by name in first-seen
 * order. Finish then assigns ids and converts everything into BankContent. ImportProblems gathers
 * rejections and warnings labelled with their place, and Import throws before writing anything if
 * any rejection was recorded. ImportRules holds the kind names and answer parsing that the readers
 * share.
 */
#include "BankImport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "AikenFormat.h"
#include "BankCsvFormat.h"
#include "BankDumper.h"
#include "BankError.h"
#include "BankRules.h"
#include "BankSource.h"
#include "GiftFormat.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"

// Column numbers become spreadsheet letters with no zero digit: 1 gives A, 26 gives Z, 28 gives AB
// (n=28 adds B and goes to 1, which adds A); zero or below gives an empty string.
QString ImportPlace::ColumnLetters(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString ImportPlace::Text() const
{
    QString text = file;
    if (line > 0)
        text += (spreadsheet ? QStringLiteral(": row %1") : QStringLiteral(": line %1")).arg(line);
    if (column > 0) {
        text += spreadsheet ? QStringLiteral(", column ") + ColumnLetters(column)
                            : QStringLiteral(", column %1").arg(column);
        if (!columnName.isEmpty())
            text += QStringLiteral(" (") + columnName + u')';
    }
    return text;
}

void ImportProblems::Reject(const ImportPlace &place, const QString &reason)
{
    m_rejections.append(place.Text() + QStringLiteral(": ") + reason);
}

void ImportProblems::Warn(const ImportPlace &place, const QString &warning)
{
    m_warnings.append(place.Text() + QStringLiteral(": ") + warning);
}

namespace {

// The first hundred messages and a count of the rest: a file wrong throughout
// would otherwise bury the first faults under the rest.
QStringList Shown(const QStringList &messages)
{
    // For 250 messages this gives the first 100 plus "... and 150 more".
    constexpr qsizetype shown = 100;
    QStringList lines = messages.mid(0, shown);
    if (messages.size() > shown)
        lines.append(QStringLiteral("... and %1 more").arg(messages.size() - shown));
    return lines;
}

}  // namespace

QStringList ImportProblems::Warnings() const
{
    return Shown(m_warnings);
}

void ImportProblems::ThrowIfRejected() const
{
    if (m_rejections.isEmpty())
        return;
    // The closing count covers every rejection, not only the hundred shown.
    throw BankError(Shown(m_rejections).join(u'\n')
                    + QStringLiteral("\n%1 rejected; nothing was written")
                          .arg(m_rejections.size() == 1 ? QStringLiteral("1 problem")
                                                        : QStringLiteral("%1 problems").arg(m_rejections.size())));
}

namespace ImportRules {

namespace {

// Maps a kind name to its type code; the name is UTF-16 so it can be compared with QString
// directly.
struct KindAlias
{
    const char16_t *name;
    const char *type;
};

// The seven kind names first: they are also the names of the styles that
// Aiken and GIFT imports create.
const KindAlias kKinds[] = {
    {u"单选题", "ATEST"},     {u"多选题", "XTEST"},      {u"共用题干题", "A3TEST"},    {u"共用选项题", "BTEST"},
    {u"判断题", "PDTEST"},    {u"填空题", "TKTEST"},     {u"简答题", "JDTEST"},        {u"单项选择题", "ATEST"},
    {u"多项选择题", "XTEST"}, {u"案例分析题", "A3TEST"}, {u"共用备选答案题", "BTEST"}, {u"是非题", "PDTEST"},
    {u"问答题", "JDTEST"},
};
// Only the first seven entries are the kinds' own names; KindName and KindNames read just these,
// so the later aliases are accepted as input but never written out.
constexpr int kKindNames = 7;

}  // namespace

QString DefaultSource()
{
    return QStringLiteral("导入");
}

QString DefaultSubject()
{
    return QStringLiteral("导入");
}

QString KindOf(const QString &styleText)
{
    // A listed name is matched exactly after trimming; otherwise the text is upper-cased and kept
    // only if BankRules knows it as a type code, so " atest " gives ATEST, 单项选择题 gives ATEST, and
    // anything else gives an empty string.
    const QString text = styleText.trimmed();
    for (const KindAlias &alias : kKinds)
        if (text == QString::fromUtf16(alias.name))
            return QString::fromLatin1(alias.type);
    const QString code = text.toUpper();
    return BankRules::IsQuestionType(code) ? code : QString();
}

QString KindName(const QString &type)
{
    // Reverse of KindOf over the seven main names; an unknown type comes back unchanged.
    for (int i = 0; i < kKindNames; ++i)
        if (type == QLatin1String(kKinds[i].type))
            return QString::fromUtf16(kKinds[i].name);
    return type;
}

QStringList KindNames()
{
    QStringList names;
    for (int i = 0; i < kKindNames; ++i)
        names.append(QString::fromUtf16(kKinds[i].name));
    return names;
}

int MaxOptions(const QString &type)
{
    return BankRules::MaxOptions(type);
}

// Skips spaces and the listed separators, upper-cases, drops repeats and sorts: "b, a，A" gives
// "AB". On any fault it returns an empty string and sets problem, which is left untouched on
// success; with single set, more than one distinct letter fails.
QString ChoiceAnswer(const QString &typed, const QStringList &options, bool single, QString &problem)
{
    QString letters;
    for (const QChar c : typed) {
        if (c.isSpace() || QStringLiteral(",，、;；").contains(c))
            continue;
        const QChar letter = c.toUpper();
        // Letters are checked after upper-casing, so lower case is accepted but anything outside
        // A-Z fails.
        if (letter < u'A' || letter > u'Z') {
            problem = QStringLiteral("\"%1\" is not an option letter").arg(c);
            return {};
        }
        const int index = letter.unicode() - u'A';
        // With four options, E has index 4 and fails; the message names the last valid letter,
        // taken from BankRules::OptionLetter of the last index.
        if (index >= options.size()) {
            problem = options.isEmpty() ? QStringLiteral("answer letter %1 has no option").arg(letter)
                                        : QStringLiteral("answer letter %1 has no option (the options are A-%2)")
                                              .arg(letter)
                                              .arg(BankRules::OptionLetter(int(options.size()) - 1));
            return {};
        }
        // A letter may not point at an option that is only blank.
        if (options.at(index).trimmed().isEmpty()) {
            problem = QStringLiteral("answer letter %1 names an empty option").arg(letter);
            return {};
        }
        if (!letters.contains(letter))
            letters += letter;
    }
    if (letters.isEmpty()) {
        problem = QStringLiteral("the answer is empty");
        return {};
    }
    if (single && letters.size() > 1) {
        problem = QStringLiteral("one answer letter expected, not \"%1\"").arg(typed.trimmed());
        return {};
    }
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Returns "A" for true, "B" for false and an empty string when the text is not recognised. With
// exactly two options the typed text is first matched against the option texts exactly, so for
// options 错误 and 正确 the answer 正确 gives B; only then are the word lists tried on the upper-cased
// text, so "true" and "t" also work.
QString TrueFalseAnswer(const QString &typed, const QStringList &options)
{
    const QString text = typed.trimmed();
    const QString upper = text.toUpper();
    static const QStringList trueWords = {QStringLiteral("A"),    QStringLiteral("正确"), QStringLiteral("对"),
                                          QStringLiteral("√"),    QStringLiteral("✓"),    QStringLiteral("T"),
                                          QStringLiteral("TRUE"), QStringLiteral("是")};
    static const QStringList falseWords = {QStringLiteral("B"),     QStringLiteral("错误"), QStringLiteral("错"),
                                           QStringLiteral("×"),     QStringLiteral("✗"),    QStringLiteral("F"),
                                           QStringLiteral("FALSE"), QStringLiteral("否")};
    if (options.size() == 2 && !text.isEmpty()) {
        if (text == options.at(0).trimmed())
            return QStringLiteral("A");
        if (text == options.at(1).trimmed())
            return QStringLiteral("B");
    }
    if (trueWords.contains(upper))
        return QStringLiteral("A");
    if (falseWords.contains(upper))
        return QStringLiteral("B");
    return {};
}

}  // namespace ImportRules

BankImportBuilder::BankImportBuilder(ImportProblems &problems) : m_problems(problems)
{
}

int BankImportBuilder::CatalogueId(std::vector<BankCatalogueEntry> &entries, const QString &name)
{
    for (const BankCatalogueEntry &entry : entries)
        if (entry.name == name)
            return entry.id;
    const int id = int(entries.size()) + 1;
    entries.push_back({id, name, id, {}});
    return id;
}

// Style identity is name and type together: one name used with two types makes two styles. A new
// style takes its name as its explanation.
int BankImportBuilder::StyleId(const QString &name, const QString &type)
{
    for (const BankStyle &style : m_content.styles)
        if (style.name == name && style.type == type)
            return style.id;
    BankStyle style;
    style.id = int(m_content.styles.size()) + 1;
    style.name = name;
    style.type = type;
    style.explain = name;
    style.sortId = style.id;
    m_content.styles.push_back(style);
    return style.id;
}

// Chapters are keyed by subject id, source id and name, so one chapter name under another subject
// or source makes another chapter. The value returned is the index in chapters, which is the
// chapter's id minus one, not the id itself.
int BankImportBuilder::ChapterId(const ImportQuestion &question)
{
    const int sourceId = CatalogueId(m_content.sources, question.source);
    const int subjectId = CatalogueId(m_content.subjects, question.subject);
    const QString key = QStringLiteral("%1/%2/").arg(subjectId).arg(sourceId) + question.chapter;
    const auto found = m_chapterIndex.constFind(key);
    if (found != m_chapterIndex.constEnd())
        return found.value();
    BankChapter chapter;
    chapter.id = int(m_content.chapters.size()) + 1;
    chapter.sourceId = sourceId;
    chapter.subjectId = subjectId;
    chapter.name = question.chapter;
    chapter.sortId = chapter.id;
    m_content.chapters.push_back(chapter);
    const int index = int(m_content.chapters.size()) - 1;
    m_chapterIndex.insert(key, index);
    return index;
}

// Records the chapter index beside the question, and creates the style now so styles are numbered
// in reading order; Finish looks the style up again.
void BankImportBuilder::Add(ImportQuestion question)
{
    m_chapterOf.push_back(ChapterId(question));
    StyleId(question.styleName, question.type);
    m_questions.push_back(std::move(question));
}

// The 64-bit hash is folded into the derived-id range by a modulo, so different texts can land on
// the same id; Claim resolves that.
int BankImportBuilder::DerivedId(const QString &key)
{
    // FNV-1a over the UTF-8 bytes: the same texts give the same id on every
    // machine and Qt version (qHash is seeded per process).
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : key.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    constexpr quint64 span = quint64(LastDerivedId - FirstDerivedId + 1);
    return FirstDerivedId + int(hash % span);
}

// Steps upward past taken ids, wrapping from LastDerivedId back to FirstDerivedId, and marks the
// result taken. On a clash the question read first keeps the hashed id.
int BankImportBuilder::Claim(QSet<int> &taken, int id)
{
    while (taken.contains(id))
        id = id >= LastDerivedId ? FirstDerivedId : id + 1;
    taken.insert(id);
    return id;
}

// Two passes: every id given in a file is claimed and checked for duplicates before any id is
// derived.
void BankImportBuilder::AssignIds()
{
    // Ids given in the files first, so a derived id never takes one of them.
    QSet<int> questionIds;
    // Item ids need only be unique within one question type, so a shared-stem item and a
    // shared-option item may share a number.
    QHash<QString, QSet<int>> itemIds;  // by the kind of the group
    QHash<QString, ImportPlace> firstPlace;
    // A repeated given id is rejected with the place where it first appeared, not renumbered; the
    // table name in the key keeps question 5 and item 5 apart.
    auto claimGiven = [&](QSet<int> &taken, const QString &table, int id, const ImportPlace &place) {
        const QString key = table + u'/' + QString::number(id);
        if (taken.contains(id)) {
            m_problems.Reject(
                place, QStringLiteral("id %1 is given twice (first at %2)").arg(id).arg(firstPlace.value(key).Text()));
            return;
        }
        taken.insert(id);
        firstPlace.insert(key, place);
    };
    for (const ImportQuestion &question : m_questions) {
        if (question.id > 0)
            claimGiven(questionIds, QStringLiteral("question"), question.id, question.idPlace);
        for (const ImportItem &item : question.items)
            if (item.id > 0)
                claimGiven(itemIds[question.type], question.type + QStringLiteral(" item"), item.id, item.idPlace);
    }
    // The unit-separator control character between parts keeps subject "a" with chapter "bc"
    // distinct from subject "ab" with chapter "c".
    const QChar separator(0x1F);
    for (ImportQuestion &question : m_questions) {
        // A shared-option group may have no text of its own: its options name it.
        QString key =
            question.subject + separator + question.chapter + separator + question.type + separator + question.title;
        if (question.type == u"BTEST")
            key += separator + question.options.join(separator);
        if (question.id <= 0)
            question.id = Claim(questionIds, DerivedId(key));
        for (ImportItem &item : question.items)
            if (item.id <= 0)
                item.id = Claim(itemIds[question.type], DerivedId(key + separator + item.title));
    }
}

// Ids are assigned first, so duplicate-id rejections are recorded before Import calls
// ThrowIfRejected. The content is moved out at the end, so the builder's BankContent is left
// moved-from while its questions stay.
BankContent BankImportBuilder::Finish(const BankAppInfo &appInfo)
{
    AssignIds();
    m_content.appInfo = appInfo;
    m_content.testBgColor = BankRules::DefaultTestBgColor();
    for (size_t i = 0; i < m_questions.size(); ++i) {
        ImportQuestion &imported = m_questions[i];
        // m_chapterOf holds the index ChapterId returned, parallel to m_questions.
        BankChapter &chapter = m_content.chapters[size_t(m_chapterOf[i])];
        BankQuestion question;
        question.id = imported.id;
        question.tableId = imported.id;
        question.type = imported.type;
        question.styleId = StyleId(imported.styleName, imported.type);
        question.title = imported.title;
        question.options = imported.options;
        question.answer = imported.answer;
        question.explain = imported.explain;
        // Fills in the same defaults BankDumper compares against: default true/false options when
        // none were given, and an option count for single, multiple and shared-option questions,
        // which the dump then leaves out.
        if (question.type == u"PDTEST" && question.options.isEmpty())
            question.options = BankRules::DefaultTrueFalseOptions();
        if (question.type == u"ATEST" || question.type == u"XTEST" || question.type == u"BTEST")
            question.itemNum = BankRules::CountOptions(question.options);
        int position = 0;
        for (const ImportItem &importedItem : imported.items) {
            BankItem item;
            item.id = importedItem.id;
            item.title = importedItem.title;
            item.options = importedItem.options;
            item.answer = importedItem.answer;
            item.explain = importedItem.explain;
            if (question.type == u"A3TEST")
                item.itemNum = BankRules::CountOptions(item.options);
            // Both numbers are the item's 1-based position in its group.
            item.itemOrder = item.orderId = ++position;
            item.imgId = BankRules::DefaultImgId(item);
            question.items.push_back(std::move(item));
        }
        question.imgId = BankRules::DefaultImgId(question);
        // Order numbers follow reading order within each chapter, starting at 1.
        question.orderId = int(chapter.questions.size()) + 1;
        chapter.questions.push_back(std::move(question));
    }
    return std::move(m_content);
}

namespace BankImport {

QStringList Formats()
{
    return {QStringLiteral("csv"), QStringLiteral("aiken"), QStringLiteral("gift")};
}

// The data version is today's year and month, e.g. 2024.03; an empty name takes the default title.
BankAppInfo DefaultAppInfo(const QString &name)
{
    BankAppInfo info;
    info.appName = name.isEmpty() ? QStringLiteral("Quizora 考试练习") : name;
    info.appEName = QStringLiteral("Quizora");
    info.appVersion = QStringLiteral("1.0");
    info.dbVersion = QDate::currentDate().toString(QStringLiteral("yyyy.MM"));
    return info;
}

// An unreadable file is rejected and skipped so the other files still report their problems; an
// unknown format throws on the first readable file.
void ReadFiles(const QString &format, const QStringList &files, BankImportBuilder &builder, ImportProblems &problems)
{
    for (const QString &fileName : files) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            problems.Reject({fileName, 0, 0, false, {}}, QStringLiteral("cannot read the file"));
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (format == u"csv")
            BankCsvFormat::Read(fileName, bytes, builder, problems);
        else if (format == u"aiken")
            AikenFormat::Read(fileName, bytes, builder, problems);
        else if (format == u"gift")
            GiftFormat::Read(fileName, bytes, builder, problems);
        else
            throw BankError(QStringLiteral("unknown format \"%1\" (use csv, aiken or gift)").arg(format));
    }
}

Result Import(const QString &format, const QStringList &files, const QString &outDir, const BankAppInfo &appInfo)
{
    if (!Formats().contains(format))
        throw BankError(QStringLiteral("unknown format \"%1\" (use csv, aiken or gift)").arg(format));
    const QDir dir(outDir);
    // A missing folder is allowed; only one that exists and holds anything is refused.
    if (dir.exists() && !dir.isEmpty())
        throw EInOutError(QStringLiteral("%1: the folder is not empty").arg(outDir));
    ImportProblems problems;
    BankImportBuilder builder(problems);
    ReadFiles(format, files, builder, problems);
    // "No questions found" is added only when nothing else was rejected, so it never hides the
    // real faults.
    if (!problems.HasRejections() && builder.QuestionCount() == 0)
        problems.Reject({files.join(QStringLiteral(", ")), 0, 0, false, {}}, QStringLiteral("no questions found"));
    // Finish runs before the check because assigning ids can add rejections of its own.
    BankContent content = builder.Finish(appInfo);
    problems.ThrowIfRejected();
    Result result;
    result.questions = builder.QuestionCount();
    result.warnings = problems.Warnings();
    // No pictures folder is passed, so no pictures are copied.
    BankDumper(std::move(content), outDir).Write();
    return result;
}

}  // namespace BankImport

namespace BankExport {

QByteArray Export(const QString &format, const BankContent &content, QStringList &warnings)
{
    if (format == u"csv")
        return BankCsvFormat::Write(content, warnings);
    if (format == u"aiken")
        return AikenFormat::Write(content, warnings);
    if (format == u"gift")
        return GiftFormat::Write(content, warnings);
    throw BankError(QStringLiteral("unknown format \"%1\" (use csv, aiken or gift)").arg(format));
}

// The whole source folder is read and exported into memory before the output file is saved, so a
// read error saves nothing.
QStringList ExportFolder(const QString &format, const QString &sourceDir, const QString &outFile)
{
    if (!QFileInfo(sourceDir).isDir())
        throw BankError(QStringLiteral("%1: no such source folder").arg(sourceDir));
    QStringList warnings;
    const QByteArray bytes = Export(format, BankSource::Read(sourceDir), warnings);
    SaveFileBytes(bytes, outFile);
    return warnings;
}

}  // namespace BankExport
