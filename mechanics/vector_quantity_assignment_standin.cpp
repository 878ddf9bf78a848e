// Stand-in until the mechanics records land. No frame, body or point can exist yet, so the
// automatic quantity names cannot be filed (name lookup reports the missing objects), no
// inertia is known, and the stored values need no post-processing.
#include "mechanics/vector_quantity_assignment.h"

#include "interpreter/names/find_symbol.h"

Symbol* CheckVectorQuantityAssignment(ExprNode*, const char* name, char) { return FindSymbol(name, true); }

Symbol* CheckNamedQuantityAssignment(ExprNode*, const char* name, char) { return FindSymbol(name, true); }

ExprNode* PostProcessVectorQuantity(Symbol&, ExprNode* value) { return value; }

bool HasAxisymmetricInertiaOfFrame(const Symbol&) { return false; }

void CheckRotationAboutZeroInertiaAxis(const Symbol&, const ExprNode*) {}
