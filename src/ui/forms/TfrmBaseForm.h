#pragma once

#include <QWidget>

#include "core/records/THistoryRec.h"

// The base of every module window: the common size, font and size limit.
// Module windows are embedded in a host panel or shown on their own.
class TfrmBaseForm : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmBaseForm(QWidget *parent = nullptr);

    // The set-up every module window and dialog runs first: client size
    // 766 x 442, the 12-pixel CJK font, at most the screen's free area.
    static void SetUpWindow(QWidget &window);
    // Makes the window a borderless child filling the panel and shows it;
    // the panel's other children are hidden, so it shows the one embedded last.
    static void Embed(QWidget &window, QWidget &panel);

signals:
    // Services a module window asks of its host; the host connects them when
    // it creates the window. Show a paper in the host's test window:
    void paperRequested(const QString &html, const THistoryRec &attempt);
    // Show a hint balloon under a control:
    void hintRequested(const QString &text, QWidget *control);
    // Give the window the host's whole client area, or give it back:
    void fullWindowRequested(bool on);
};
