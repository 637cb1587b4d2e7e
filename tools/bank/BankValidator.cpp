/*
 * Checks a BankContent read from a source folder against the bank's rules, adding every fault with
 * its place to a shared BankIssues instead of stopping at the first one. Check runs the catalogue
 * first, because it fills the known source, subject and style ids that the chapter and question
 * checks look up; then chapters with their questions and items; then materials. A field the reader
 * marked unread is skipped, so one fault is not reported twice. When a whole list is marked
 * incomplete, lookups into it are skipped as well, since the missing id might be the unread one.
 * m_seenIds maps table/id keys to the place of their first use, which gives duplicate reports
 * across the whole content.
 */
#include "BankValidator.h"

#include <QDir>
#include <QFileInfo>

#include "BankIssues.h"
#include "BankPaths.h"
#include "BankRules.h"
#include "core/util/FileUtils.h"

namespace {

// "A-D" for four options; the letters a question's answer may use.
QString LetterRange(int count)
{
    // For example, 4 gives "A-D", 1 gives "A", and 0 or less gives "none".
    if (count <= 0)
        return QStringLiteral("none");
    return count == 1 ? QString(BankRules::OptionLetter(0))
                      : QStringLiteral("%1-%2").arg(BankRules::OptionLetter(0)).arg(BankRules::OptionLetter(count - 1));
}

// "an ATEST question", "a BTEST question": the codes are read out letter by
// letter, so the article follows the sound of the first letter's name.
QString WithArticle(const QString &code)
{
    // The letters whose spoken names start with a vowel sound. "XTEST" gets "an", "BTEST" gets
    // "a", and an empty code gets "a".
    static const QString vowelSounds = QStringLiteral("AEFHILMNORSX");
    const bool an = !code.isEmpty() && vowelSounds.contains(code.at(0).toUpper());
    return (an ? QStringLiteral("an ") : QStringLiteral("a ")) + code;
}

}  // namespace

BankValidator::BankValidator(const BankContent &content, QString imagesDir, BankIssues &issues)
    : m_content(content), m_imagesDir(std::move(imagesDir)), m_issues(issues)
{
}

void BankValidator::Check()
{
    CheckCatalogue();
    for (const BankChapter &chapter : m_content.chapters)
        CheckChapter(chapter);
    CheckMaterials();
}

void BankValidator::CheckUnique(const QString &table, const QString &id, const BankPlace &place)
{
    // Table and id are joined into one key, so "source/3" and "subject/3" never clash. The first
    // place is kept, and every later use reports it.
    const QString key = table + u'/' + id;
    const auto seen = m_seenIds.constFind(key);
    if (seen == m_seenIds.constEnd()) {
        m_seenIds.insert(key, place);
        return;
    }
    m_issues.Add(place.Field(QStringLiteral("id")),
                 QStringLiteral("duplicate %1 id %2, first used at %3").arg(table, id, seen->Text()));
}

void BankValidator::CheckCatalogue()
{
    for (const BankCatalogueEntry &source : m_content.sources) {
        // An unread id is neither checked for duplicates nor added to the known ids.
        if (m_issues.IsUnread(source.place.Field(QStringLiteral("id"))))
            continue;
        CheckUnique(QStringLiteral("source"), QString::number(source.id), source.place);
        m_sourceIds.insert(source.id);
    }
    for (const BankCatalogueEntry &subject : m_content.subjects) {
        if (m_issues.IsUnread(subject.place.Field(QStringLiteral("id"))))
            continue;
        CheckUnique(QStringLiteral("subject"), QString::number(subject.id), subject.place);
        m_subjectIds.insert(subject.id);
    }
    for (const BankStyle &style : m_content.styles) {
        if (!m_issues.IsUnread(style.place.Field(QStringLiteral("id")))) {
            CheckUnique(QStringLiteral("style"), QString::number(style.id), style.place);
            // The type is recorded even when it is unknown; CheckQuestion only compares it when
            // IsQuestionType accepts it.
            m_styleTypes.insert(style.id, style.type);
        }
        if (!m_issues.IsUnread(style.place.Field(QStringLiteral("type"))) && !BankRules::IsQuestionType(style.type))
            m_issues.Add(style.place.Field(QStringLiteral("type")),
                         QStringLiteral("unknown style type \"%1\" (one of %2)")
                             .arg(style.type, BankRules::QuestionTypes().join(QStringLiteral(", "))));
        if (style.score < 0)
            m_issues.Add(style.place.Field(QStringLiteral("score")), QStringLiteral("must not be negative"));
    }
}

