/*
 * The search dialog takes a keyword on one tab and the subjects to search on another, a check list
 * filled from the catalogue. OK is renamed "查找" and runs OnFind, which checks the input, builds a
 * TTest_FindOptionRec in m_request and closes the dialog. Ask runs the dialog and copies the
 * request out. SubjectIDs turns the request into the subject filter the search uses.
 */
#include "TfrmTest_Find.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/catalog/TTestSubject.h"
#include "core/util/Messages.h"
#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TCheckList.h"

using namespace Qt::StringLiterals;

QList<int> TTest_FindOptionRec::SubjectIDs() const
{
    QList<int> ids;
    // Without FindBySubjects the list stays empty, so every subject is searched.
    if (Conditions.testFlag(FindBySubjects)) {
        for (const TTestSubjectRec &subject : Subjects)
            ids.append(subject.SbjID);
    }
    return ids;
}

TfrmTest_Find::TfrmTest_Find(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(u"试题查找"_s);
    pcFind = AddPageControl(u"pcFind"_s, QMargins(8, 8, 8, 4));

    auto *keyWordPage = new QWidget(pcFind);
    keyWordPage->setObjectName(u"tsKeyWord"_s);
    auto *keyWordLayout = new QHBoxLayout(keyWordPage);
    auto *keyWordLabel = new QLabel(u"查找内容"_s, keyWordPage);
    edtKeyWord = new QLineEdit(keyWordPage);
    edtKeyWord->setObjectName(u"edtKeyWord"_s);
    keyWordLabel->setBuddy(edtKeyWord);
    keyWordLayout->addWidget(keyWordLabel);
    keyWordLayout->addWidget(edtKeyWord, 1);
    keyWordLayout->setAlignment(Qt::AlignTop);
    pcFind->addTab(keyWordPage, u"查找内容"_s);

    auto *rangePage = new QWidget(pcFind);
    rangePage->setObjectName(u"tsRange"_s);
    auto *rangeLayout = new QVBoxLayout(rangePage);
    // The list's one column, captioned as a list view's header would be.
    auto *column = new QLabel(u"科目名称"_s, rangePage);
    column->setObjectName(u"lblSubjectColumn"_s);
    column->setFrameShape(QFrame::StyledPanel);
    lvSubjectRange = new TCheckList(rangePage);
    lvSubjectRange->setObjectName(u"lvSubjectRange"_s);
    rangeLayout->addWidget(column);
    rangeLayout->addWidget(lvSubjectRange, 1);
    rangeLayout->setSpacing(0);
    pcFind->addTab(rangePage, u"查找范围"_s);

    // m_subjects and the check list are filled from the same TTestSubject, so row N of the list is
    // m_subjects[N].
    TTestSubject subjects;
    m_subjects = subjects.GetAllSubjects();
    subjects.FillSubjectList(*lvSubjectRange);
    // The keyword tab opens first, so typing starts there.
    pcFind->setCurrentWidget(keyWordPage);
    edtKeyWord->setFocus();

    // Enter in the keyword presses the default button "查找".
    btnOK->setText(u"查找"_s);
    connect(btnOK, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { OnFind(); }); });
    resize(420, 320);
}

bool TfrmTest_Find::Ask(TTest_FindOptionRec &request, QWidget *parent)
{
    TfrmTest_Find dialog(parent);
    if (dialog.Run() != QDialog::Accepted)
        return false;
    request = dialog.Request();
    return true;
}

void TfrmTest_Find::OnFind()
{
    TTest_FindOptionRec request;
    request.KeyWord = edtKeyWord->text().trimmed();
    // Characters, not UTF-16 units: a rare ideograph takes two of those.
    if (request.KeyWord.toUcs4().size() < 2)
        MsgAbort(u"为了更精确的查找，填写的查找内容不能少于2个字。"_s);
    for (const int row : lvSubjectRange->CheckedRows())
        request.Subjects.append(m_subjects.value(row));
    request.Conditions = FindByKeyWord;
    // Example: with 5 subjects and 3 ticked the subject filter is set; with all 5 ticked only the
    // keyword restricts the search.
    if (request.Subjects.size() < m_subjects.size())
        request.Conditions |= FindBySubjects;
    // Nothing ticked: the message is shown and the dialog stays open.
    if (request.Subjects.isEmpty()) {
        MsgInfo(u"最少要选择一个试题科目！"_s);
        return;
    }
    // Stored before accept() so Request() has it when Ask reads it.
    m_request = request;
    accept();
}
