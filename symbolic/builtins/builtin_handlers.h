#pragma once
// The handlers of the built-in function rows that live in this folder (the table points at
// them; rows whose operations live elsewhere point at those operations' adapters).
#include <string>

#include "symbolic/builtins/builtin_call.h"

// Numbers, texts and small scalar functions.
CallResult HandleAtan2(BuiltinCall& call);
CallResult HandleGetDigits(BuiltinCall& call);
CallResult HandleMinMax(BuiltinCall& call);
CallResult HandleRandomInteger(BuiltinCall& call);
CallResult HandleStrcmp(BuiltinCall& call);
CallResult HandleIf(BuiltinCall& call);
CallResult HandleSquareRoot(BuiltinCall& call);
CallResult HandlePow(BuiltinCall& call);
CallResult HandleReciprocalTrig(BuiltinCall& call);
CallResult HandleEpsilon(BuiltinCall& call);
CallResult HandleRoundDigits(BuiltinCall& call);
CallResult HandleStringReplace(BuiltinCall& call);
CallResult HandleConvertUnits(BuiltinCall& call);

// Built-in symbols, lists and settings words.
CallResult HandleImaginary(BuiltinCall& call);
CallResult HandleIndependentVariable(BuiltinCall& call);
CallResult HandleSetImaginary(BuiltinCall& call);
CallResult HandleSetIndependentVariable(BuiltinCall& call);
CallResult HandleGeneralizedVariables(BuiltinCall& call);
CallResult HandleSymbolListRole(BuiltinCall& call);
CallResult HandleNoZeeList(BuiltinCall& call);
CallResult HandleGetNoZee(BuiltinCall& call);
CallResult HandleSFunctionInputList(BuiltinCall& call);
CallResult HandleGetSFunctionInput(BuiltinCall& call);
CallResult HandleMotionVariable(BuiltinCall& call);
CallResult HandleInput(BuiltinCall& call);

// Expressions, vectors and matrices.
CallResult HandleAutoExpress(BuiltinCall& call);
CallResult HandleAutoZeeSpeeds(BuiltinCall& call);
CallResult HandleGetBasisVector(BuiltinCall& call);
CallResult HandleConvolve(BuiltinCall& call);
CallResult HandleGetElement(BuiltinCall& call);
CallResult HandleExcludeSpeeds(BuiltinCall& call);
CallResult HandleExclude(BuiltinCall& call);
CallResult HandleGetMagnitude(BuiltinCall& call);
CallResult HandleDotCross(BuiltinCall& call);
CallResult HandleExpress(BuiltinCall& call);
CallResult HandleGetUnitVector(BuiltinCall& call);
CallResult HandleAngleBetweenVectors(BuiltinCall& call);
CallResult HandleMatrixOfVectors(BuiltinCall& call);
CallResult HandleVectorOfComponents(BuiltinCall& call);
CallResult HandleDyadicOfComponents(BuiltinCall& call);
CallResult HandleRepresent(BuiltinCall& call);
CallResult HandleSquared(BuiltinCall& call);
CallResult HandleRowsColumns(BuiltinCall& call);
CallResult HandleZeroIdentityMatrix(BuiltinCall& call);
CallResult HandleDiagonalMatrixOfValue(BuiltinCall& call);
CallResult HandleDiagonalMatrixOfMatrix(BuiltinCall& call);
CallResult HandleTstar(BuiltinCall& call);
// The text TSTAR stands for: the moment of the effective forces of the body in the frame,
// written without blanks so that it passes the syntax check (the older dialect's form in
// its own words). Empty when it does not fit.
std::string MakeTstarText(const char* body, const char* frame, const char* massCentre, bool legacy);
CallResult HandleSystemQuantity(BuiltinCall& call);
CallResult HandleLegacyOnly(BuiltinCall& call);

// System quantities over a list of members (system_rows.cpp).
CallResult HandleFrStar(BuiltinCall& call);
CallResult HandleKineticEnergyRow(BuiltinCall& call);
CallResult HandleLegacyInertia(BuiltinCall& call);
CallResult HandleLegacyMomentum(BuiltinCall& call);
CallResult HandleLegacyMass(BuiltinCall& call);
CallResult HandleLegacyCM(BuiltinCall& call);
// A System quantity written with the names of its members after its own arguments
// (GetKineticEnergy(B, Q), GetCMPosition(O, B, Q)), as the older words KE and CM take them:
// the quantity of the System of those members. IsMemberListQuantityCall says whether a call
// is one, printing nothing.
bool IsMemberListQuantityCall(const char* name, char** arguments, unsigned count);
CallResult HandleMemberListQuantity(BuiltinCall& call);

// Orientations: rotation matrices, Euler parameters, rigid transforms.
CallResult HandleEulerParametersOfAxis(BuiltinCall& call);
CallResult HandleEulerParameterMatrix44(BuiltinCall& call);
CallResult HandleGetRotationMatrix(BuiltinCall& call);
CallResult HandleGetRigidTransform(BuiltinCall& call);

// Rows over the differentiation and the symbolic matrices.
CallResult HandleDerivativeOrContains(BuiltinCall& call);
CallResult HandleTimeDerivative(BuiltinCall& call);
CallResult HandlePartialVelocity(BuiltinCall& call);
CallResult HandleCoefficients(BuiltinCall& call);
CallResult HandleVelocityRemainder(BuiltinCall& call);
CallResult HandleEvaluate(BuiltinCall& call);
CallResult HandleTaylorSeries(BuiltinCall& call);
CallResult HandleIntegrate(BuiltinCall& call);
CallResult HandleSolve(BuiltinCall& call);
CallResult HandleOptimize(BuiltinCall& call);
CallResult HandleZeeConstants(BuiltinCall& call);
CallResult HandleAutoZeeList(BuiltinCall& call);
CallResult HandleGetRhs(BuiltinCall& call);
CallResult HandleGetDeterminant(BuiltinCall& call);
CallResult HandleGetInverse(BuiltinCall& call);
CallResult HandleCofactorMinor(BuiltinCall& call);
CallResult HandleGetEigen(BuiltinCall& call);
CallResult HandleSvd(BuiltinCall& call);
CallResult HandleGetNorm(BuiltinCall& call);
CallResult HandleGetTrace(BuiltinCall& call);
CallResult HandleGetTranspose(BuiltinCall& call);

// The families with entries of their own (polynomials, degree trigonometry, FactorLinear
// and FactorQuadratic, SetDt and SetNoDt, function files).
CallResult HandlePolynomial(BuiltinCall& call);
CallResult HandleDegreeTrig(BuiltinCall& call);
CallResult HandleFactorLinearQuadratic(BuiltinCall& call);
CallResult HandleSetDt(BuiltinCall& call);
CallResult HandleFunctionFile(BuiltinCall& call);
// Expand, ExpandDeep, Factor, Explicit, numerator and denominator, and the relation tests.
CallResult HandleExpand(BuiltinCall& call);
CallResult HandleFactor(BuiltinCall& call);
CallResult HandleExplicit(BuiltinCall& call);
CallResult HandleNumeratorDenominator(BuiltinCall& call);
CallResult HandleRelationTest(BuiltinCall& call);
