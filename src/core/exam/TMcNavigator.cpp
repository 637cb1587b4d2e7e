/*
 * Decides how an exam candidate may move through the paper's parts and questions. Previous, Next
 * and PanelClick only compute a TMcMove, holding the target and any refusal or confirmation text.
 * Go applies a move, so callers first ask, then show the notice or question, then call Go with the
 * answer. The shared state is the current part and index, the first part with questions, a string
 * of bracketed labels of parts already left, and review mode, which lifts every restriction.
 * RecordReply writes answers into the paper itself.
 */
#include "TMcNavigator.h"

#include <algorithm>

#include "core/util/TextUtils.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// These are references to TMcPaper's labels, not copies, so comparing against them sees the values
// TMcPaper holds at run time.
const QString &SingleChoice = TMcPaper::SingleChoice;
const QString &MultipleChoice = TMcPaper::MultipleChoice;
const QString &SharedStem = TMcPaper::SharedStem;
const QString &CaseAnalysis = TMcPaper::CaseAnalysis;

const QString MultipleChoiceRefusal = u"当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。"_s;
const QString ForwardOnlyRefusal = u"当前题型为不可回退，此题还未答，不能进入下一题。"_s;
// The %d pairs are filled through FormatText with the target question's TestNo and SubNo.
const QString SkipRefusal = u"第%d.%d题前还有未答的题，不能进入该题！"_s;
const QString BackRefusal = u"第%d.%d题已答完整不允许查看"_s;
const QString UnfinishedPartRefusal = u"当前题型[%s]还有未答完的题，不能进入[%s]！"_s;
const QString LeftPartRefusal = u"[%s]不可回退，不允许查看已答题，不能进入[%s]！"_s;

const QString CloseUnhandedIn = u"考试尚未交卷，退出后本次作答将不会保留，是否退出？"_s;

const QString KeepPrevious = u"提示：进入此部分后不能修改上一部分已答题目。\r"_s;
const QString KeepPreviousNoReturn = u"提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中不能回退。\r"_s;

// RecordReply cuts longer replies to this many characters.
constexpr int MaxReplyLength = 255;

// In these two parts, questions must be taken strictly in order, one step forward at a time.
bool ForwardOnly(const TMcPartRec &part)
{
    return part.Label == SharedStem || part.Label == CaseAnalysis;
}

}  // namespace

const QString TMcNavigator::NoticeTitle = u"提示"_s;
const QString TMcNavigator::DescriptionTitle = u"试卷描述"_s;
const QString TMcNavigator::Description =
    u"第一部分  单选题\r第二部分  多选题\r第三部分  共用题干单选题\r第四部分  案例分析题"_s;

const QStringList TMcNavigator::KeyInstructions = {
    u"一、所有按键均可使用鼠标操作"_s,
    u"二、考试过程中需要用到的按键"_s,
    u"1、按字母键A-Z选择相应答案，重新按相应键会删除原来选择的答案"_s,
    u"2、→进入下一题，←进入上一题，2调出计算器，3查看帮助，4交卷。"_s,
    u"3、答题过程中可以通过点击“帮助”按钮查看该操作说明，并可以查看各题型说明。"_s,
};

