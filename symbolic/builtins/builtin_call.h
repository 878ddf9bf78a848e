#pragma once
// One call of a built-in function as its handler sees it, the outcome a handler gives back,
// and the argument readers the handlers share (the argument modes of the table).
#include <cstdint>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct BuiltinRow;

// What a handler did. kFailed is followed by message 077 from FinishCallResult; kRefused
// means the handler's own message ends the call (no 077); kNotMine lets the name go on to
// the later rows.
enum class CallStatus : uint8_t { kDone, kFailed, kRefused, kNotMine };

struct CallResult {
  ExprNode* node = nullptr;
  CallStatus status = CallStatus::kFailed;
};

inline CallResult Done(ExprNode* node) {
  return node ? CallResult{node, CallStatus::kDone} : CallResult{nullptr, CallStatus::kFailed};
}
inline CallResult Failed() { return {nullptr, CallStatus::kFailed}; }
inline CallResult Refused() { return {nullptr, CallStatus::kRefused}; }
inline CallResult NotMine() { return {nullptr, CallStatus::kNotMine}; }
// A message, then kFailed (077 follows) or kRefused.
CallResult FailWith(const char* number, const char* a, const char* b = nullptr);
CallResult RefuseWith(const char* number, const char* a, const char* b = nullptr);
CallResult RefuseWith4(const char* number, const char* a, const char* b, const char* c, const char* d);

struct BuiltinCall {
  const char* name = nullptr;     // as typed
  const char* keyword = nullptr;  // what the row's recogniser answered
  char** args = nullptr;          // NUL-terminated, writable
  unsigned count = 0;
  const BuiltinRow* row = nullptr;
  // Set when a scalar argument was the cell of a 1 x 1 matrix: the cell stands for the
  // matrix, and a scalar result is given back as a 1 x 1 matrix, as an expression of the
  // matrix would be.
  mutable bool tookOneByOneCell = false;

  // Argument i, or null beyond the count.
  char* Arg(unsigned i) const { return i < count ? args[i] : nullptr; }
};

// Argument modes.
// scanned: ParseExpression only (kind to kindOut).
ExprNode* ScanArgument(const char* text, char* kindOut);
// evaluated: copy, simplify, expected kind (0 any), full reports.
ExprNode* EvaluateArgument(const char* text, char expectedKind, char* kindOut);
// stored-or-scanned: the copy of a stored value when the text is exactly the name of a
// Symbol with one (scalar kinds report 'M', 'X', 'Y' and 'Z' report 'Z', higher '['); else
// the text scanned.
ExprNode* GetStoredValueOrParse(const char* text, char* kindOut);
// evaluated without simplification and with SetAutoRhs OFF.
ExprNode* EvaluateArgumentRhsOff(const char* text, char* kindOut);
// number: true with the value (message 732 otherwise).
bool ReadNumberArgument(const char* text, double* value);
// count: 1 to 65534, else 0 (070 for 65535 or more).
unsigned long ReadCountArgument(const char* text);
// A symbol list of further arguments: "u" stands for the independent generalized speeds,
// "u'" for their derivatives; otherwise the names (scalars when asked). Null after a message.
Symbol* ReadSymbolListArguments(const BuiltinCall& call, unsigned first, bool scalarsOnly);
// A frame or body named by the text (through the object lookup); none after the lookup's
// message.
struct ObjectRef;
bool ReadFrameArgument(const BuiltinCall& call, const char* text, ObjectRef* frame);
// A matrix Symbol from an evaluated argument (null when it is no matrix; nothing printed
// for that).
Symbol* MatrixOfNode(const ExprNode* node);

// The yes/no question of the functions meant for vectors (message 880 with the name and
// the two type names). No, without reading, while messages are quiet, in a command, macro
// or function file whose input is not a console, and at the end of input.
bool AskVectorQuestion(const char* name, const char* given, const char* wanted);