void BankValidator::CheckChapter(const BankChapter &chapter)
{
    if (!m_issues.IsUnread(chapter.place.Field(QStringLiteral("id"))))
        CheckUnique(QStringLiteral("chapter"), QString::number(chapter.id), chapter.place);
    // Skipped when the sources list is incomplete, since the chapter's source might be the one
    // whose id could not be read.
    if (!m_issues.IsUnread(chapter.place.Field(QStringLiteral("source")))
        && !m_issues.IsIncomplete(QStringLiteral("sources")) && !m_sourceIds.contains(chapter.sourceId))
        m_issues.Add(chapter.place.Field(QStringLiteral("source")),
                     QStringLiteral("unknown source %1 (not in bank.json)").arg(chapter.sourceId));
    if (!m_issues.IsUnread(chapter.place.Field(QStringLiteral("subject")))
        && !m_issues.IsIncomplete(QStringLiteral("subjects")) && !m_subjectIds.contains(chapter.subjectId))
        m_issues.Add(chapter.place.Field(QStringLiteral("subject")),
                     QStringLiteral("unknown subject %1 (not in bank.json)").arg(chapter.subjectId));
    for (const BankQuestion &question : chapter.questions)
        CheckQuestion(question);
}

void BankValidator::CheckQuestion(const BankQuestion &question)
{
    CheckQuestionIds(question);
    // A question of unknown kind was reported by the reader; its body was not read.
    const QString &type = question.type;
    const bool knownType = BankRules::IsQuestionType(type);
    const auto styleType = m_styleTypes.constFind(question.styleId);
    const bool styleRead = !m_issues.IsUnread(question.place.Field(QStringLiteral("style")));
    // An unknown style is reported only when the styles list is complete. A type mismatch is
    // reported only when both the question's type and the style's type are known, because an
    // unknown type is already reported elsewhere.
    if (styleRead && styleType == m_styleTypes.constEnd()) {
        if (!m_issues.IsIncomplete(QStringLiteral("styles")))
            m_issues.Add(question.place.Field(QStringLiteral("style")),
                         QStringLiteral("unknown style %1 (not in bank.json)").arg(question.styleId));
    } else if (styleRead && knownType && *styleType != type && BankRules::IsQuestionType(*styleType))
        m_issues.Add(question.place.Field(QStringLiteral("type")),
                     QStringLiteral("%1 question cannot belong to style %2, whose type is %3")
                         .arg(WithArticle(type))
                         .arg(question.styleId)
                         .arg(*styleType));
    if (!knownType)
        return;

    const BankPlace options = question.place.Field(QStringLiteral("options"));
    const BankPlace answer = question.place.Field(QStringLiteral("answer"));
    const bool optionsRead = !m_issues.IsUnread(question.place.Field(QStringLiteral("options")));
    // The answer is judged only when the options were read too, since its letters are checked
    // against them.
    const bool answerRead = optionsRead && !m_issues.IsUnread(question.place.Field(QStringLiteral("answer")));
    if (type == u"ATEST" || type == u"XTEST") {
        if (optionsRead)
            CheckOptions(options, question.options, BankRules::MaxOptions(type));
        if (answerRead)
            CheckChoiceAnswer(answer, question.answer, question.options, type == u"ATEST");
    } else if (type == u"PDTEST") {
        if (optionsRead && question.options.size() != 2)
            m_issues.Add(
                options,
                QStringLiteral("a true/false question needs exactly 2 options, not %1").arg(question.options.size()));
        // A or B is required first; the general check then confirms that the chosen option exists
        // and is not empty.
        if (answerRead && question.answer != u"A" && question.answer != u"B")
            m_issues.Add(
                answer,
                QStringLiteral("the answer of a true/false question must be A or B, not \"%1\"").arg(question.answer));
        else if (answerRead)
            CheckChoiceAnswer(answer, question.answer, question.options, true);
    } else if (type == u"BTEST") {
        // A shared-options group has no answer of its own; CheckItems judges each item's letter
        // against these options.
        if (optionsRead)
            CheckOptions(options, question.options, BankRules::MaxOptions(type));
    }
    CheckItems(question);
    // A shared-stem group keeps its case text in "stem".
    const QString titleKey = type == u"A3TEST" ? QStringLiteral("stem") : QStringLiteral("title");
    CheckPictures(question.place,
                  {{titleKey, question.title},
                   {QStringLiteral("answer"), question.answer},
                   {QStringLiteral("explain"), question.explain}},
                  question.options);
}

