/*
 * A base dialog for paged question lists: subject tabs, a tree view over a TFavTestListModel, and
 * a bar holding the page label, four page buttons and "显示当页试题". Subclasses feed rows through
 * ShowRows and implement ShowPageTests; the page buttons go through GoToPage. Both paths set the
 * model's page, then UpdatePageState refreshes the label and button states, then the PageShown
 * hook runs. The window counts pages from 1, while the model counts them from 0. A viewport event
 * filter clears the selection on clicks outside the rows.
 */
#include "TfrmTestPages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;

namespace {

// Title, question and type columns; the same widths also set the window's minimum width.
constexpr int ColumnWidths[] = {60, 580, 100};
constexpr int ClientMargin = 8;

}  // namespace

TfrmTestPages::TfrmTestPages(const QString &caption, const QString &listName, QWidget *parent)
    : TfrmBaseModalForm(parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(ClientMargin, ClientMargin, ClientMargin, 0);
    layout->setSpacing(0);

    tbcSubject = new TSubjectTabs(ClientArea());
    tbcSubject->setObjectName(u"tbcSubject"_s);
    layout->addWidget(tbcSubject);

    m_model = new TFavTestListModel(this);
    m_list = new QTreeView(ClientArea());
    m_list->setObjectName(listName);
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setSectionsMovable(false);
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        m_list->header()->resizeSection(column, ColumnWidths[column]);
    // The viewport gets the presses in the list, so the filter is installed there rather than on
    // the view.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list, 1);

    // The bar: the page label and buttons on the left, the window's own
    // buttons on the right ("确定" is the window's first, "取消" closes).
    auto *bar = static_cast<QHBoxLayout *>(Panel1->layout());
    lblPageInfo = new QLabel(Panel1);
    lblPageInfo->setObjectName(u"lblPageInfo"_s);
    // Index 0 puts the label first, and the page buttons follow at 1 to 4.
    bar->insertWidget(0, lblPageInfo);
    const auto pageButton = [&](const QString &text, const QString &name, int at) {
        auto *button = new QPushButton(text, Panel1);
        button->setObjectName(name);
        bar->insertWidget(at, button);
        return button;
    };
    btnFirst = pageButton(u"首页"_s, u"btnFirst"_s, 1);
    btnPrior = pageButton(u"上页"_s, u"btnPrior"_s, 2);
    btnNext = pageButton(u"下页"_s, u"btnNext"_s, 3);
    btnLast = pageButton(u"尾页"_s, u"btnLast"_s, 4);
    // Inserted at btnCancel's index, so it lands right before "关闭".
    btnShowTest = pageButton(u"显示当页试题"_s, u"btnShowTest"_s, bar->indexOf(btnCancel));
    btnCancel->setText(u"关闭"_s);
    btnCancel->setObjectName(u"btnClose"_s);

    OnClick(btnFirst, [this] { GoToPage(1); });
    // GoToPage does not clamp; these buttons are only usable because UpdatePageState disables them
    // on the first or last page.
    OnClick(btnPrior, [this] { GoToPage(CurPage() - 1); });
    OnClick(btnNext, [this] { GoToPage(CurPage() + 1); });
    OnClick(btnLast, [this] { GoToPage(PageCount()); });
    OnClick(btnShowTest, [this] { ShowPageTests(); });

    // Wide enough for the columns beside a vertical scroll bar.
    int listWidth = 2 * m_list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    for (const int width : ColumnWidths)
        listWidth += width;
    // std::max keeps a wider size the base form may already have.
    resize(std::max(width(), listWidth + 2 * ClientMargin + 4), height());
    UpdatePageState();
}

int TfrmTestPages::CurPage() const
{
    return m_model->Page() + 1;
}

int TfrmTestPages::PageCount() const
{
    // Rounds up: 0 rows give 0 pages, 50 give 1, 51 give 2.
    return (m_model->TotalRows() + PageSize - 1) / PageSize;
}

void TfrmTestPages::ShowRows(TFavTestListModel::TCounter counter, TFavTestListModel::TPageReader reader)
{
    // The model shows the new source's first page, so the label and buttons are brought up to date
    // after it.
    m_model->SetPageSource(std::move(counter), std::move(reader));
    UpdatePageState();
    PageShown();
}

QPushButton *TfrmTestPages::AddButton(const QString &caption, const QString &name)
{
    auto *bar = static_cast<QHBoxLayout *>(Panel1->layout());
    auto *button = new QPushButton(caption, Panel1);
    button->setObjectName(name);
    // Each added button goes right before "显示当页试题", so buttons added later sit to the right of
    // earlier ones.
    bar->insertWidget(bar->indexOf(btnShowTest), button);
    return button;
}

void TfrmTestPages::OnClick(QPushButton *button, std::function<void()> handler)
{
    // The handler is moved into the connection, and Guard reports anything it throws instead of
    // letting it leave the slot.
    connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { TErrorReport::Guard(handler); });
}

void TfrmTestPages::GoToPage(int page)
{
    // Converts to the model's page count from 0.
    m_model->SetPage(page - 1);
    UpdatePageState();
    PageShown();
}

void TfrmTestPages::UpdatePageState()
{
    const int page = CurPage();
    const int pageCount = PageCount();
    lblPageInfo->setText(u"当前第%1/%2页"_s.arg(page).arg(pageCount));
    // With 0 pages CurPage is still 1, so every page button and "显示当页试题" end up disabled.
    btnFirst->setEnabled(page > 1);
    btnPrior->setEnabled(page > 1);
    btnNext->setEnabled(page < pageCount);
    btnLast->setEnabled(page < pageCount);
    btnShowTest->setEnabled(pageCount > 0);
}

bool TfrmTestPages::eventFilter(QObject *watched, QEvent *event)
{
    // A click beside the rows takes the selection away, as in a list view.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // indexAt returns an invalid index below the last row or in empty space.
        if (!m_list->indexAt(press->position().toPoint()).isValid())
            m_list->clearSelection();
    }
    // The base filter's result is returned, so the press still reaches the view.
    return TfrmBaseModalForm::eventFilter(watched, event);
}
