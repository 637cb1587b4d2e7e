#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "core/records/THistoryRec.h"

// The rows of the history browser: the loaded display rows, whose cells are
// handed out as the view draws them, so thousands of attempts open at once.
class THistoryListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn { ColCaption, ColTestNum, ColSpeed, ColRightRate, ColDuration, ColDate, ColumnCount };

    explicit THistoryListModel(QObject *parent = nullptr);

    // Replaces the rows.
    void SetRows(TTestHistory_ShowArr rows);
    // The attempt of a row; -1 outside the rows.
    int HistoryID(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TTestHistory_ShowArr m_rows;
    QIcon m_icon;
};