void BankValidator::CheckQuestionIds(const BankQuestion &question)
{
    if (m_issues.IsUnread(question.place.Field(QStringLiteral("id"))))
        return;
    // A repeated question id would report its table id a second time.
    const QString id = QString::number(question.id);
    // Read before CheckUnique inserts the key, so the first use of an id still counts as not
    // repeated.
    const bool repeated = m_seenIds.contains(QStringLiteral("question/") + id);
    CheckUnique(QStringLiteral("question"), id, question.place);
    if (!repeated && BankRules::IsQuestionType(question.type)
        && !m_issues.IsUnread(question.place.Field(QStringLiteral("tableId"))))
        CheckUnique(question.type + QStringLiteral(" table"), QString::number(question.tableId), question.place);
}

void BankValidator::CheckOptions(const BankPlace &place, const QStringList &options, int maxOptions)
{
    // Both faults can be reported for the same list.
    if (options.size() > maxOptions)
        m_issues.Add(place, QStringLiteral("%1 options, at most %2 (%3) are possible here")
                                .arg(options.size())
                                .arg(maxOptions)
                                .arg(LetterRange(maxOptions)));
    if (BankRules::CountOptions(options) < 2)
        m_issues.Add(place, QStringLiteral("needs at least 2 options that are not empty"));
}

// Each letter maps to letter - 'A', so lower-case letters or digits fall outside 0-25. Checking
// stops at the first faulty letter. For example, "BA" fails at A because A <= B, and "AA" fails
// the same way.
void BankValidator::CheckChoiceAnswer(const BankPlace &place, const QString &answer, const QStringList &options,
                                      bool single)
{
    if (single && answer.size() != 1) {
        m_issues.Add(place, QStringLiteral("answer \"%1\" must be a single option letter").arg(answer));
        return;
    }
    QChar previous;
    for (const QChar letter : answer) {
        const int index = letter.unicode() - u'A';
        if (index < 0 || index >= 26) {
            m_issues.Add(place, QStringLiteral("answer \"%1\" must be made of upper-case option letters").arg(answer));
            return;
        }
        if (index >= options.size()) {
            m_issues.Add(place, QStringLiteral("answer letter %1 has no option (the options are %2)")
                                    .arg(letter)
                                    .arg(LetterRange(int(options.size()))));
            return;
        }
        if (options.at(index).trimmed().isEmpty()) {
            m_issues.Add(place, QStringLiteral("answer letter %1 names an empty option").arg(letter));
            return;
        }
        // Ticked boxes are posted in letter order, so only that order can match.
        if (!previous.isNull() && letter <= previous) {
            m_issues.Add(place,
                         QStringLiteral("answer \"%1\" must name each letter once, in alphabetical order").arg(answer));
            return;
        }
        previous = letter;
    }
}

