#pragma once

#include <QColor>

#include "core/context/THTMLSettingRec.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QComboBox;
class QFrame;
class QPushButton;
class THtmlView;
class TNumberEdit;

// "考试界面设置": font, size, colours and line spacing of question pages with
// a live preview; OK writes them into the style sheet's ".TestBody" rule and
// into the context. Hints go out through hintRequested.
class TfrmSetHTMLSetting : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // Shows the settings of the style sheet (not those of the context).
    explicit TfrmSetHTMLSetting(QWidget *parent = nullptr);

    // On true settings holds the confirmed settings, already stored in the
    // style sheet and the context. A parent window that offers hints gets
    // the dialog's hints.
    static bool ShowHTMLSetting(THTMLSettingRec &settings, QWidget *parent);

    const THTMLSettingRec &Settings() const { return m_settings; }
    THtmlView &Preview() const { return *WebBrowser1; }
    // The settings the controls hold now.
    THTMLSettingRec ReadControls() const;

private:
    void ShowSettings(const THTMLSettingRec &settings);
    void SetSquareColor(QFrame *square, const QColor &color);
    void ChooseColor(QFrame *square);
    void RefreshPreview();
    void Confirm();

    THtmlView *WebBrowser1 = nullptr;
    QComboBox *cbbFonts = nullptr;
    TNumberEdit *edtFontSize = nullptr;
    QFrame *shpFontColor = nullptr;
    QFrame *shpBackColor = nullptr;
    TNumberEdit *edtLineHeight = nullptr;
    QPushButton *btnDefault = nullptr;

    QString m_unlistedFamily;  // the family kept while no font is selected
    THTMLSettingRec m_settings;
};
