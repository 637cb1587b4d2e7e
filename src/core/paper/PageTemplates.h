#pragma once

#include <QString>

// The HTML fragments a question paper is made of. Placeholders are the
// bracketed words; they are filled with FillTemplate (PageFormat.h).
namespace PageTemplates {

using namespace Qt::Literals::StringLiterals;

// Heading of a style section.
inline const QString StyleExplainTemplate =
    uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestStyleExplain">[StyleExplain]</TD></TR></TABLE>)"_s;

// Numbered question text (its span is the right/wrong marker) above the reply inputs.
inline const QString MainTitleTemplate =
    uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle"><SPAN id="[MaintitleSpandID]">[MaintitleHTML]</SPAN></TD></TR><TR><TD class="TestContent">[ItemsHTML]</TD></TR></TABLE>)"_s;

// Command links, the hidden right-answer display and the separator after a question or group.
inline const QString ToolBarTemplate =
    uR"(<TABLE width="95%" border=0 cellPadding=0 cellSpacing=3 id="ToolBar[AllTestID]"><TR>  <TD class="TestToolBar" ><a href="http://Test.html[ShowHideAnswer]Data=[ShowAnswerID],[AnswerID]"><span id="[ShowAnswerID]" class="ShowAnswer">显示答案</span></a>&nbsp;<a href="http://Test.html[FavTest]AllTestID=[AllTestID]"><span class="ShowAnswer">收藏本题</span></a>&nbsp;<a href="http://Test.html[ReportError]AllTestID=[AllTestID]"><span class="ShowAnswer">错误反馈</span></a></TD></TR></TABLE><span id="[AnswerID]" style="display:none"><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD class="HideAnswer">正确答案:[AnswerDisplay]</TD></TR></TABLE></span><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD><div class="TestFG"></div></TD></TR></TABLE>)"_s;

// The right-answer display alone (machine-test questions have no tool bar).
inline const QString AnswerTemplate =
    uR"(<span id="[AnswerID]" style="display:none"><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD class="HideAnswer">正确答案:[AnswerDisplay]</TD></TR></TABLE></span>)"_s;

// The right answer posted with the replies.
inline const QString HiddenAnswerTemplate = uR"(<input name="[AnswerID]" type="hidden" value="[Answer]">)"_s;

// One option of a choice question; options are joined by ReplyItemSeparator.
inline const QString ReplyItemTemplate =
    uR"(<input type="[ReplyItemType]" id="[ReplyItemID]" name="[ReplyItemName]" value="[ReplyItemValue]"/><label for="[ReplyItemID]">[ReplyItemCaption]</label>)"_s;
inline const QString ReplyItemSeparator = u"<br />"_s;

// Number range and shared text of a shared-stem or shared-option group.
inline const QString GroupTitleTemplate =
    uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle">[TestNum]</TD></TR><TR><TD class="TestContent">[FrontTitle]</TD></TR></TABLE>)"_s;
inline const QString SharedStemNumbersFormat = u"（%d-%d题共用题干）"_s;
inline const QString SharedOptionNumbersFormat = u"（%d-%d题共用备选答案）"_s;

// The rows table of a shared-option group, one SelectRow per sub-question.
inline const QString ItemTableOpenTemplate =
    uR"(<table width="95%" border="0" align="center" cellPadding="0" cellSpacing="3">)"_s;
inline const QString ItemTableClose = u"</table>"_s;

// A shared-option sub-question: SelectRowOpen, the option list, SelectRowClose.
inline const QString SelectRowOpenTemplate = uR"(<tr><td width="7%"><select name="[ReplyItemName]">)"_s;
inline const QString SelectRowCloseTemplate =
    uR"(  </select></td><td width="93%"><SPAN id="[BTitleSpandID]" class="TestContent">[BTitle]</SPAN></td></tr>)"_s;
inline const QString SelectEmptyOption = uR"(    <option value="">答案</option>)"_s;
inline const QString SelectOptionFormat = uR"(    <option value="%0:s">%0:s</option>)"_s;

// Reply inputs of fill-in and short-answer questions.
inline const QString TextReplyTemplate =
    uR"(答案：<input name="[ReplyItemName]" type="text" class="FlatInput" size="80" maxlength="200"/>)"_s;
inline const QString TextAreaReplyTemplate =
    uR"(<textarea name="[ReplyItemName]" cols="86" rows="5" class="FlatInput"></textarea>)"_s;

}  // namespace PageTemplates