namespace {

// What each part says of itself: its notice on entering it, and what it asks
// of the candidate in the instructions.
struct TPartTexts
{
    // The label is matched against part and plan labels.
    QString Label;
    QString Notice;
    QString Demand;
};

const TPartTexts *TextsOf(const QString &label)
{
    // Built on first use: the labels are another file's statics.
    static const TPartTexts texts[] = {
        {SingleChoice, u"单选题（每题1个得分点）：以下每道考题有五个备选答案，请选择一个最佳答案。"_s,
         u"每题有五个备选答案，请选择一个最佳答案。"_s},
        {MultipleChoice,
         u"多选题（每题2个得分点）：以下每道考题有五个备选答案，每题至少有两个正确答案，多选、少选、漏选均不得分。"_s,
         u"每题有五个备选答案，至少有两个正确答案，多选、少选、漏选均不得分。"_s},
        {SharedStem,
         u"共用题干单选题（每个提问有1个得分点）：以下每道考题有2～6个提问，每个提问有五个备选答案，请选择一个最佳答案。"_s,
         u"每组有2～6个提问，每个提问有五个备选答案，请选择一个最佳答案；本部分答题过程中不能回退。"_s},
        {CaseAnalysis,
         u"案例分析题：请从11个案例中任选8个案例作答。每个案例至少有3个提问，每个提问有6～12个备选答案，其中正确答案有1个或几个，每选择一个正确答案得1个得分点，每选择一个错误答案扣1个得分点，扣至本提问得分点为0。"_s,
         u"每组至少有3个提问，每个提问有6～12个备选答案，正确答案有1个或几个，全部选对才得分；本部分答题过程中不能回退。"_s},
    };
    // The search is linear over four entries. An unknown label gives nullptr, and callers fall
    // back to empty text.
    for (const TPartTexts &part : texts) {
        if (part.Label == label)
            return &part;
    }
    return nullptr;
}

}  // namespace

QString TMcNavigator::ExamInstructions()
{
    // Amounts and points come from the plan the draw uses.
    const QString ordinals[] = {u"一"_s, u"二"_s, u"三"_s, u"四"_s};
    QStringList lines = KeyInstructions;
    lines << QString();
    // The part's position in the plan picks its ordinal, and the part's label picks its demand
    // text.
    for (int part = 0; part < int(TMcPaper::Plan().size()); ++part) {
        const TMcPaper::TPartPlan &plan = TMcPaper::Plan().at(part);
        const QString points = QString::number(plan.Points);
        // A grouped part counts groups and gives points per question. For example, Amount 5 and
        // Points 1 fill "%1" with 5 and "%2" with 1.
        const QString amount = plan.Grouped ? u"共%1组，每个提问%2分。"_s.arg(plan.Amount).arg(points)
                                            : u"共%1题，每题%2分。"_s.arg(plan.Amount).arg(points);
        const TPartTexts *texts = TextsOf(plan.Label);
        lines << u"第%1部分  %2：%3%4"_s.arg(ordinals[part], plan.Label, amount, texts ? texts->Demand : QString());
    }
    // Lines are separated by '\r', as in the other notices.
    return lines.join(u'\r');
}

QString TMcNavigator::Instruction(const QString &label)
{
    const TPartTexts *texts = TextsOf(label);
    return texts ? texts->Notice : QString();
}

QString TMcNavigator::EntryQuestion(const QString &label)
{
    if (label == MultipleChoice)
        return KeepPrevious + Instruction(label) + u"\r您是否进入多选题部分？"_s;
    if (label == SharedStem)
        return KeepPreviousNoReturn + Instruction(label) + u"\r您是否进入共用题干单选题部分？"_s;
    if (label == CaseAnalysis)
        return KeepPreviousNoReturn + Instruction(label) + u"\r您是否进入案例分析题部分？"_s;
    // A single-choice part or an unknown label gets no entry question.
    return {};
}

TMcNavigator::TMcNavigator(TMcPaper &paper) : m_paper(paper)
{
    // The first part that holds questions becomes both the start and the lower limit for Previous.
    // When every part is empty, neither member is set here.
    for (int part = 0; part < int(m_paper.Parts.size()); ++part) {
        if (!m_paper.Parts.at(part).Tests.isEmpty()) {
            m_firstPart = part;
            break;
        }
    }
    m_curPart = m_firstPart;
}

QString TMcNavigator::CurPartLabel() const
{
    return m_curPart < 0 ? QString() : m_paper.Parts.at(m_curPart).Label;
}

const TMcTestDataRec *TMcNavigator::Current() const
{
    if (m_curPart < 0)
        return nullptr;
    const TMcTestDataArr &tests = m_paper.Parts.at(m_curPart).Tests;
    return m_curIndex >= 0 && m_curIndex < tests.size() ? &tests.at(m_curIndex) : nullptr;
}

