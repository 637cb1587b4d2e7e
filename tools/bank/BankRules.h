#pragma once

#include <QString>
#include <QStringList>

struct BankContent;
struct BankItem;
struct BankQuestion;

// The rules the reader, the validator, the dumper and the synthesizer share:
// question-table codes, option letters, picture references and the values the
// source form may leave out.
namespace BankRules {

// The seven question tables, which are also the style-type codes.
QStringList QuestionTypes();
bool IsQuestionType(const QString &type);
// Option columns of a choice question (A-F), a true/false question (A-B), a
// shared-stem item or a shared-option group (A-O).
int MaxOptions(const QString &type);
QChar OptionLetter(int index);  // 0 -> 'A'

// Options that hold text (ItemNum of the tables).
int CountOptions(const QStringList &options);
// Picture file names referred to by "[name.gif]" / "[name.jpg]" in the text.
QStringList PictureNames(const QString &text);
// Every text of the question or item, for the picture rules.
QStringList TextsOf(const BankQuestion &question);
QStringList TextsOf(const BankItem &item);

// Defaults of the optional fields of the source form. A picture id of 1 marks
// a question or item whose texts refer to pictures; 0 marks none.
int DefaultImgId(const QStringList &texts);
int DefaultImgId(const BankQuestion &question);  // the group's texts include its items'
int DefaultImgId(const BankItem &item);
QStringList DefaultTrueFalseOptions();  // 正确 / 错误
QString DefaultTestBgColor();
// The program shows at most this many characters of the examination name.
constexpr int MaxExamNameLength = 255;

// The order in which the writer walks the content, which also decides the
// explanation ids it assigns: everything by id, the questions of a chapter by
// display order then id, the items of a group by item order then id. Reading a
// source and reading a bank both end with it, so a dump builds back alike.
void SortForWriting(BankContent &content);

}  // namespace BankRules
