/*
 * A modal dialog sets the font, size, text and background colours and line spacing of question
 * pages, with a live preview above its control bar. The constructor puts the controls at the front
 * of Panel1's bar, fills them from the style sheet file and loads the preview page into
 * WebBrowser1. Once that page has loaded, and after any accepted edit, RefreshPreview reads the
 * controls into a THTMLSettingRec and restyles the page body. OK runs Confirm, which stores the
 * settings in the style sheet file, the context and on-screen pages, keeps them for Settings() and
 * closes the dialog. ShowHTMLSetting wraps a whole run of the dialog.
 */
#include "TfrmSetHTMLSetting.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/context/TGlobe.h"
#include "core/context/TRuntimeFolders.h"
#include "core/css/DisplaySettings.h"
#include "ui/forms/TErrorReport.h"
#include "ui/forms/TfrmBaseForm.h"
#include "ui/html/THTMLSettingFields.h"
#include "ui/html/THtmlView.h"
#include "ui/widgets/TNumberEdit.h"

using namespace Qt::StringLiterals;

namespace {

QColor ToQColor(const TRgbColor &color)
{
    // Alpha is left at QColor's default, opaque.
    return QColor(color.Red, color.Green, color.Blue);
}

TRgbColor ToRgb(const QColor &color)
{
    // Only red, green and blue are kept; any alpha of the QColor is dropped.
    return TRgbColor{color.red(), color.green(), color.blue()};
}

// A colour square: a press opens the colour dialog.
class TColorSquare : public QFrame
{
public:
    TColorSquare(std::function<void()> pressed, QWidget *parent) : QFrame(parent), m_pressed(std::move(pressed))
    {
        setFrameShape(QFrame::Box);
        setFixedSize(22, 18);
        // Without auto fill the Window colour set by SetSquareColor would not be painted, so the
        // square would not show its colour.
        setAutoFillBackground(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only the left button opens the dialog; other buttons do nothing.
        if (event->button() == Qt::LeftButton)
            m_pressed();
    }

private:
    std::function<void()> m_pressed;
};

QColor SquareColor(const QFrame *square)
{
    // The Window role is the one SetSquareColor writes, so the square's palette is the only place
    // the chosen colour is held.
    return square->palette().color(QPalette::Window);
}

}  // namespace

TfrmSetHTMLSetting::TfrmSetHTMLSetting(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setObjectName(u"frmSetHTMLSetting"_s);
    setWindowTitle(u"考试界面设置"_s);
    resize(760, 540);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new THtmlView(ClientArea());
    WebBrowser1->setObjectName(u"WebBrowser1"_s);
    // Stretch 1 gives the preview all height the bar does not need.
    layout->addWidget(WebBrowser1, 1);
    // The preview page links nowhere else.
    WebBrowser1->SetBeforeNavigate([](const QString &address, const QByteArray &) {
        return !address.contains(TRuntimeFolders::PreviewPageName());
    });
    // RefreshPreview only restyles a loaded page, so the controls' values can first be shown once
    // loading is complete.
    connect(WebBrowser1, &THtmlView::DocumentComplete, this, [this] { RefreshPreview(); });

    auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout());
    int at = 0;
    // at is captured by reference and grows with each insert, so the controls go in left to right
    // ahead of whatever the bar already holds, such as the OK button.
    const auto add = [&](QWidget *control) { bar->insertWidget(at++, control); };
    const auto addLabel = [&](const QString &caption) { add(new QLabel(caption, Panel1)); };

    addLabel(u"字体"_s);
    cbbFonts = new QComboBox(Panel1);
    cbbFonts->setObjectName(u"cbbFonts"_s);
    // Only families installed on this system are listed; ShowSettings handles a stored font that
    // is not among them.
    cbbFonts->addItems(QFontDatabase::families());
    cbbFonts->setMaximumWidth(160);
    add(cbbFonts);
    connect(cbbFonts, &QComboBox::activated, this, [this] { RefreshPreview(); });

    const auto newNumberEdit = [&](const QString &name) {
        auto *edit = new TNumberEdit(Panel1);
        edit->setObjectName(name);
        edit->setFixedWidth(40);
        // Each edit's hints pass on through the dialog's own hintRequested, which ShowHTMLSetting
        // forwards to the opening window.
        connect(edit, &TNumberEdit::hintRequested, this, &TfrmBaseModalForm::hintRequested);
        connect(edit, &TNumberEdit::leftAccepted, this, [this] { RefreshPreview(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { RefreshPreview(); });
        return edit;
    };
    addLabel(u"字体大小"_s);
    edtFontSize = newNumberEdit(u"edtFontSize"_s);
    // The rule returns true for a size IsFontSizeAccepted rejects; "14" is passed along with it.
    edtFontSize->SetLeaveRule([](const QString &text) { return !THTMLSettingFields::IsFontSizeAccepted(text); },
                              u"14"_s);
    add(edtFontSize);

    addLabel(u"字体颜色"_s);
    shpFontColor = new TColorSquare([this] { ChooseColor(shpFontColor); }, Panel1);
    shpFontColor->setObjectName(u"shpFontColor"_s);
    add(shpFontColor);
    addLabel(u"背景颜色"_s);
    shpBackColor = new TColorSquare([this] { ChooseColor(shpBackColor); }, Panel1);
    shpBackColor->setObjectName(u"shpBackColor"_s);
    add(shpBackColor);

    addLabel(u"行间距"_s);
    edtLineHeight = newNumberEdit(u"edtLineHeight"_s);
    // Same rule for the line height, here with a message naming the accepted range.
    edtLineHeight->SetLeaveRule([](const QString &text) { return !THTMLSettingFields::IsLineHeightAccepted(text); },
                                u"140"_s, u"行间距的范围为：120～400"_s);
    add(edtLineHeight);
    addLabel(u"%"_s);

    btnDefault = new QPushButton(u"恢复为默认值"_s, Panel1);
    btnDefault->setObjectName(u"btnDefault"_s);
    add(btnDefault);
    // Setting controls from code emits neither activated nor leftAccepted, so the preview has to
    // be refreshed explicitly after the defaults are shown.
    connect(btnDefault, &QPushButton::clicked, this, [this] {
        ShowSettings(THTMLSettingFields::Defaults());
        RefreshPreview();
    });
    // The bar's height is fixed at least at its size hint so the inserted controls are not
    // squeezed.
    Panel1->setFixedHeight(qMax(Panel1->height(), Panel1->sizeHint().height()));

    // Guard reports whatever Confirm throws; the dialog then stays open, because accept() is
    // Confirm's last step.
    connect(btnOK, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { Confirm(); }); });

