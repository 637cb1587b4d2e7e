/*
 * The user-settings dialog: one score editor per style, laid out in columns, plus a review tab
 * with two spin boxes. OK runs Confirm under TErrorReport::Guard. Confirm passes the editor texts
 * to TStyleScoreRules; if it refuses one, Confirm switches to the first tab, focuses the editor
 * and reports through the message helpers. ShowUserSetting runs a stack dialog and hands the
 * caller only the changed styles. NewUserSetting returns a heap dialog filled from storage that
 * saves scores and review settings itself on OK.
 */
#include "TfrmUserSetting.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>

#include "core/catalog/TTestUserSetting.h"
#include "core/context/THTMLSettingRec.h"
#include "core/util/Messages.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/TfrmSetHTMLSetting.h"
#include "ui/settings/TStyleScoreRules.h"
#include "ui/widgets/TNumberEdit.h"
#include "ui/widgets/TStyleColumns.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int MinDialogWidth = 430;
constexpr int RightSpace = 32;  // after the last "分"
constexpr int MinDialogHeight = 240;
constexpr int CancelRightSpace = 24;
constexpr int ButtonGap = 2;
constexpr int NameSpace = 8;  // besides the columns' own gap

}  // namespace

TfrmUserSetting::TfrmUserSetting(const TUserSettingRec &rec, QWidget *parent) : TfrmBaseModalForm(parent), m_rec(rec)
{
    setObjectName(u"frmUserSetting"_s);
    setWindowTitle(u"用户设置"_s);

    PageControl1 = AddPageControl(u"PageControl1"_s, QMargins(4, 4, 4, 0));

    auto *scorePage = new QWidget;
    scorePage->setObjectName(u"tsStyleScore"_s);
    PageControl1->addTab(scorePage, u"题型分数设置"_s);
    // The returned right edge of the score columns decides the dialog's width below.
    const int scoresRight = BuildScorePage(scorePage);

    // The display settings have their own dialog with a live preview of a
    // page, the same one the test window opens: one door on every page of
    // this dialog, left in its button bar, instead of a page that only holds it.
    auto *btnHTMLSetting = new QPushButton(u"考试界面设置..."_s, Panel1);
    btnHTMLSetting->setObjectName(u"btnHTMLSetting"_s);
    btnHTMLSetting->setAutoDefault(false);
    // Inserted at position 0, ahead of the bar's existing buttons. If the bar's layout is not a
    // box layout, the button is not placed in it.
    if (auto *buttons = qobject_cast<QBoxLayout *>(Panel1->layout()))
        buttons->insertWidget(0, btnHTMLSetting);
    // Its result is the display settings' own business.
    connect(btnHTMLSetting, &QPushButton::clicked, this, [this] {
        TErrorReport::Guard([this] {
            // A default settings record is passed in; neither it nor the call's return value is
            // used here.
            THTMLSettingRec settings;
            TfrmSetHTMLSetting::ShowHTMLSetting(settings, this);
        });
    });

    auto *reviewPage = new QWidget;
    reviewPage->setObjectName(u"tsReview"_s);
    PageControl1->addTab(reviewPage, u"复习设置"_s);
    BuildReviewPage(reviewPage);

    if (auto *buttons = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        QMargins margins = buttons->contentsMargins();
        margins.setRight(CancelRightSpace);
        buttons->setContentsMargins(margins);
        buttons->setSpacing(ButtonGap);
    }
    connect(btnOK, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { Confirm(); }); });

    // Width is the columns' right edge plus 32, but at least 430; for example, columns ending at
    // 450 give 482. Height follows the size hint, but is at least 240. The size is fixed, so the
    // user cannot resize the dialog.
    setFixedSize(qMax(MinDialogWidth, scoresRight + RightSpace), qMax(MinDialogHeight, sizeHint().height()));
    // There are no editors when the record holds no styles.
    if (!m_scoreEditors.isEmpty())
        m_scoreEditors.first()->setFocus(Qt::OtherFocusReason);
}

int TfrmUserSetting::BuildScorePage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *area = new QWidget(page);
    area->setObjectName(u"pnlStyleScore"_s);
    layout->addWidget(area);
    layout->addStretch(1);
    lblTemp = new QLabel(area);
    lblTemp->setObjectName(u"lblTemp"_s);
    // The widest names keep a clear space before their editors: the
    // measured width counts it.
    lblTemp->setContentsMargins(0, 0, NameSpace, 0);
    lblTemp->hide();

    QStringList names;
    // Names follow m_rec.Styles, so the factory's index, the editor creation order and Confirm's
    // styles[k] all refer to the same style.
    for (const TTestStyleRec &style : std::as_const(m_rec.Styles))
        names << style.Style;
    int right = 0;
    m_scoreEditors = TStyleColumns::Build(
        *area, *lblTemp, names, u"分"_s, u"100.0"_s,
        [this](int index, int, int) -> QLineEdit * {
            const TTestStyleRec &style = m_rec.Styles.at(index);
            auto *editor = new TNumberEdit;
            // The "tag" property carries the style's id.
            editor->setProperty("tag", style.StyleID);
            editor->setText(TStyleScoreRules::ScoreText(style.Score));
            // The leave rule uses IsRefusedOnLeaving, which accepts 1 to 100 inclusive and is
            // stricter at the low end than Confirm.
            editor->SetLeaveRule(TStyleScoreRules::IsRefusedOnLeaving, u"1"_s, u"题型分值的范围为：1～100"_s);
            connect(editor, &TNumberEdit::hintRequested, this, &TfrmBaseModalForm::hintRequested);
            return editor;
        },
        right);
    return right;
}

