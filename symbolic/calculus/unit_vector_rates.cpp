/*
 * Stores the single set of frame links; each set call replaces every pointer at once.
 */
#include "symbolic/calculus/unit_vector_rates.h"

namespace {

// Every function pointer starts null until SetUnitVectorRateLinks is called.
UnitVectorRateLinks gLinks;

}  // namespace

void SetUnitVectorRateLinks(const UnitVectorRateLinks& links) { gLinks = links; }
const UnitVectorRateLinks& GetUnitVectorRateLinks() { return gLinks; }
