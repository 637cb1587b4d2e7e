#pragma once

#include <QWidget>

#include "catalog/TCatalogueCounts.h"

// The start window until the main window lands: the program's title and the
// bank's catalogue counts.
class TfrmStartSummary : public QWidget
{
    Q_OBJECT
public:
    TfrmStartSummary(const QString &title, const TCatalogueCountsRec &counts, QWidget *parent = nullptr);
};
