/*
 * Assembles a paper section by section. Each AddSection sets the style on the one shared counter
 * and makes a generator for the style's type that shares the builder's single style table. It
 * keeps the section's text only when that text is not empty. Page then joins the sections into the
 * page template.
 */
#include "TPaperBuilder.h"

#include "core/catalog/TTestStyle.h"
#include "core/paper/CreateGenerator.h"
#include "core/paper/PageFormat.h"
#include "core/paper/TCreateTest.h"

TPaperBuilder::TPaperBuilder() : m_styles(std::make_unique<TTestStyle>())
{
}

TPaperBuilder::~TPaperBuilder() = default;

void TPaperBuilder::AddSection(int styleID, const TSectionEntry &entry)
{
    // The same counter goes to every section; only its style is set here.
    m_counter.StyleID = styleID;
    const std::unique_ptr<TCreateTest> generator = CreateGenerator(m_styles->GetStyleType(styleID));
    generator->ShareStyles(*m_styles);
    QString section = entry(*generator, m_counter);
    if (!section.isEmpty())
        m_sections.append(std::move(section));
}

QString TPaperBuilder::Page(const QString &caption) const
{
    return FillPageTemplate(m_sections.join(QString()), caption);
}
