/*
 * A first/prior/next/last bar with a "page x/y" label over a TPagedListModel. Clicks compute a
 * target page from the model and call SetPage. The model's PageChanged and destroyed signals
 * refresh the buttons and label. The bar re-emits PageChanged only when a click actually moved the
 * page.
 */
#include "TPageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/TPagedListModel.h"

TPageBar::TPageBar(QWidget *parent) : TPageBar(nullptr, parent)
{
}

TPageBar::TPageBar(TPagedListModel *model, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_first = AddButton(QStringLiteral("首页"), QStringLiteral("btnFirst"));
    m_prior = AddButton(QStringLiteral("上页"), QStringLiteral("btnPrior"));
    m_next = AddButton(QStringLiteral("下页"), QStringLiteral("btnNext"));
    m_last = AddButton(QStringLiteral("尾页"), QStringLiteral("btnLast"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblPage"));
    layout->addWidget(m_label);
    layout->addStretch(1);

    // The target is computed at click time from the current model; with no model the click does
    // nothing.
    const auto bind = [this](QPushButton *button, int (*target)(const TPagedListModel &)) {
        connect(button, &QPushButton::clicked, this, [this, target] {
            if (m_model)
                GoTo(target(*m_model));
        });
    };
    bind(m_first, [](const TPagedListModel &) { return 0; });
    // From page 0 this asks for -1; UpdateState already disables the button there.
    bind(m_prior, [](const TPagedListModel &model) { return model.Page() - 1; });
    bind(m_next, [](const TPagedListModel &model) { return model.Page() + 1; });
    bind(m_last, [](const TPagedListModel &model) { return model.PageCount() - 1; });
    SetModel(model);
}

void TPageBar::SetModel(TPagedListModel *model)
{
    // Drops every connection from the old model to this bar.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (model) {
        connect(model, &TPagedListModel::PageChanged, this, &TPageBar::UpdateState);
        // The pointer is already cleared when destroyed() arrives.
        connect(model, &QObject::destroyed, this, &TPageBar::UpdateState);
    }
    UpdateState();
}

QPushButton *TPageBar::AddButton(const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    layout()->addWidget(button);
    return button;
}

void TPageBar::GoTo(int page)
{
    // Comparing before and after means a click that leaves the page unchanged emits nothing.
    const int before = m_model->Page();
    m_model->SetPage(page);
    if (m_model->Page() != before)
        emit PageChanged(m_model->Page());
}

void TPageBar::UpdateState()
{
    // With no model the bar shows page 1 of 1 and all buttons disabled.
    const int page = m_model ? m_model->Page() : 0;
    const int count = m_model ? m_model->PageCount() : 1;
    m_first->setEnabled(page > 0);
    m_prior->setEnabled(page > 0);
    // With 5 pages and page index 4, next and last are disabled.
    m_next->setEnabled(page < count - 1);
    m_last->setEnabled(page < count - 1);
    m_label->setText(QStringLiteral("当前第%1/%2页").arg(page + 1).arg(count));
}
