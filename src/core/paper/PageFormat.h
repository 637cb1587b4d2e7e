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

// Fills the placeholders one after another, each a replace-all regardless of
// letter case, so a value holding a placeholder filled later is filled too.
QString FillTemplate(const QString &templateText, std::initializer_list<TPlaceholderValue> values);

// The page: MenuPath + "Model/Test.html" with "[LocalPath]" (the folder of
// the style sheet), "[TestCaption]" and "[AllTestHTML]" filled in this order. Raises EInOutError when the
// template cannot be read.
QString FillPageTemplate(const QString &body, const QString &caption);