void BankValidator::CheckItems(const BankQuestion &question)
{
    const bool sharedStem = question.type == u"A3TEST";
    if (!sharedStem && question.type != u"BTEST")
        return;
    if (question.items.empty() && !m_issues.IsUnread(question.place.Field(QStringLiteral("items"))))
        m_issues.Add(question.place.Field(QStringLiteral("items")), QStringLiteral("a group needs at least one item"));
    // Item ids are unique per table, so the same number may appear once among shared-stem items
    // and once among shared-option items.
    const QString table = sharedStem ? QStringLiteral("A3TestItem") : QStringLiteral("BTESTItem");
    for (const BankItem &item : question.items) {
        if (!m_issues.IsUnread(item.place.Field(QStringLiteral("id"))))
            CheckUnique(table, QString::number(item.id), item.place);
        const BankPlace answer = item.place.Field(QStringLiteral("answer"));
        const bool answerRead = !m_issues.IsUnread(item.place.Field(QStringLiteral("answer")));
        if (sharedStem) {
            const bool optionsRead = !m_issues.IsUnread(item.place.Field(QStringLiteral("options")));
            if (optionsRead)
                CheckOptions(item.place.Field(QStringLiteral("options")), item.options,
                             BankRules::MaxOptions(question.type));
            // Shared-stem items carry their own options and may have several answer letters.
            if (optionsRead && answerRead)
                CheckChoiceAnswer(answer, item.answer, item.options, false);
        } else if (answerRead && !m_issues.IsUnread(question.place.Field(QStringLiteral("options")))) {
            CheckChoiceAnswer(answer, item.answer, question.options, true);
        }
        CheckPictures(item.place,
                      {{QStringLiteral("title"), item.title},
                       {QStringLiteral("answer"), item.answer},
                       {QStringLiteral("explain"), item.explain}},
                      item.options);
    }
}

void BankValidator::CheckPictures(const BankPlace &place, const QList<std::pair<QString, QString>> &fields,
                                  const QStringList &options)
{
    // Checks the named text fields, then each option at its element place, such as options[2].
    for (const auto &[key, text] : fields)
        CheckPictures(place.Field(key), text);
    const BankPlace optionsPlace = place.Field(QStringLiteral("options"));
    for (qsizetype i = 0; i < options.size(); ++i)
        CheckPictures(optionsPlace.Element(i), options.at(i));
}

void BankValidator::CheckPictures(const BankPlace &place, const QString &text)
{
    for (const QString &name : BankRules::PictureNames(text)) {
        const QString path = QDir(m_imagesDir).filePath(name);
        // A name that leads out of the images folder is reported each time it appears and is never
        // looked up.
        if (BankPaths::LeadsOutside(path, m_imagesDir)) {
            m_issues.Add(place, QStringLiteral("picture \"%1\" lies outside the images folder").arg(name));
            continue;
        }
        // A found name is cached so the file is looked up only once. Missing names are not cached,
        // so each occurrence is reported at its own place.
        if (m_checkedPictures.contains(name) || QFileInfo(path).isFile()) {
            m_checkedPictures.insert(name);
            continue;
        }
        m_issues.Add(place, QStringLiteral("picture \"%1\" not found: %2").arg(name, QDir::cleanPath(path)));
    }
}

void BankValidator::CheckMaterials()
{
    // All ids are gathered first, so a parent may come after its child in the list.
    QSet<QString> ids;
    for (const BankMaterial &material : m_content.materials)
        ids.insert(material.id);
    // A parent may be the material whose id could not be read.
    const bool allIdsKnown = !m_issues.IsIncomplete(QStringLiteral("materials"));
    for (const BankMaterial &material : m_content.materials) {
        if (m_issues.IsUnread(material.place.Field(QStringLiteral("id"))))
            continue;
        CheckUnique(QStringLiteral("material"), material.id, material.place);
        const BankPlace place = material.place.Field(QStringLiteral("id"));
        // For example, "02" fails the length check. "002003" has parent "002", while a top-level
        // id like "002" has an empty parent and needs none.
        if (material.id.size() % 3 != 0) {
            m_issues.Add(place,
                         QStringLiteral("\"%1\" must have three characters per level (001, 001002)").arg(material.id));
            continue;
        }
        const QString parent = material.id.left(material.id.size() - 3);
        // A missing parent is reported only when every material id was read.
        if (!parent.isEmpty() && !ids.contains(parent) && allIdsKnown)
            m_issues.Add(place, QStringLiteral("material \"%1\" has no parent \"%2\"").arg(material.id, parent));
    }
}
