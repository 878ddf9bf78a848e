#pragma once
// The one record of the problem's generalized coordinates and speeds: all speeds, the
// auxiliary and dependent ones that Constrain names, the lists derived from them, their time
// derivatives, the work arrays of Kane's and Lagrange's methods and the coefficient arrays of
// the solved constraints. Every list is a matrix Symbol used as a one-column list (an empty
// list has 0 rows and 1 column) whose cells refer to the listed Symbols.
#include <cstdint>
#include <vector>

#include "interpreter/symbols/symbol.h"

// Where an accumulator cell started and ended after the last addition into it.
struct SumEnd {
  const ExprNode* first = nullptr;
  ExprNode* last = nullptr;
};

struct DynamicSystem {
  Symbol coordinates;              // generalized coordinates
  Symbol speeds;                   // all generalized speeds, in registration order
  Symbol independentSpeeds;        // derived on request
  Symbol auxiliarySpeeds;          // in the order of AUXILIARY[...]
  Symbol dependentSpeeds;          // in the order of DEPENDENT[...]
  Symbol independentAndAuxiliarySpeeds;  // derived on request
  Symbol speedDerivatives;         // parallel to speeds
  Symbol independentSpeedDerivatives;
  Symbol auxiliarySpeedDerivatives;
  Symbol dependentSpeedDerivatives;
  Symbol independentAndAuxiliarySpeedDerivatives;
  Symbol partialVelocities;        // scratch: one expression head per speed
  Symbol generalizedForces;        // accumulator: the running sum per speed (or coordinate)
  // Row-major persistent coefficients of the solved constraints (null until Constrain):
  // auxiliary (k, i) over the independent speeds, dependent (k, i) over the independent then
  // auxiliary speeds. The counts are those in force when Constrain ran.
  ExprNode** auxiliaryCoefficients;
  ExprNode** dependentCoefficients;
  // Nodes the accumulator's cells took above their operation's mark when they were last
  // compacted (they are compacted again once the scratch above them outgrows them).
  uint64_t compactedSumNodes;
  // The last node of each accumulator cell, so that adding to a cell does not walk it again:
  // an entry counts only while its cell still starts at the same node and its last node
  // still ends the list; compacting or clearing the cells forgets them all.
  std::vector<SumEnd> sumEnds;
};

DynamicSystem& GetDynamicSystem();
// Builds the record with every list empty (before the command loop; tests).
void InitializeDynamicSystem();
// Empties the record at program exit (also before the restart of Clear): the lists, the
// arrays, and then each of its Symbols with its texts. Initialize it again before any use.
void ReleaseDynamicSystem();

// The lists: speeds (true) or their derivatives (false).
Symbol* GetGeneralizedSpeedsOrDerivatives(bool speeds);
Symbol* GetAuxiliarySpeedsOrDerivatives(bool speeds);
Symbol* GetDependentSpeedsOrDerivatives(bool speeds);
// Role 0 all speed derivatives, 1 auxiliary, 2 dependent; null for any other role.
Symbol* GetSpeedDerivativesByRole(int role);
// Rebuilt on every request: the speeds (derivatives) that are neither auxiliary nor dependent.
Symbol* GetIndependentSpeedsOrDerivatives(bool speeds);
// Independent, then auxiliary.
Symbol* GetIndependentAndAuxiliarySpeedsOrDerivatives(bool speeds);
// The coordinates when there are any; else null, with report after message 450.
Symbol* GetGeneralizedCoordinates(bool report);
// A new column of the coordinates' derivative Symbols (q'), or of theirs again (q''); null
// when there are none (with report, message 524 for a coordinate without one).
Symbol* GetCoordinateDerivatives(bool report);
Symbol* GetCoordinateSecondDerivatives(bool report);
// The work arrays grown to GetSpeedArraySize() cells (cells are per-command expressions).
ExprNode** GetPartialVelocityArray();
ExprNode** GetGeneralizedForceArray();

// Counts.
uint32_t CountAllSpeeds();
uint32_t CountAuxiliarySpeeds();
uint32_t CountDependentSpeeds();
uint32_t CountNonDependentSpeeds();
// speeds true: over the speeds; false: over their derivatives.
uint32_t CountIndependentSpeeds(bool speeds);
uint32_t CountCoordinates();
uint32_t CountCoordinatesWithDerivative();
// The larger of the number of speeds and of coordinates.
uint32_t GetSpeedArraySize();

// Predicates and their reports.
bool HasCoordinatesWithoutDerivatives();
bool HasSpeedsButNoSpeedDerivatives();
// Auxiliary or dependent speeds exist (Constrain has run).
bool HasConstrainedSpeeds();
// Message 393 naming the command when the speeds are constrained; true then.
bool ReportSpeedsAlreadyConstrained(const char* command);
// speedForm: message 854 when there are no non-dependent speeds; otherwise 855 without
// coordinates, 856 when no coordinate has a derivative Symbol. True when it reported.
bool ReportMissingGeneralizedVariables(bool speedForm);
// True (after message 390) when the name is already registered in the other role: a speed
// being made a coordinate, a coordinate being made a speed, or (for declarations) a speed
// declared again.
bool CheckGeneralizedVariableClash(const char* name, const char* command);
