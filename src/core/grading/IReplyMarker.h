#pragma once

#include <QString>
#include <QStringList>

// Colours the right/wrong markers of the page that is shown. The HTML view
// implements it; one call carries the whole page so that the view can set
// every colour in one pass.
class IReplyMarker
{
public:
    virtual ~IReplyMarker() = default;
    // Ids of the marker elements ("..._Color") and the text colour each list gets.
    virtual void ColorMarkers(const QStringList &rightIDs, const QString &rightColor, const QStringList &wrongIDs,
                              const QString &wrongColor) = 0;
};
