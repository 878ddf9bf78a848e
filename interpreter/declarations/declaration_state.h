#pragma once
// Session state of the declarations: the once-only notices and the two session-long lists.
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"

struct DeclarationState {
  unsigned pointNoticeCount = 0;        // notice 096, for the first four such points
  // While a list is declared, the points of notice 096 are collected here and named in one
  // note after the list.
  std::vector<std::string>* masslessPoints = nullptr;
  bool imaginaryNoticeShown = false;    // message 343
  bool unitFreeNoticeShown = false;     // notice 919
  bool inertiaLikeNoticeShown = false;  // notice 920
  bool newtonianNoticeShown = false;    // the notice that the Newtonian frame was replaced
  Symbol* zeeNot = nullptr;             // "ZEE_NOT"
  Symbol* sFunctionInputs = nullptr;    // the quantities named by GetSFunctionInput
};

DeclarationState& GetDeclarationState();