void TfrmUserSetting::BuildReviewPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    edtRetention = new QSpinBox(page);
    edtRetention->setObjectName(u"edtRetention"_s);
    // int() truncates the fractional bounds to whole percents.
    edtRetention->setRange(int(TReviewSettings::MinRetention * 100), int(TReviewSettings::MaxRetention * 100));
    edtRetention->setSuffix(u" %"_s);
    form->addRow(u"记住的把握降到"_s, edtRetention);

    edtDailySize = new QSpinBox(page);
    edtDailySize->setObjectName(u"edtDailySize"_s);
    edtDailySize->setRange(TReviewSettings::MinDailySize, TReviewSettings::MaxDailySize);
    edtDailySize->setSuffix(u" 道"_s);
    form->addRow(u"每日一练题数"_s, edtDailySize);

    auto *note = new QLabel(u"估计记住一道题的把握降到这个数时安排复习：数值越高，复习越勤。"
                            "当天已抽好的每日一练不变，新的题数从下一次抽题起生效。"_s,
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    // Defaults fill the spin boxes first; NewUserSetting then overwrites them with the stored
    // values.
    SetReviewSetting(TReviewSettings());
}

TReviewSettings TfrmUserSetting::ReviewSetting() const
{
    TReviewSettings settings;
    // Percent to fraction: 85 gives 0.85.
    settings.Retention = edtRetention->value() / 100.0;
    settings.DailySize = edtDailySize->value();
    return settings;
}

void TfrmUserSetting::SetReviewSetting(const TReviewSettings &settings)
{
    // Rounded to the nearest percent, so 0.849 shows as 85; setValue then clamps the value into
    // the spin box's range.
    edtRetention->setValue(int(std::lround(settings.Retention * 100)));
    edtDailySize->setValue(settings.DailySize);
}

void TfrmUserSetting::Confirm()
{
    QList<QString> texts;
    // m_scoreEditors is in creation order, which matches m_rec.Styles.
    for (const QLineEdit *editor : std::as_const(m_scoreEditors))
        texts.append(editor->text());
    const TStyleScoreRules::TOutcome outcome = TStyleScoreRules::Confirm(m_rec.Styles, texts);
    if (outcome.Verdict != TStyleScoreRules::Confirmed) {
        QLineEdit *editor = m_scoreEditors.at(outcome.Index);
        // The score tab is index 0.
        PageControl1->setCurrentIndex(0);
        editor->setFocus(Qt::OtherFocusReason);
        if (outcome.Verdict == TStyleScoreRules::NotANumber)
            MsgAbortFmt(u"请正确填写题型的分值，%s不是有效的数字"_s, {editor->text()});
        MsgAbort(u"请正确填写题型的分值，分值必须大于0并且小于100"_s);
    }
    // From here on, m_rec holds only the changed styles, so Setting() returns the changes, not the
    // full list.
    m_rec = outcome.Output;
    // Only a dialog made by NewUserSetting stores anything; for ShowUserSetting, storing is left
    // to the caller.
    if (m_storesScores) {
        TTestUserSetting().SaveUserSetting(m_rec);
        // Review settings are written only when they differ from the stored ones; both calls read
        // the spin boxes afresh.
        if (ReviewSetting() != TReviewSettings::Load())
            ReviewSetting().Save();
    }
    accept();
}

bool TfrmUserSetting::ShowUserSetting(TUserSettingRec &rec, QWidget *parent)
{
    TfrmUserSetting dialog(rec, parent);
    if (dialog.Run() != QDialog::Accepted)
        return false;
    // The caller's record is replaced by the changed-only record.
    rec = dialog.Setting();
    return true;
}

TfrmUserSetting *TfrmUserSetting::NewUserSetting(QWidget *parent)
{
    TUserSettingRec rec;
    TTestUserSetting().LoadUserSetting(rec);
    auto *dialog = new TfrmUserSetting(rec, parent);
    dialog->SetReviewSetting(TReviewSettings::Load());
    // This flag is read only in Confirm, so setting it after construction is soon enough.
    dialog->m_storesScores = true;
    return dialog;
}
