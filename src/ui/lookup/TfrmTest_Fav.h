#pragma once

#include "core/catalog/TTestAllTest.h"
#include "ui/lookup/TfrmTestPages.h"

class QPushButton;

// "收藏夹试题": the favourite questions, one tab per subject that has any,
// 50 to a page. "取消收藏" clears the mark of the selected question;
// "显示当页试题" closes the window and asks for the page's questions as a
// paper (paperRequested).
class TfrmTest_Fav : public TfrmTestPages
{
    Q_OBJECT
public:
    explicit TfrmTest_Fav(QWidget *parent = nullptr);
    ~TfrmTest_Fav() override;

    int CurSubject() const { return m_curSubject; }

protected:
    void ShowPageTests() override;

private:
    void ShowSubject(int sbjID);
    void RemoveSelectedFav();

    QPushButton *btnRemoveFav = nullptr;
    int m_curSubject = -1;
    TTestAllTest m_allTest;
};