    // The initial values come from the style sheet file, not from Globe().DisplaySettings.
    ShowSettings(ReadDisplaySettings(Globe().StyleSheetFile()));
    WebBrowser1->Navigate(Globe().StylePath + TRuntimeFolders::PreviewPageName());
}

void TfrmSetHTMLSetting::ShowSettings(const THTMLSettingRec &settings)
{
    const THTMLSettingFields fields = THTMLSettingFields::FromSettings(settings);
    // MatchFixedString compares without case; a family not in the list gives index -1, so nothing
    // is selected.
    cbbFonts->setCurrentIndex(cbbFonts->findText(fields.FontName, Qt::MatchFixedString));
    // A font the system lacks is still named, greyed, while nothing is chosen.
    cbbFonts->setPlaceholderText(fields.FontName);
    // Kept so ReadControls can hand the record's own family to ToSettings together with the
    // controls' values.
    m_unlistedFamily = settings.FontFamily;
    SetSquareColor(shpFontColor, ToQColor(fields.TextColor));
    SetSquareColor(shpBackColor, ToQColor(fields.BackColor));
    edtFontSize->setText(fields.FontSize);
    edtLineHeight->setText(fields.LineHeight);
}

void TfrmSetHTMLSetting::SetSquareColor(QFrame *square, const QColor &color)
{
    // A widget's palette is returned as a copy, so the changed copy must be set back for the
    // square to repaint.
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, color);
    square->setPalette(palette);
}

void TfrmSetHTMLSetting::ChooseColor(QFrame *square)
{
    // The program's own colour dialog, the same on every desktop.
    QColorDialog dialog(SquareColor(square), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // On cancel the square and the preview stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetSquareColor(square, dialog.selectedColor());
    RefreshPreview();
}

THTMLSettingRec TfrmSetHTMLSetting::ReadControls() const
{
    THTMLSettingFields fields;
    // With no selection the name is empty, so the greyed placeholder text is never read as a
    // chosen font.
    fields.FontName = cbbFonts->currentIndex() < 0 ? QString() : cbbFonts->currentText();
    fields.TextColor = ToRgb(SquareColor(shpFontColor));
    fields.BackColor = ToRgb(SquareColor(shpBackColor));
    fields.FontSize = edtFontSize->text();
    fields.LineHeight = edtLineHeight->text();
    // m_unlistedFamily goes along so ToSettings has the family that was loaded.
    return fields.ToSettings(m_unlistedFamily);
}

void TfrmSetHTMLSetting::RefreshPreview()
{
    // A style change on the page's body; the page itself is loaded once.
    WebBrowser1->SetBodyStyle(ReadControls());
}

void TfrmSetHTMLSetting::Confirm()
{
    // One read of the controls feeds the file, the context, the open pages and m_settings, so all
    // four get the same values.
    const THTMLSettingRec settings = ReadControls();
    WriteDisplaySettings(Globe().StyleSheetFile(), settings);
    Globe().DisplaySettings = settings;
    // Whichever window opened the dialog, the pages on screen take them now.
    THtmlView::ShowDisplaySettings(settings);
    m_settings = settings;
    accept();
}

bool TfrmSetHTMLSetting::ShowHTMLSetting(THTMLSettingRec &settings, QWidget *parent)
{
    // The dialog lives on the stack and is destroyed on return; Settings() is copied out before
    // that.
    TfrmSetHTMLSetting dialog(parent);
    // Hints reach the host through the window that opened the dialog.
    if (auto *form = qobject_cast<TfrmBaseModalForm *>(parent))
        connect(&dialog, &TfrmBaseModalForm::hintRequested, form, &TfrmBaseModalForm::hintRequested);
    else if (auto *window = qobject_cast<TfrmBaseForm *>(parent))
        connect(&dialog, &TfrmBaseModalForm::hintRequested, window, &TfrmBaseForm::hintRequested);
    // On cancel settings is left untouched; a parent of any other type gets no hints.
    if (dialog.Run() != QDialog::Accepted)
        return false;
    settings = dialog.Settings();
    return true;
}
