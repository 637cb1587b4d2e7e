#pragma once

#include <QFlags>
#include <QList>
#include <QString>

#include "core/catalog/CatalogRecords.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QLineEdit;
class QTabWidget;
class TCheckList;

// What a question search is restricted by.
enum TTestFindBy { FindByKeyWord = 1, FindBySubjects = 2 };
Q_DECLARE_FLAGS(TTestFindFlags, TTestFindBy)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTestFindFlags)

// A question search as the search dialog hands it over.
struct TTest_FindOptionRec
{
    QString KeyWord;            // trimmed, at least 2 characters
    TTestSubjectArr Subjects;   // the ticked subjects, in list order
    TTestFindFlags Conditions;  // FindBySubjects only when not every subject was ticked

    // The subjects the search is restricted to; empty for every subject.
    QList<int> SubjectIDs() const;
};

// The search dialog "试题查找": a keyword and the subjects to search.
class TfrmTest_Find : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // Lists every subject in catalogue order, all of them ticked.
    explicit TfrmTest_Find(QWidget *parent = nullptr);

    // request is replaced when the user confirms; true then.
    static bool Ask(TTest_FindOptionRec &request, QWidget *parent);

    const TTest_FindOptionRec &Request() const { return m_request; }

private:
    void OnFind();

    QTabWidget *pcFind = nullptr;
    QLineEdit *edtKeyWord = nullptr;
    TCheckList *lvSubjectRange = nullptr;
    TTestSubjectArr m_subjects;  // in the list's row order
    TTest_FindOptionRec m_request;
};
