#pragma once

#include <QList>
#include <QListWidget>

#include "core/catalog/ICheckList.h"

// A list of captions with check boxes that the core fills through ICheckList
// and a dialog reads back by row, in the order the core added them. Rows are
// ticked with the mouse on the box or with the space key on the current row.
class TCheckList : public QListWidget, public ICheckList
{
    Q_OBJECT
public:
    explicit TCheckList(QWidget *parent = nullptr);

    // ICheckList. They hide QListWidget's clear() and addItem(): rows added
    // through those would have no check box.
    void clear() override;
    void addItem(const QString &caption, bool checked) override;

    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    void SetAllChecked(bool checked);
    QList<int> CheckedRows() const;
    int CheckedCount() const;

signals:
    // After ticks changed: once per row ticked by the user or by SetChecked,
    // once for SetAllChecked, clear() and each addItem().
    void CheckedChanged();

private:
    bool m_quiet = false;
};
