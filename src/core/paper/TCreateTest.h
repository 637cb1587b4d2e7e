#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/db/TLanBs_Main.h"
#include "core/paper/TCreateTest_GetHTMLID.h"
#include "core/paper/TPaperCounterRec.h"
#include "core/paper/TReplyItemRec.h"
#include "core/paper/TStyleNumRec.h"
#include "core/paper/TTestHTMLIDRec.h"
#include "core/paper/TTestRecReader.h"
#include "core/paper/TTestRowRec.h"

class TTestImages;
class TTestStyle;

// Base of the style generators: a generator turns the questions of one style
// into one style section of a paper body. The assembler creates one per
// section and sets counter.StyleID before calling an entry.
class TCreateTest : public TLanBs_Main
{
public:
    // (row index, last row index, what is being generated)
    using TProgressHook = std::function<void(int index, int lastIndex, const QString &text)>;

    TCreateTest();
    ~TCreateTest() override;
    TCreateTest(const TCreateTest &) = delete;
    TCreateTest &operator=(const TCreateTest &) = delete;

    // The entries. Each returns the style section of counter.StyleID, or empty
    // text with the counters unchanged when no question matches.
    // Questions in OrderID order.
    QString GetTestHTMLByIDs(const QList<int> &allTestIDs, TPaperCounterRec &counter);
    // extraCondition: " AND (...)" on AllTest columns, or empty; program text
    // without parameters (ids joined by JoinIds, the fixed range texts).
    QString GetTestHTMLByChapter(int cptID, TPaperCounterRec &counter, const QString &extraCondition);
    // Up to styleNum.Count questions (groups for the group styles) drawn at
    // random under the condition, in random order.
    QString GetTestHTMLByRandom(const TStyleNumRec &styleNum, const QString &extraCondition, TPaperCounterRec &counter);

    // Loading reports each row here; nothing is shown without a hook.
    void SetProgressHook(TProgressHook hook);
    // The style heading asks this TTestStyle (not owned; it must outlive the
    // generator) instead of one of the generator's own: an assembler that
    // already holds one for the style dispatch saves a connection per section.
    void ShareStyles(TTestStyle &styles);

    // Page fragments.
    // Appends (caption, text) unless the text is empty.
    static void AddReplyItem(const QString &caption, const QString &text, TReplyItemArr &items);
    QString GetRadioItemsHTML(const TReplyItemArr &items, const QString &replyName) const;
    QString GetCheckboxItemsHTML(const TReplyItemArr &items, const QString &replyName) const;
    QString GetReplyItemsHTML(const TReplyItemArr &items, const QString &replyName, THTML_ItemType itemType) const;
    // Letter, "．" and the option's text (TextToHTML) per option, one a line.
    static QString GetOptionLinesHTML(const TReplyItemArr &items);
    // The empty "答案" entry, then letters from "A".
    static QString GetSelectOptionsHTML(int optionCount);
    static QString GetNumberedTitleHTML(const QString &text, int number);
    static QString GetMainTitleHTML(const QString &markerID, const QString &titleHTML, const QString &replyHTML);
    QString GetToolBarHTML(const TTestHTMLIDRec &rec, const QString &answer, const QString &explanation) const;
    QString GetAnswerHTML(const TTestHTMLIDRec &rec, const QString &answer, const QString &explanation) const;
    // The answer display as HTML: the answer, then "　解题思路：" and the
    // explanation when there is one, converted with TextToHTML.
    static QString GetAnswerDisplayHTML(const QString &answer, const QString &explanation);
    // The same fragments around an answer display already made HTML.
    QString GetToolBarHTMLOfDisplay(const TTestHTMLIDRec &rec, const QString &displayHTML) const;
    QString GetAnswerHTMLOfDisplay(const TTestHTMLIDRec &rec, const QString &displayHTML) const;
    QString GetHiddenAnswerHTML(const TTestHTMLIDRec &rec, const QString &answer) const;
    QString GetStyleExplainHTML(int styleID, int styleNo);
    void ReplaceImages(QString &html);

    QString GetReplyID(const TTestHTMLIDRec &rec) const;
    QString GetColorID(const TTestHTMLIDRec &rec) const;
    QString GetShowButtonID(const TTestHTMLIDRec &rec) const;
    QString GetAnswerID(const TTestHTMLIDRec &rec) const;

    // A single question, or a whole group's tool bar.
    static TTestHTMLIDRec GetHTMLIDRec(const TTestRowRec &row, int styleID);

protected:
    // The style's SELECT, ending before any WHERE.
    virtual QString GetTestSQL() const = 0;
    virtual QString GetProgressText() const = 0;
    // Loads the rows of sql (params bound as OpenDataSet binds them) and
    // writes their section; rows come in the order of drawnIDs when it is not
    // empty, else in result order.
    virtual QString GetTestHTMLBySQL(const QString &sql, const QVariantList &params, TPaperCounterRec &counter,
                                     const QList<int> &drawnIDs) = 0;

    void ReportProgress(int index, int lastIndex) const;

    static void ReadTestRowRec(const TTestRecReader &reader, TTestRowRec &row);
    // "A", "B", ... "O": option letters by position.
    static const QStringList &OptionLetters();

    // The option texts named by fields (pointers to members, in letter order).
    template <class TRec, class TFields>
    static void ReadOptions(const TTestRecReader &reader, TRec &rec, const TFields &fields)
    {
        for (qsizetype i = 0; i < qsizetype(fields.size()); ++i)
            rec.*fields[size_t(i)] = reader.Text(OptionLetters().at(i));
    }
    template <class TRec, class TFields>
    static TReplyItemArr ReplyItemsOf(const TRec &rec, const TFields &fields)
    {
        TReplyItemArr items;
        items.reserve(qsizetype(fields.size()));
        for (qsizetype i = 0; i < qsizetype(fields.size()); ++i)
            AddReplyItem(OptionLetters().at(i), rec.*fields[size_t(i)], items);
        return items;
    }

    std::unique_ptr<TCreateTest_GetHTMLID> HTMLID;

    // Up to styleNum.Count AllTest ids of the style under the condition, drawn
    // at random from the index alone, in random order.
    QList<int> DrawTestIDs(const TStyleNumRec &styleNum, const QString &extraCondition);

private:
    TTestImages &Images();
    TTestStyle &Styles();

    // Each holds a connection of its own: created when first needed, so a
    // section without pictures opens none for them.
    std::unique_ptr<TTestImages> m_images;
    std::unique_ptr<TTestStyle> m_styles;
    TTestStyle *m_sharedStyles = nullptr;
    TProgressHook m_progress;
};
