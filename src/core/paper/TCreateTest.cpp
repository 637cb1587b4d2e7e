/*
 * Base behaviour shared by the style generators. The three entries build a query from the
 * subclass's GetTestSQL plus a WHERE clause, then hand it to the subclass's GetTestHTMLBySQL; the
 * random entry first draws ids from the index. The fragment helpers fill the PageTemplates through
 * FillTemplate and take every element id from the HTMLID helper. Images and styles are created on
 * first use, unless a shared TTestStyle was set with ShareStyles. Progress goes to an optional
 * hook.
 */
#include "TCreateTest.h"

#include "core/catalog/TTestImages.h"
#include "core/catalog/TTestStyle.h"
#include "core/db/TResultSet.h"
#include "core/paper/PageFormat.h"
#include "core/paper/PageTemplates.h"
#include "core/util/Messages.h"
#include "core/util/RandomSample.h"
#include "core/util/TextUtils.h"

using namespace Qt::Literals::StringLiterals;
using namespace PageTemplates;

namespace {

// The answer display: the answer, then the explanation when there is one.
QString AnswerDisplay(const QString &answer, const QString &explanation)
{
    // With no explanation the display is the answer alone, without the separator.
    if (explanation.isEmpty())
        return answer;
    return answer + u"　解题思路："_s + explanation;
}

}  // namespace

// HTMLID is created here, so all four id getters below can use it without a null check.
TCreateTest::TCreateTest() : HTMLID(std::make_unique<TCreateTest_GetHTMLID>())
{
}

TCreateTest::~TCreateTest() = default;

// ---------------------------------------------------------------- entries

QString TCreateTest::GetTestHTMLByIDs(const QList<int> &allTestIDs, TPaperCounterRec &counter)
{
    // The ids are joined into the SQL text and only the style id is bound; questions come back in
    // OrderID order.
    const QString sql = GetTestSQL() + u" WHERE A.[StyleID]=? AND [AllTestID] IN ("_s + JoinIds(allTestIDs)
                        + u") ORDER BY [A].[OrderID]"_s;
    // An empty drawnIDs list tells GetTestHTMLBySQL to keep the result order, which here is the
    // ORDER BY above.
    return GetTestHTMLBySQL(sql, {counter.StyleID}, counter, {});
}

QString TCreateTest::GetTestHTMLByChapter(int cptID, TPaperCounterRec &counter, const QString &extraCondition)
{
    // extraCondition is pasted between the bound conditions and ORDER BY, so it must be empty or
    // begin with " AND"; the parameters are bound in the order cptID, then StyleID, as the two "?"
    // appear.
    const QString sql =
        GetTestSQL() + u" WHERE A.[CptID]=? AND A.[StyleID]=?"_s + extraCondition + u" ORDER BY [A].[OrderID]"_s;
    return GetTestHTMLBySQL(sql, {cptID, counter.StyleID}, counter, {});
}

QString TCreateTest::GetTestHTMLByRandom(const TStyleNumRec &styleNum, const QString &extraCondition,
                                         TPaperCounterRec &counter)
{
    // Drawing the ids from the index first sorts only the candidates' ids,
    // not every candidate row with all its text.
    const QList<int> drawnIDs = DrawTestIDs(styleNum, extraCondition);
    // Nothing drawn means no row query at all and empty text, with counter untouched.
    if (drawnIDs.isEmpty())
        return QString();
    // There is no ORDER BY because the random order is carried by drawnIDs, which is passed on
    // below.
    const QString sql = GetTestSQL() + u" WHERE A.[StyleID]=? AND [AllTestID] IN ("_s + JoinIds(drawnIDs) + u')';
    return GetTestHTMLBySQL(sql, {styleNum.StyleID}, counter, drawnIDs);
}

QList<int> TCreateTest::DrawTestIDs(const TStyleNumRec &styleNum, const QString &extraCondition)
{
    // A count of zero or less returns before any query runs.
    if (styleNum.Count <= 0)
        return {};
    // The eligible ids come from the covering index alone; sampling them here
    // spares the database a sort of every eligible id by a random key.
    return RandomSample::Draw(
        IdList(u"SELECT A.[AllTestID] FROM [AllTest] A WHERE A.[StyleID]=? "_s + extraCondition, {styleNum.StyleID}),
        styleNum.Count);
}

void TCreateTest::SetProgressHook(TProgressHook hook)
{
    // A new hook replaces the old one; an empty function turns reporting off, because
    // ReportProgress tests it before calling.
    m_progress = std::move(hook);
}

