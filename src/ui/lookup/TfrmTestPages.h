#pragma once

#include <functional>

#include "core/catalog/CatalogRecords.h"
#include "ui/forms/TfrmBaseModalForm.h"
#include "ui/lookup/TFavTestListModel.h"

class QLabel;
class QPushButton;
class QTreeView;
class TSubjectTabs;

// What the search results and the favourites share: subject tabs over a list
// of questions shown 50 to a page, the page label and buttons under it,
// "显示当页试题" and "关闭". The windows decide where the rows come from and
// what the tabs and "显示当页试题" do.
class TfrmTestPages : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    static constexpr int PageSize = 50;

    int CurPage() const;    // from 1
    int PageCount() const;  // 0 when there are no rows
    // The rows of the shown page, which a paper is built from.
    TFavTestArr PageRows() const { return m_model->PageRows(); }

protected:
    TfrmTestPages(const QString &caption, const QString &listName, QWidget *parent);

    // Takes the rows of a tab and shows their page 1.
    void ShowRows(TFavTestListModel::TCounter counter, TFavTestListModel::TPageReader reader);
    // Puts a button into the bottom bar, left of "显示当页试题".
    QPushButton *AddButton(const QString &caption, const QString &name);
    // Connects a button to a handler whose errors the application reports.
    void OnClick(QPushButton *button, std::function<void()> handler);

    // After every page shown.
    virtual void PageShown() {}
    // "显示当页试题" (only enabled when there are pages).
    virtual void ShowPageTests() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

    TSubjectTabs *tbcSubject = nullptr;
    QTreeView *m_list = nullptr;
    TFavTestListModel *m_model = nullptr;
    QLabel *lblPageInfo = nullptr;
    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnLast = nullptr;
    QPushButton *btnShowTest = nullptr;

private:
    void GoToPage(int page);  // from 1
    void UpdatePageState();
};
