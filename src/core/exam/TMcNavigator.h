#pragma once

#include <QString>
#include <QStringList>

#include "core/exam/TMcPaper.h"

// The colour of a question's number panel.
enum class TMcPanelColour {
    Grey,       // unanswered
    Blue,       // answered; in review mode right
    Orange,     // the current question; in review mode wrong
    LightBlue,  // the current question in review mode
};

// A decision: allowed, or refused with a notice (none for a silent refusal).
struct TMcVerdict
{
    bool Allowed = true;
    QString Notice;

    static TMcVerdict Allow() { return {}; }
    static TMcVerdict Refuse(const QString &notice = {}) { return {false, notice}; }
};

// A move the window asked for: where it leads and what has to be asked first.
struct TMcMove
{
    bool Allowed = false;  // false: nothing changes; Notice, when set, is shown under NoticeTitle
    QString Notice;
    bool Confirm = false;  // entering another part: ask ConfirmText under ConfirmTitle first
    QString ConfirmTitle;
    QString ConfirmText;
    int Part = -1;  // the target
    int Index = -1;
};

// Closing the exam window: at once, or only once the user confirms
// ConfirmText under ConfirmTitle.
struct TMcClosing
{
    bool Confirm = false;
    QString ConfirmTitle;
    QString ConfirmText;
};

// The examination's movement rules on a paper, without any window: free
// movement inside parts 1 and 2, strictly forward inside parts 3 and 4, no
// return to a part once it has been left. Review mode lifts every rule.
// Parts are the paper's indices 0 to 3.
class TMcNavigator
{
public:
    explicit TMcNavigator(TMcPaper &paper);

    static const QString NoticeTitle;       // "提示"
    static const QString DescriptionTitle;  // "试卷描述"
    static const QString Description;       // the four parts, one a line
    // The key lines of the examination's instructions, in order.
    static const QStringList KeyInstructions;
    // The examination's instructions: the keys, then each part with what it
    // draws and how it scores, as the paper is drawn and scored.
    static QString ExamInstructions();
    // The instruction shown when the part comes first, and the confirmation asked on entering it.
    static QString Instruction(const QString &label);
    static QString EntryQuestion(const QString &label);

    const TMcPaper &Paper() const { return m_paper; }
    bool IsEmpty() const { return m_firstPart < 0; }
    int FirstPart() const { return m_firstPart; }  // -1 when the paper is empty
    int CurPart() const { return m_curPart; }      // -1 when the paper is empty
    int CurIndex() const { return m_curIndex; }
    QString CurPartLabel() const;
    const TMcTestDataRec *Current() const;
    bool ReviewMode() const { return m_reviewMode; }
    QString LeftParts() const { return m_leftParts; }

    // The test every move makes first; replyLength is the length of the reply
    // the page holds at that moment.
    TMcVerdict CanLeave(int replyLength) const;
    // from is -1 when the part is being entered from another part.
    TMcVerdict CanMoveInside(int part, int from, int to) const;
    // Entering target from the current part: refused, allowed, or allowed once confirmed.
    TMcMove EnterPart(int target) const;

    TMcMove Previous(int replyLength) const;
    TMcMove Next(int replyLength) const;
    TMcMove PanelClick(int part, int index, int replyLength) const;
    // Carries out an allowed move; a move that needs a confirmation happens
    // only when confirmed, and then the part left joins LeftParts. False
    // when nothing changed.
    bool Go(const TMcMove &move, bool confirmed = true);

    // Stores the page's reply as the current question's (at most 255
    // characters); false in review mode, where replies no longer change.
    bool RecordReply(const QString &reply);
    // After hand-in: every rule lifted, the first question current.
    void StartReview();

    TMcPanelColour PanelColour(int part, int index) const;

    // Before hand-in closing loses every reply, so it is asked first; after
    // hand-in (the window stays open only for review) and on an empty paper
    // there is nothing to lose.
    TMcClosing Closing() const;

private:
    int LastNonEmptyBefore(int part) const;
    int FirstNonEmptyAfter(int part) const;
    TMcMove Target(int part, int index, const TMcVerdict &verdict) const;

    TMcPaper &m_paper;
    int m_firstPart = -1;
    int m_curPart = -1;
    int m_curIndex = 0;
    bool m_reviewMode = false;
    QString m_leftParts;
};
