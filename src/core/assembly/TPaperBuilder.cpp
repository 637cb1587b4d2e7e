#include "TPaperBuilder.h"

#include "catalog/TTestStyle.h"
#include "paper/CreateGenerator.h"
#include "paper/PageFormat.h"
#include "paper/TCreateTest.h"

TPaperBuilder::TPaperBuilder() : m_styles(std::make_unique<TTestStyle>()) {}

TPaperBuilder::~TPaperBuilder() = default;

void TPaperBuilder::AddSection(int styleID, const TSectionEntry &entry)
{
    m_counter.StyleID = styleID;
    const std::unique_ptr<TCreateTest> generator = CreateGenerator(m_styles->GetStyleType(styleID));
    generator->ShareStyles(*m_styles);
    m_body += entry(*generator, m_counter);
}

QString TPaperBuilder::Page(const QString &caption) const
{
    return FillPageTemplate(m_body, caption);
}
