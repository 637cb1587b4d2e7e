/*
 * Stateless helpers that share the bank's fixed rules: the seven question-table codes, option
 * limits and letters, counting filled options, finding picture references, the default picture id,
 * the default true/false texts and background colour, and the final sort. The only state is the
 * static compiled pattern in PictureNames.
 */
#include "BankRules.h"

#include <QRegularExpression>
#include <algorithm>

#include "BankRecords.h"

namespace BankRules {

QStringList QuestionTypes()
{
    return {QStringLiteral("ATEST"),  QStringLiteral("XTEST"),  QStringLiteral("A3TEST"), QStringLiteral("BTEST"),
            QStringLiteral("PDTEST"), QStringLiteral("TKTEST"), QStringLiteral("JDTEST")};
}

bool IsQuestionType(const QString &type)
{
    return QuestionTypes().contains(type);
}

// TKTEST, JDTEST and any unknown code fall through to 0. ATEST and XTEST allow A-F, PDTEST allows
// A-B, and A3TEST and BTEST allow A-O.
int MaxOptions(const QString &type)
{
    if (type == u"ATEST" || type == u"XTEST")
        return 6;
    if (type == u"PDTEST")
        return 2;
    if (type == u"A3TEST" || type == u"BTEST")
        return 15;
    return 0;
}

QChar OptionLetter(int index)
{
    // There is no range check: 0 gives 'A', 5 gives 'F' and 14 gives 'O'.
    return QChar(char16_t(u'A' + index));
}

int CountOptions(const QStringList &options)
{
    // Options that are blank after trimming are not counted, so {"a", "", "  ", "b"} gives 2
    // rather than 4.
    int count = 0;
    for (const QString &option : options)
        if (!option.trimmed().isEmpty())
            ++count;
    return count;
}

QStringList PictureNames(const QString &text)
{
    // The program looks at most 100 characters back from ".gif]" / ".jpg]" for
    // the opening bracket, so a longer name would never become a picture.
    static const QRegularExpression reference(QStringLiteral("\\[([^\\[\\]]{1,99}\\.(?:gif|jpg))\\]"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // Matches are found left to right and never overlap. Group 1 is the name without brackets,
    // with its case kept, so "see [Fig1.GIF] and [b.jpg]" gives "Fig1.GIF" and "b.jpg".
    for (auto it = reference.globalMatch(text); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

QStringList TextsOf(const BankItem &item)
{
    return QStringList{item.title, item.answer, item.explain} + item.options;
}

QStringList TextsOf(const BankQuestion &question)
{
    QStringList texts = QStringList{question.title, question.answer, question.explain} + question.options;
    // A group's texts include every item's texts, so a picture that appears only in one item still
    // gives the group a default picture id of 1.
    for (const BankItem &item : question.items)
        texts += TextsOf(item);
    return texts;
}

int DefaultImgId(const QStringList &texts)
{
    // Returns 1 at the first text that holds any reference. An empty list, or texts with no
    // reference, give 0.
    for (const QString &text : texts)
        if (!PictureNames(text).isEmpty())
            return 1;
    return 0;
}

int DefaultImgId(const BankQuestion &question)
{
    return DefaultImgId(TextsOf(question));
}

int DefaultImgId(const BankItem &item)
{
    return DefaultImgId(TextsOf(item));
}

QStringList DefaultTrueFalseOptions()
{
    return {QStringLiteral("正确"), QStringLiteral("错误")};
}

QString DefaultTestBgColor()
{
    return QStringLiteral("#FBFAFC");
}

void SortForWriting(BankContent &content)
{
    // A generic lambda serves every record kind that has an id. Material ids are QStrings, so they
    // compare as text: "001" < "001001" < "002". Because the sort is stable, equal ids keep the
    // order in which they were read.
    const auto byId = [](const auto &a, const auto &b) { return a.id < b.id; };
    std::stable_sort(content.sources.begin(), content.sources.end(), byId);
    std::stable_sort(content.subjects.begin(), content.subjects.end(), byId);
    std::stable_sort(content.styles.begin(), content.styles.end(), byId);
    std::stable_sort(content.materials.begin(), content.materials.end(), byId);
    std::stable_sort(content.chapters.begin(), content.chapters.end(), byId);
    for (BankChapter &chapter : content.chapters) {
        std::stable_sort(chapter.questions.begin(), chapter.questions.end(), [](const auto &a, const auto &b) {
            // The pair compares display order first and id second, so (2, 5) < (2, 7) < (3, 1).
            return std::pair(a.orderId, a.id) < std::pair(b.orderId, b.id);
        });
        for (BankQuestion &question : chapter.questions)
            std::stable_sort(question.items.begin(), question.items.end(), [](const auto &a, const auto &b) {
                return std::pair(a.itemOrder, a.id) < std::pair(b.itemOrder, b.id);
            });
    }
}

}  // namespace BankRules
