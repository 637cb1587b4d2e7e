/*
 * Builds a modal dialog that turns a choice of question styles and one question range into a
 * TTestFilter. The constructor lists every style from TTestStyle as a ticked row and offers the
 * ranges as exclusive radio buttons. OnOK runs on the OK button, reads both choices back, rejects
 * an empty choice, and only then stores the filter and accepts. Ask wraps the whole round trip, so
 * a caller sees either a confirmed filter or its own value untouched.
 */
#include "TfrmFilterTest.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/catalog/TTestStyle.h"
#include "core/util/Messages.h"

TfrmFilterTest::TfrmFilterTest(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(QStringLiteral("试题过滤"));
    auto *layout = new QHBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 4);

    lvStyleRange = new QTreeWidget(ClientArea());
    lvStyleRange->setObjectName(QStringLiteral("lvStyleRange"));
    lvStyleRange->setColumnCount(1);
    lvStyleRange->setHeaderLabels({QStringLiteral("选择题型")});
    lvStyleRange->setRootIsDecorated(false);
    // m_styles keeps the order in which the rows are added, so row n of the list and
    // m_styles.at(n) are the same style; OnOK depends on this.
    m_styles = TTestStyle().GetAllStyles();
    for (const TTestStyleRec &style : m_styles) {
        auto *item = new QTreeWidgetItem(lvStyleRange, {style.Style});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
    }
    layout->addWidget(lvStyleRange, 1);

    rgTestRange = new QGroupBox(QStringLiteral("试题范围"), ClientArea());
    rgTestRange->setObjectName(QStringLiteral("rgTestRange"));
    auto *ranges = new QVBoxLayout(rgTestRange);
    m_rangeGroup = new QButtonGroup(this);
    const auto addRange = [&](const QString &caption, TTestRange code) {
        auto *button = new QRadioButton(caption, rgTestRange);
        // The range code doubles as the button id, so checkedId() later yields the code directly.
        m_rangeGroup->addButton(button, code);
        ranges->addWidget(button);
    };
    addRange(QStringLiteral("全部试题"), TestRangeAll);
    addRange(QStringLiteral("练习新题"), TestRangeNew);
    addRange(QStringLiteral("错题重做"), TestRangeWrong);
    addRange(QStringLiteral("收藏夹"), TestRangeFavourites);
    ranges->addStretch(1);
    m_rangeGroup->button(TestRangeAll)->setChecked(true);
    layout->addWidget(rgTestRange);

    connect(btnOK, &QPushButton::clicked, this, &TfrmFilterTest::OnOK);
    resize(400, 300);
}

bool TfrmFilterTest::Ask(TTestFilter &filter, QWidget *parent)
{
    TfrmFilterTest dialog(parent);
    // On cancel, filter keeps whatever the caller put in it.
    if (dialog.Run() != QDialog::Accepted)
        return false;
    filter = dialog.Filter();
    return true;
}

void TfrmFilterTest::OnOK()
{
    TTestFilter filter;
    for (int row = 0; row < lvStyleRange->topLevelItemCount(); ++row) {
        if (lvStyleRange->topLevelItem(row)->checkState(0) == Qt::Checked)
            filter.Styles.append(m_styles.at(row));
    }
    // QButtonGroup returns -1 when no button is checked, and that case is caught here before the
    // cast to quint8.
    const int range = m_rangeGroup->checkedId();
    if (range < 0) {
        MsgInfo(QStringLiteral("请选择试题范围！"));
        return;
    }
    // Example: range TestRangeNew with every style ticked gives only ConditionRange; range
    // TestRangeAll with two of five styles ticked gives only ConditionStyles.
    filter.TestRange = static_cast<quint8>(range);
    // A restriction only where the choice narrows the paper.
    filter.Conditions = (filter.TestRange != TestRangeAll ? ConditionRange : 0)
                        | (filter.Styles.size() < m_styles.size() ? ConditionStyles : 0);
    // With no style ticked, the dialog stays open and m_filter keeps its earlier value.
    if (filter.Styles.isEmpty()) {
        MsgInfo(QStringLiteral("请选择题型"));
        return;
    }
    m_filter = filter;
    accept();
}
