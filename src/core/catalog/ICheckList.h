#pragma once

#include <QString>

// A list of captions with check boxes, filled by the core and shown by the
// window layer (which implements it over its list widget).
class ICheckList
{
public:
    virtual ~ICheckList() = default;
    virtual void clear() = 0;
    virtual void addItem(const QString &caption, bool checked) = 0;
};