TMcVerdict TMcNavigator::CanLeave(int replyLength) const
{
    // Review mode and an empty paper never block leaving a question.
    if (m_reviewMode || IsEmpty())
        return TMcVerdict::Allow();
    const QString label = CurPartLabel();
    // In a multiple-choice part, a reply of exactly one letter is refused. Zero letters, or two or
    // more, pass.
    if (label == MultipleChoice && replyLength == 1)
        return TMcVerdict::Refuse(MultipleChoiceRefusal);
    // A forward-only part refuses leaving while the reply is empty.
    if (ForwardOnly(m_paper.Parts.at(m_curPart)) && replyLength == 0)
        return TMcVerdict::Refuse(ForwardOnlyRefusal);
    return TMcVerdict::Allow();
}

TMcVerdict TMcNavigator::CanMoveInside(int part, int from, int to) const
{
    const TMcPartRec &target = m_paper.Parts.at(part);
    if (m_reviewMode || !ForwardOnly(target))
        return TMcVerdict::Allow();
    // For example, from 2 to 3 passes. A move to 2 is refused with no notice, a move to 5 gives
    // SkipRefusal, and a move to 1 gives BackRefusal, each naming the target question.
    const int step = to - from;
    if (step == 1)
        return TMcVerdict::Allow();
    if (step == 0)
        return TMcVerdict::Refuse();
    const TMcTestDataRec &test = target.Tests.at(to);
    return TMcVerdict::Refuse(FormatText(step > 1 ? SkipRefusal : BackRefusal, {test.TestNo, test.SubNo}));
}

TMcMove TMcNavigator::EnterPart(int target) const
{
    TMcMove move;
    move.Part = target;
    // Staying in the same part, or any move in review mode, needs no confirmation.
    if (m_reviewMode || target == m_curPart) {
        move.Allowed = true;
        return move;
    }
    const TMcPartRec &cur = m_paper.Parts.at(m_curPart);
    const QString targetLabel = m_paper.Parts.at(target).Label;
    // Any unanswered question in the current part blocks moving to another part, backward as well
    // as forward.
    if (std::any_of(cur.Tests.cbegin(), cur.Tests.cend(),
                    [](const TMcTestDataRec &test) { return !test.IsAnswered(); })) {
        move.Notice = FormatText(UnfinishedPartRefusal, {cur.Label, targetLabel});
        return move;
    }
    // Labels are kept inside brackets so that one label cannot match inside another.
    if (m_leftParts.contains(u'[' + targetLabel + u']')) {
        move.Notice = FormatText(LeftPartRefusal, {targetLabel, targetLabel});
        return move;
    }
    move.Allowed = true;
    // Every allowed change of part asks for confirmation. Only a confirmed move makes Go record
    // the part being left.
    move.Confirm = true;
    move.ConfirmTitle = targetLabel;
    move.ConfirmText = EntryQuestion(targetLabel);
    return move;
}

TMcMove TMcNavigator::Target(int part, int index, const TMcVerdict &verdict) const
{
    TMcMove move;
    move.Allowed = verdict.Allowed;
    move.Notice = verdict.Notice;
    move.Part = part;
    move.Index = index;
    return move;
}

int TMcNavigator::LastNonEmptyBefore(int part) const
{
    for (int earlier = part - 1; earlier >= 0; --earlier) {
        if (!m_paper.Parts.at(earlier).Tests.isEmpty())
            return earlier;
    }
    return -1;
}

int TMcNavigator::FirstNonEmptyAfter(int part) const
{
    for (int later = part + 1; later < int(m_paper.Parts.size()); ++later) {
        if (!m_paper.Parts.at(later).Tests.isEmpty())
            return later;
    }
    return -1;
}

TMcMove TMcNavigator::Previous(int replyLength) const
{
    // An empty paper gets a default-constructed move.
    if (IsEmpty())
        return {};
    const TMcVerdict leave = CanLeave(replyLength);
    if (!leave.Allowed)
        return Target(m_curPart, m_curIndex, leave);
    if (m_curPart == m_firstPart && m_curIndex == 0)
        return {};
    if (m_curIndex > 0)
        return Target(m_curPart, m_curIndex - 1, CanMoveInside(m_curPart, m_curIndex, m_curIndex - 1));
    // Crossing back lands on the last question of the nearest earlier part that has questions,
    // subject to EnterPart's checks.
    const int part = LastNonEmptyBefore(m_curPart);
    if (part < 0)
        return {};
    TMcMove move = EnterPart(part);
    // The index is set even on a refused move, and Go does not act on that move.
    move.Index = int(m_paper.Parts.at(part).Tests.size()) - 1;
    return move;
}

