// Stand-ins until AutoZee and Taylor series land.
#include "interpreter/assignment/assignment_links_standin.h"

ExprNode* ApplyAutoZeeStepForAssignment(Symbol&, ExprNode* value) { return value; }

bool AcceptMatrixTaylorSeries(ExprNode*) { return true; }