void TCreateTest::ReportProgress(int index, int lastIndex) const
{
    // GetProgressText is asked again on every report, so a subclass may return a different text
    // while loading.
    if (m_progress)
        m_progress(index, lastIndex, GetProgressText());
}

// ---------------------------------------------------------------- rows

void TCreateTest::ReadTestRowRec(const TTestRecReader &reader, TTestRowRec &row)
{
    // Only the four fields common to all styles are filled; every other member of row keeps
    // whatever it already held.
    row.AllTestID = reader.Integer(u"ALLTESTID"_s);
    row.AllTest_EplID = reader.Integer(u"ALLTEST_EPLID"_s);
    row.AllTest_ImgID = reader.Integer(u"ALLTEST_IMGID"_s);
    row.Explain = reader.Text(u"EXPLAIN"_s);
}

const QStringList &TCreateTest::OptionLetters()
{
    // The list is built once, on first call, and holds the 15 letters from A to O.
    static const QStringList letters = [] {
        QStringList list;
        for (char16_t letter = u'A'; letter <= u'O'; ++letter)
            list.append(QString(QChar(letter)));
        return list;
    }();
    return letters;
}

TTestHTMLIDRec TCreateTest::GetHTMLIDRec(const TTestRowRec &row, int styleID)
{
    // Only the row's AllTestID and the given style id are used.
    return TTestHTMLIDRec::Question(row.AllTestID, styleID);
}

// ---------------------------------------------------------------- fragments

void TCreateTest::AddReplyItem(const QString &caption, const QString &text, TReplyItemArr &items)
{
    // Skipping empty texts leaves gaps in the lettering: when B is empty, ReplyItemsOf yields
    // items A and C, each keeping its own letter.
    if (!text.isEmpty())
        items.append({caption, text});
}

QString TCreateTest::GetRadioItemsHTML(const TReplyItemArr &items, const QString &replyName) const
{
    return GetReplyItemsHTML(items, replyName, THTML_ItemType::siRadio);
}

QString TCreateTest::GetCheckboxItemsHTML(const TReplyItemArr &items, const QString &replyName) const
{
    return GetReplyItemsHTML(items, replyName, THTML_ItemType::siCheckbox);
}

QString TCreateTest::GetReplyItemsHTML(const TReplyItemArr &items, const QString &replyName,
                                       THTML_ItemType itemType) const
{
    QString typeText;
    switch (itemType) {
    case THTML_ItemType::siRadio:
        typeText = u"radio"_s;
        break;
    case THTML_ItemType::siCheckbox:
        typeText = u"checkbox"_s;
        break;
    }
    // typeText stays empty only for a value outside the two handled cases, and that value is
    // rejected here.
    if (typeText.isEmpty())
        MsgAbort(u"只处理AHTML_ItemType=(siRadio,siCheckbox)的情况。"_s);

    QString html;
    // The estimate counts the template, the reply name three times (it appears in the name
    // attribute and twice in the item id), and 64 more for type and caption per item.
    html.reserve(items.size() * (ReplyItemTemplate.size() + 3 * replyName.size() + 64));
    for (const TReplyItemRec &item : items) {
        // The separator goes only between items, with nothing before the first or after the last.
        if (!html.isEmpty())
            html += ReplyItemSeparator;
        // Example: replyName "R12" and caption "B" give id "R12_B", value "B" and label "B．" plus
        // the escaped text; the label's for attribute repeats the id.
        const QString itemID = replyName + u'_' + item.Caption;
        const QString caption = item.Caption + u'．' + TextToHTML(item.Text);
        // All five values are filled in one scan, so option text that happens to contain
        // "[ReplyItemName]" stays as plain text.
        html += FillTemplate(ReplyItemTemplate, {{u"[ReplyItemType]", typeText},
                                                 {u"[ReplyItemID]", itemID},
                                                 {u"[ReplyItemName]", replyName},
                                                 {u"[ReplyItemValue]", item.Caption},
                                                 {u"[ReplyItemCaption]", caption}});
    }
    return html;
}

QString TCreateTest::GetOptionLinesHTML(const TReplyItemArr &items)
{
    QString text;
    for (const TReplyItemRec &item : items) {
        if (!text.isEmpty())
            text += ReplyItemSeparator;
        // Same "letter．text" form as the input labels above, but with no inputs, for option lists
        // shown as plain lines.
        text += item.Caption;
        text += u'．';
        text += TextToHTML(item.Text);
    }
    return text;
}

QString TCreateTest::GetSelectOptionsHTML(int optionCount)
{
    // The empty first entry means a select the user never touched posts an empty value.
    QString html = SelectEmptyOption;
    for (int i = 0; i < optionCount; ++i)
        html += FormatText(SelectOptionFormat, {QString(QChar(char16_t(u'A' + i)))});
    return html;
}

