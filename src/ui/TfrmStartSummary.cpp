/*
 * Builds a plain window that shows the title as an enlarged bold heading, one labelled row per
 * catalogue count, and a note that the bank is ready.
 */
#include "TfrmStartSummary.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmStartSummary::TfrmStartSummary(const QString &title, const TCatalogueCountsRec &counts, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    QFont font = heading->font();
    // 1.6 times the default size, so the heading stands out over the form below it.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);

    auto *form = new QFormLayout;
    // Each count becomes a label owned by the window, in the order of the rows below.
    const auto addRow = [&](const QString &caption, qint64 value) {
        form->addRow(caption, new QLabel(QString::number(value), this));
    };
    addRow(QStringLiteral("试题来源："), counts.Sources);
    addRow(QStringLiteral("科目："), counts.Subjects);
    addRow(QStringLiteral("章节："), counts.Chapters);
    addRow(QStringLiteral("题型："), counts.Styles);
    addRow(QStringLiteral("试题（含共用题干与共用备选答案题组）："), counts.Questions);
    addRow(QStringLiteral("考试大纲与学习资料："), counts.Materials);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("题库已就绪。练习、考试与查询窗口将在后续版本中提供。"), this));
    resize(480, 260);
}
