#pragma once

#include "core/catalog/CatalogRecords.h"

class TResultSet;

// Catalogue lists from result sets whose first two fields are id and name.
namespace CatalogRows {

enum class Names { AsStored, Trimmed };

TTestSourceArr ReadSources(TResultSet &rs);
TTestSubjectArr ReadSubjects(TResultSet &rs, Names names = Names::AsStored);

}  // namespace CatalogRows
