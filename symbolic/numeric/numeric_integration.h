#pragma once
// Definite integrals computed numerically: Integrate(integrand, x = lower : upper). The
// integrand is a scalar or a matrix of scalars (integrated cell by cell) by a globally adaptive
// rule whose error estimate covers the whole interval. Integrals nest: an inner integral's bounds or integrand may use an
// outer integration variable.
#include "symbolic/expr_node.h"

// The integral as a number node (or a matrix reference of number nodes for a matrix
// integrand), or null after a message. functionName names the call in messages (Integrate,
// Integral, GetIntegrate, ...).
ExprNode* IntegrateExpression(const char* functionName, const char* integrandText, const char* rangeText);
