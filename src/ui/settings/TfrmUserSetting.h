#pragma once

#include <QList>

#include "core/catalog/TTestStyleType.h"
#include "core/review/TReviewSettings.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// "用户设置": the score of every question style, when questions come back for
// review and the size of the daily paper, and the button to the display
// settings. Hints go out through hintRequested.
class TfrmUserSetting : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // rec holds every style in catalogue order with its current score.
    explicit TfrmUserSetting(const TUserSettingRec &rec, QWidget *parent = nullptr);

    // On true rec holds only the changed styles (id and new score) and
    // Changed tells whether there are any.
    static bool ShowUserSetting(TUserSettingRec &rec, QWidget *parent);
    // The bar's dialog: loaded from the bank; on OK the changed scores are stored.
    static TfrmUserSetting *NewUserSetting(QWidget *parent);

    const TUserSettingRec &Setting() const { return m_rec; }
    // The review page's values.
    TReviewSettings ReviewSetting() const;
    void SetReviewSetting(const TReviewSettings &settings);
    // The score editors in creation order (column by column, row by row).
    const QList<QLineEdit *> &ScoreEditors() const { return m_scoreEditors; }

private:
    int BuildScorePage(QWidget *page);
    void BuildReviewPage(QWidget *page);
    void Confirm();

    QTabWidget *PageControl1 = nullptr;
    QLabel *lblTemp = nullptr;  // hidden; measures the style names
    QList<QLineEdit *> m_scoreEditors;
    QSpinBox *edtRetention = nullptr;  // percent
    QSpinBox *edtDailySize = nullptr;
    TUserSettingRec m_rec;
    bool m_storesScores = false;
};
