#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/paper/TPaperCounterRec.h"

class TCreateTest;
class TTestStyle;

// What every paper assembler shares: the counters from style 1 and question 1,
// the style dispatch to a generator made for one section and freed right
// after it, the body, and the page template.
class TPaperBuilder
{
public:
    using TSectionEntry = std::function<QString(TCreateTest &generator, TPaperCounterRec &counter)>;

    TPaperBuilder();
    ~TPaperBuilder();

    // Appends the section the entry makes with the generator of the style.
    void AddSection(int styleID, const TSectionEntry &entry);

    bool IsEmpty() const { return m_sections.isEmpty(); }
    QString Page(const QString &caption) const;

private:
    std::unique_ptr<TTestStyle> m_styles;
    TPaperCounterRec m_counter;
    QStringList m_sections;  // joined once: a page can hold megabytes of text
};