QString TCreateTest::GetNumberedTitleHTML(const QString &text, int number)
{
    // Example: text "x" and number 3 give "3．x", with only the text escaped.
    return QString::number(number) + u'．' + TextToHTML(text);
}

QString TCreateTest::GetMainTitleHTML(const QString &markerID, const QString &titleHTML, const QString &replyHTML)
{
    // markerID becomes the id of the span around the title, the span that grading colours as right
    // or wrong.
    return FillTemplate(
        MainTitleTemplate,
        {{u"[MaintitleHTML]", titleHTML}, {u"[MaintitleSpandID]", markerID}, {u"[ItemsHTML]", replyHTML}});
}

QString TCreateTest::GetToolBarHTML(const TTestHTMLIDRec &rec, const QString &answer, const QString &explanation) const
{
    // The answer and the explanation are escaped exactly once here; the OfDisplay variants expect
    // HTML already and must not be given raw text.
    return GetToolBarHTMLOfDisplay(rec, GetAnswerDisplayHTML(answer, explanation));
}

QString TCreateTest::GetAnswerHTML(const TTestHTMLIDRec &rec, const QString &answer, const QString &explanation) const
{
    return GetAnswerHTMLOfDisplay(rec, GetAnswerDisplayHTML(answer, explanation));
}

QString TCreateTest::GetAnswerDisplayHTML(const QString &answer, const QString &explanation)
{
    return TextToHTML(AnswerDisplay(answer, explanation));
}

QString TCreateTest::GetToolBarHTMLOfDisplay(const TTestHTMLIDRec &rec, const QString &displayHTML) const
{
    // One AnswerID links the show-answer link to the hidden display span, and AllTestID names the
    // tool bar and goes into both command links.
    return FillTemplate(ToolBarTemplate, {{u"[AllTestID]", QString::number(rec.AllTestID)},
                                          {u"[AnswerID]", GetAnswerID(rec)},
                                          {u"[ShowAnswerID]", GetShowButtonID(rec)},
                                          {u"[AnswerDisplay]", displayHTML}});
}

QString TCreateTest::GetAnswerHTMLOfDisplay(const TTestHTMLIDRec &rec, const QString &displayHTML) const
{
    return FillTemplate(AnswerTemplate, {{u"[AnswerID]", GetAnswerID(rec)}, {u"[AnswerDisplay]", displayHTML}});
}

QString TCreateTest::GetHiddenAnswerHTML(const TTestHTMLIDRec &rec, const QString &answer) const
{
    // GetAnswerID gives this hidden input the same id as the display span of the same question.
    return FillTemplate(HiddenAnswerTemplate, {{u"[AnswerID]", GetAnswerID(rec)}, {u"[Answer]", answer}});
}

QString TCreateTest::GetStyleExplainHTML(int styleID, int styleNo)
{
    // The numeral comes first, then "、" and the style explanation, escaped only when it holds
    // markup characters, so plain spaces stay as they are.
    const QString heading = NumToChinese(styleNo) + u'、' + CaptionToHTML(Styles().GetStyleExplain(styleID));
    return FillTemplate(StyleExplainTemplate, {{u"[StyleExplain]", heading}});
}

void TCreateTest::ReplaceImages(QString &html)
{
    Images().ReplaceImageTokens(html);
}

QString TCreateTest::GetReplyID(const TTestHTMLIDRec &rec) const
{
    return HTMLID->GetReplyID(rec);
}

QString TCreateTest::GetColorID(const TTestHTMLIDRec &rec) const
{
    return HTMLID->GetColorID(rec);
}

QString TCreateTest::GetShowButtonID(const TTestHTMLIDRec &rec) const
{
    return HTMLID->GetShowButtonID(rec);
}

QString TCreateTest::GetAnswerID(const TTestHTMLIDRec &rec) const
{
    return HTMLID->GetAnswerID(rec);
}

TTestImages &TCreateTest::Images()
{
    if (!m_images)
        m_images = std::make_unique<TTestImages>();
    return *m_images;
}

void TCreateTest::ShareStyles(TTestStyle &styles)
{
    m_sharedStyles = &styles;
}

TTestStyle &TCreateTest::Styles()
{
    // A shared TTestStyle is checked first, so it wins even when ShareStyles is called after an
    // own instance was created; the own instance is made only while none is shared.
    if (m_sharedStyles)
        return *m_sharedStyles;
    if (!m_styles)
        m_styles = std::make_unique<TTestStyle>();
    return *m_styles;
}
