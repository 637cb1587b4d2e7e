/*
 * Keeps each subject's id as tab data and finds tabs by scanning that data. m_quiet, set through
 * QScopedValueRollback during refills and programmatic selection, stops currentChanged from being
 * passed on as SubjectChanged.
 */
#include "TSubjectTabs.h"

#include <QScopedValueRollback>

TSubjectTabs::TSubjectTabs(QWidget *parent) : QTabBar(parent)
{
    setUsesScrollButtons(true);
    setExpanding(false);
    // Filling at construction means the "全部试题" tab always exists.
    SetSubjects({});
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // Index -1 comes when the last tab goes and is never reported.
        if (!m_quiet && index >= 0)
            emit SubjectChanged(SubjectIDAt(index));
    });
}

void TSubjectTabs::SetSubjects(const TTestSubjectArr &subjects)
{
    const QScopedValueRollback quiet(m_quiet, true);
    // Read before any tab is rewritten or removed, since both can move the current index.
    const int current = CurrentSubjectID();
    // Tabs are reused in place rather than removed and added, so a refill
    // with the same subjects does not flicker or lose the scroll position.
    int index = 0;
    const auto put = [this, &index](int sbjID, const QString &caption) {
        if (index < count())
            setTabText(index, caption);
        else
            addTab(caption);
        setTabData(index, sbjID);
        ++index;
    };
    put(AllSubjectsID, QStringLiteral("全部试题"));
    for (const TTestSubjectRec &subject : subjects) {
        // Skips the pseudo-id, so the "全部试题" tab is not added twice.
        if (subject.SbjID != AllSubjectsID)
            put(subject.SbjID, subject.Subject.trimmed());
    }
    while (count() > index)
        removeTab(count() - 1);
    // Falls back to tab 0, the "全部试题" tab, when the earlier subject is gone.
    if (!SetCurrentSubjectID(current))
        setCurrentIndex(0);
}

int TSubjectTabs::CurrentSubjectID() const
{
    return currentIndex() < 0 ? AllSubjectsID : SubjectIDAt(currentIndex());
}

bool TSubjectTabs::SetCurrentSubjectID(int sbjID)
{
    const int index = IndexOfSubject(sbjID);
    if (index < 0)
        return false;
    // The rollback restores the previous value, so a call from SetSubjects stays quiet afterwards.
    const QScopedValueRollback quiet(m_quiet, true);
    setCurrentIndex(index);
    return true;
}

int TSubjectTabs::SubjectIDAt(int index) const
{
    return tabData(index).toInt();
}

QString TSubjectTabs::SubjectCaption(int sbjID) const
{
    const int index = IndexOfSubject(sbjID);
    return index >= 0 ? tabText(index) : QString();
}

int TSubjectTabs::IndexOfSubject(int sbjID) const
{
    for (int index = 0; index < count(); ++index) {
        if (SubjectIDAt(index) == sbjID)
            return index;
    }
    return -1;
}
