/*
 * Wraps QListWidget rows as check boxes. m_quiet mutes the per-item itemChanged relay during bulk
 * changes, so each bulk change ends with exactly one CheckedChanged.
 */
#include "TCheckList.h"

#include <QScopedValueRollback>

TCheckList::TCheckList(QWidget *parent) : QListWidget(parent)
{
    // itemChanged covers user ticks and SetChecked; the quiet flag silences it while rows are
    // built or set together.
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!m_quiet)
            emit CheckedChanged();
    });
}

void TCheckList::clear()
{
    QListWidget::clear();
    emit CheckedChanged();
}

void TCheckList::addItem(const QString &caption, bool checked)
{
    {
        // The rollback restores m_quiet when the block ends, before the single emit below.
        const QScopedValueRollback quiet(m_quiet, true);
        auto *item = new QListWidgetItem(caption);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        QListWidget::addItem(item);
    }
    emit CheckedChanged();
}

bool TCheckList::IsChecked(int row) const
{
    const QListWidgetItem *entry = item(row);
    // A row out of range reads as unchecked.
    return entry && entry->checkState() == Qt::Checked;
}

void TCheckList::SetChecked(int row, bool checked)
{
    // A row out of range is ignored. A valid row reports its change through itemChanged.
    if (QListWidgetItem *entry = item(row))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckList::SetAllChecked(bool checked)
{
    {
        const QScopedValueRollback quiet(m_quiet, true);
        for (int row = 0; row < count(); ++row)
            item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    emit CheckedChanged();
}

QList<int> TCheckList::CheckedRows() const
{
    QList<int> rows;
    for (int row = 0; row < count(); ++row) {
        if (IsChecked(row))
            rows.append(row);
    }
    return rows;
}

// Builds the full row list just to count it.
int TCheckList::CheckedCount() const
{
    return int(CheckedRows().size());
}
