#pragma once

#include <QTabBar>

#include "core/catalog/CatalogRecords.h"

// The subject tabs over a question list: "全部试题" (the pseudo-subject -1)
// first, then one tab per subject. Each tab keeps its subject id, so the
// window asks for the id, never for a tab index.
class TSubjectTabs : public QTabBar
{
    Q_OBJECT
public:
    static constexpr int AllSubjectsID = -1;

    explicit TSubjectTabs(QWidget *parent = nullptr);

    // Refills the tabs with the subjects in the given order; an entry with
    // the pseudo-id is skipped, since the core's lists begin with one. The
    // current subject stays when it is still there, else "全部试题" becomes
    // current. Emits no SubjectChanged: the window reloads after refilling.
    void SetSubjects(const TTestSubjectArr &subjects);
    // AllSubjectsID when there is no tab (never after construction).
    int CurrentSubjectID() const;
    // Makes the subject's tab current without SubjectChanged; false when no
    // tab has the id.
    bool SetCurrentSubjectID(int sbjID);
    int SubjectIDAt(int index) const;
    int IndexOfSubject(int sbjID) const;
    // The caption of the subject's tab; empty when no tab has the id.
    QString SubjectCaption(int sbjID) const;

signals:
    // The user chose the tab of another subject.
    void SubjectChanged(int sbjID);

private:
    bool m_quiet = false;
};