TMcMove TMcNavigator::Next(int replyLength) const
{
    if (IsEmpty())
        return {};
    const TMcVerdict leave = CanLeave(replyLength);
    if (!leave.Allowed)
        return Target(m_curPart, m_curIndex, leave);
    // This moves within the part unless the current question is its last.
    if (m_curIndex < m_paper.Parts.at(m_curPart).Tests.size() - 1)
        return Target(m_curPart, m_curIndex + 1, CanMoveInside(m_curPart, m_curIndex, m_curIndex + 1));
    const int part = FirstNonEmptyAfter(m_curPart);
    if (part < 0)
        return {};
    TMcMove move = EnterPart(part);
    move.Index = 0;
    return move;
}

TMcMove TMcNavigator::PanelClick(int part, int index, int replyLength) const
{
    // Out-of-range clicks give a default-constructed move.
    if (IsEmpty() || part < 0 || part >= m_paper.Parts.size() || index < 0
        || index >= m_paper.Parts.at(part).Tests.size())
        return {};
    const TMcVerdict leave = CanLeave(replyLength);
    if (!leave.Allowed)
        return Target(m_curPart, m_curIndex, leave);
    if (part == m_curPart)
        return Target(part, index, CanMoveInside(part, m_curIndex, index));
    // Parts 3 and 4 can only be entered at their first question.
    const TMcVerdict inside = CanMoveInside(part, -1, index);
    // Starting from -1 makes index 0 the only one-step move, so a forward-only part refuses a
    // click on any later question.
    if (!inside.Allowed)
        return Target(part, index, inside);
    TMcMove move = EnterPart(part);
    move.Index = index;
    return move;
}

bool TMcNavigator::Go(const TMcMove &move, bool confirmed)
{
    // A move that asks for confirmation is applied only when the caller passes the candidate's
    // agreement.
    if (!move.Allowed || move.Part < 0 || (move.Confirm && !confirmed))
        return false;
    // The current part's label is recorded before m_curPart changes, so it is the part being left.
    if (move.Confirm)
        m_leftParts += u'[' + CurPartLabel() + u']';
    m_curPart = move.Part;
    m_curIndex = move.Index;
    return true;
}

bool TMcNavigator::RecordReply(const QString &reply)
{
    // Review mode does not change answers.
    if (m_reviewMode || m_curPart < 0)
        return false;
    TMcTestDataArr &tests = m_paper.Parts[m_curPart].Tests;
    if (m_curIndex < 0 || m_curIndex >= tests.size())
        return false;
    tests[m_curIndex].UserReply = reply.left(MaxReplyLength);
    return true;
}

void TMcNavigator::StartReview()
{
    m_reviewMode = true;
    // In review mode every check passes, so this always opens the first question of the first part
    // that has questions.
    if (!IsEmpty())
        Go(PanelClick(m_firstPart, 0, 0));
}

TMcPanelColour TMcNavigator::PanelColour(int part, int index) const
{
    // The current question's colour depends on the mode. Elsewhere, unanswered questions are grey
    // in both modes.
    if (part == m_curPart && index == m_curIndex)
        return m_reviewMode ? TMcPanelColour::LightBlue : TMcPanelColour::Orange;
    const TMcTestDataRec &test = m_paper.Parts.at(part).Tests.at(index);
    if (!test.IsAnswered())
        return TMcPanelColour::Grey;
    if (!m_reviewMode)
        return TMcPanelColour::Blue;
    // In review mode, right answers show blue and wrong ones orange.
    return test.IsRight() ? TMcPanelColour::Blue : TMcPanelColour::Orange;
}

TMcClosing TMcNavigator::Closing() const
{
    if (m_reviewMode || IsEmpty())
        return {};
    // Only during an exam not yet handed in does closing ask for confirmation.
    return {true, NoticeTitle, CloseUnhandedIn};
}
