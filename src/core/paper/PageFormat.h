#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <initializer_list>

// Text conversions and templates of the question pages.

// Stored question text as HTML: "&", "<", ">", quotes, tabs and spaces become
// references, every line break (CR LF, CR, LF) becomes "<br>".
QString TextToHTML(const QString &text);

// True when the text holds "&", ">", "<", a double quote or "'".
bool HasHTMLChars(const QString &text);

// A caption, title or name for a page: as it is when HTML would read nothing
// in it as markup (so ordinary captions keep their spaces), else converted
// with TextToHTML. Text from the bank, a backup or the user is never markup.
QString CaptionToHTML(const QString &text);

// Value of a text of hexadecimal digits (either case); "" gives 0. Raises
// EConvertError "Invalid hex character X" for anything else.
qint64 HexToInt64(const QString &text);

// Replaces every "%" and the (up to) two hexadecimal digits after it by the
// character of that byte value; "+" stays as it is.
QString URLDecode(const QString &text);

// The posted bytes of the page's form as text: percent-decoded, characters of
// code 0 removed, the resulting bytes read as UTF-8.
QString PostDataToText(const QByteArray &postedData);

struct TPlaceholderValue
{
    QStringView Placeholder;
    QStringView Value;
};

// Fills the template in one scan: each placeholder found in the template's
// own text is replaced by its value (the first of the list that matches,
// compared with the given letter case), and the values are never scanned
// again, so stored text holding a placeholder's name stays as it is. A "["
// of the template that starts no placeholder is kept, so
// "[[ReplyItemName]ReplyItemValue]" fills only "[ReplyItemName]".
// Every placeholder starts with "[" and ends with "]".
QString FillTemplate(const QString &templateText, std::initializer_list<TPlaceholderValue> values,
                     Qt::CaseSensitivity letterCase = Qt::CaseInsensitive);

// The page: MenuPath + "Model/Test.html" with "[LocalPath]" (the folder of
// the style sheet), "[TestCaption]" and "[AllTestHTML]" filled in one scan
// (FillTemplate). Raises EInOutError when the template cannot be read.
QString FillPageTemplate(const QString &body, const QString &caption);
