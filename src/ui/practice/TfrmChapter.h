#pragma once

#include <QDateTime>
#include <QTimer>

#include "ui/forms/TfrmBaseForm.h"

class QLabel;
class TCatalogueSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TPaperHost;
class TfrmTest;

// Chapter practice: the catalogue tree on the left, the chapter's paper in
// its own docked test window on the right.
class TfrmChapter : public TfrmBaseForm
{
    Q_OBJECT
public:
    explicit TfrmChapter(QWidget *parent = nullptr);
    ~TfrmChapter() override;

    TfrmTest *TestWindow() const;
    QTreeWidget *Tree() const { return TreeView1; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum TNodeKind { SourceNode = 0, SubjectNode = 1, ChapterNode = 2 };
    QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &caption, TNodeKind kind, int srcID, int sbjID = 0,
                             int cptID = 0, int testedNum = 0);
    void SetNodePicture(QTreeWidgetItem *node);
    void FillSources();
    void LoadChildren(QTreeWidgetItem *node);
    bool RestoreLastChapter();
    void OpenFirstSource();
    void NodeClicked(QTreeWidgetItem *node);
    // Practises the chapter once the paper shown may give way to it.
    void OpenChapter(int cptID);
    // Shows the chapter's paper at once.
    void PractiseChapter(QTreeWidgetItem *node);
    QTreeWidgetItem *ChapterNodeWithID(int cptID) const;
    void MarkSelectedTested();
    QTreeWidgetItem *ChildWithID(QTreeWidgetItem *parent, int role, int id) const;

    QWidget *pnlChapter = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    TCatalogueSplitter *Splitter1 = nullptr;
    QWidget *pnlChapterTest = nullptr;
    QLabel *m_hostCaption = nullptr;
    TPaperHost *m_papers = nullptr;
    QTimer tmrTestTime;

    QTreeWidgetItem *m_lastClicked = nullptr;
    QDateTime m_practiceStart;
    bool m_shownOnce = false;
};
