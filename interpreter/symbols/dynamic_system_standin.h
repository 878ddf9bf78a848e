#pragma once
// Stand-in for the record of generalized coordinates and speeds, until the dynamic system
// lands. Only the lists that the symbol table reads and writes are here, each a matrix
// Symbol used as a one-column list (an empty list has 0 rows and 1 column).
#include "interpreter/symbols/symbol.h"

struct DynamicSystem {
  Symbol coordinates;              // generalized coordinates
  Symbol speeds;                   // all generalized speeds, in registration order
  Symbol auxiliarySpeeds;
  Symbol dependentSpeeds;
  Symbol speedDerivatives;         // parallel to speeds
  Symbol auxiliarySpeedDerivatives;
  Symbol dependentSpeedDerivatives;
  Symbol independentSpeeds;        // derived on request
  Symbol independentSpeedDerivatives;
  Symbol independentAndAuxiliarySpeeds;
  Symbol independentAndAuxiliarySpeedDerivatives;
};

DynamicSystem& GetDynamicSystem();
// Builds the record with every list empty (before the command loop; tests).
void InitializeDynamicSystem();

Symbol* GetGeneralizedSpeedsOrDerivatives(bool speeds);
Symbol* GetAuxiliarySpeedsOrDerivatives(bool speeds);
Symbol* GetDependentSpeedsOrDerivatives(bool speeds);
// Rebuilt on every request: the speeds (derivatives) that are neither auxiliary nor dependent.
Symbol* GetIndependentSpeedsOrDerivatives(bool speeds);
Symbol* GetIndependentAndAuxiliarySpeedsOrDerivatives(bool speeds);
// Auxiliary or dependent speeds exist (Constrain has run).
bool HasConstrainedSpeeds();
// True (after message 390) when the name clashes with the registered generalized variables.
bool CheckGeneralizedVariableClash(const char* name, const char* command);
