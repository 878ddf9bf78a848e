// Stand-in until the unit table lands.
#include "symbolic/expr/units_standin.h"

bool GetQuantityUnitsFactor(const Symbol&, double* factor) {
  *factor = 1.0;
  return true;
}
