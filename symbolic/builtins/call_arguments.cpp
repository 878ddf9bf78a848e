// The argument readers of the built-in functions (the argument modes of the table).
#include <cstring>

#include "interpreter/arguments/assignment_list.h"
#include "interpreter/console/console_input.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/builtins/builtin_call.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/scanner/scanner_text.h"

// Parses a copy of the text made in the arena rather than the caller's buffer. The kind is
// reported only when kindOut is non-null; it is 0 unless the parser sets it.
ExprNode* ScanArgument(const char* text, char* kindOut) {
  char kind = 0;
  ExprNode* result = ParseExpression(CopyStringToArena(text), &kind, nullptr);
  if (kindOut) *kindOut = kind;
  return result;
}

ExprNode* EvaluateArgument(const char* text, char expectedKind, char* kindOut) {
  char kind = 0;
  ExprNode* result = EvaluateExpressionCopy(text, true, &kind, expectedKind, ReportMode::kFull);
  if (kindOut) *kindOut = kind;
  return result;
}

// When the evaluation fails, *kindOut is set to 0 rather than left unchanged.
ExprNode* EvaluateArgumentRhsOff(const char* text, char* kindOut) {
  ExprNode* result = EvaluateTextWithAutoRhsOff(text);
  if (kindOut) *kindOut = result ? GetExpressionType(result) : 0;
  return result;
}

namespace {

// The kind a stored value reports: scalars 'M', vectors 'X', dyadics 'Z', higher '['.
char StoredValueKind(char kind) {
  // The order of these tests matters. The matrix kind is tested first; after that, each test
  // accepts every kind up to a bound. For example, a kind above kKindUnassignedScalar but no
  // greater than kKindVector is reported as a vector.
  if (kind == kKindMatrix) return kTypeMatrix;
  if (kind <= kKindUnassignedScalar) return kTypeScalar;
  if (kind <= kKindVector) return kTypeVector;
  if (kind <= kKindDyadic) return kTypeDyadic;
  return kTypeTriadic;
}

}  // namespace

Symbol* GetStoredValueName(const char* text) {
  char name[kIdentifierBufferSize];
  const char* end = nullptr;
  {
    // The scope keeps ReadIdentifier quiet only while it runs, so text that is not a name fails
    // without a message.
    const QuietMessagesScope quiet;
    end = ReadIdentifier(text, name, sizeof name);
  }
  // The text must be exactly one identifier. For "x+1" end points at '+', and for empty text end
  // equals text; both give null. A matrix, or a symbol with no value, also gives null, and
  // GetStoredValueOrParse then parses the text instead.
  if (!end || *end != '\0' || end == text) return nullptr;
  Symbol* s = FindSymbol(name, false, false);
  return s && s->kind != kKindMatrix && GetSymbolValue(*s) ? s : nullptr;
}

ExprNode* GetStoredValueOrParse(const char* text, char* kindOut) {
  if (const Symbol* s = GetStoredValueName(text)) {
    if (kindOut) *kindOut = StoredValueKind(s->kind);
    return CopyExpression(GetSymbolValue(*s), nullptr).first;
  }
  return ScanArgument(text, kindOut);
}

bool ReadNumberArgument(const char* text, double* value) { return EvaluateRealNumber(text, value); }

unsigned long ReadCountArgument(const char* text) { return ParseCountArgument(text); }

Symbol* ReadSymbolListArguments(const BuiltinCall& call, unsigned first, bool scalarsOnly) {
  if (first >= call.count) return nullptr;
  if (call.count == first + 1) {
    const char* a = call.args[first];
    // A single argument u or u' stands for the list of independent speeds or for their
    // derivatives; the flag chooses which.
    if (CompareNames(a, "u") == 0) return GetIndependentSpeedsOrDerivatives(true);
    if (CompareNames(a, "u'") == 0) return GetIndependentSpeedsOrDerivatives(false);
  }
  // The items must be one NUL-separated run: join copies of them.
  size_t total = 0;
  // Each item takes its length plus one for its NUL, and one more byte ends the run. For example,
  // "x" and "y" give total 4 and a 5-byte buffer holding x\0y\0\0.
  for (unsigned i = first; i < call.count; ++i) total += std::strlen(call.args[i]) + 1;
  char* items = static_cast<char*>(AllocateTemporaryBytes(total + 1));
  char* p = items;
  for (unsigned i = first; i < call.count; ++i) {
    const size_t n = std::strlen(call.args[i]) + 1;
    std::memcpy(p, call.args[i], n);
    p += n;
  }
  *p = '\0';
  AssignmentListRequest request;
  request.kindWanted = scalarsOnly ? kKindUnassignedScalar : 0;
  AssignmentLists lists;
  return ParseAssignmentList(call.name, items, call.count - first, request, &lists);
}

bool ReadFrameArgument(const BuiltinCall& call, const char* text, ObjectRef* frame) {
  *frame = GetObjectLookup().FindBodyOrFrame(text);
  if (*frame) return true;
  // Called only for the message it prints; its result is discarded because the earlier lookup has
  // already failed.
  FindObjectOrReport(text, call.name);  // reports the missing name
  return false;
}

Symbol* MatrixOfNode(const ExprNode* node) { return node ? GetMatrixSymbolOfNode(node) : nullptr; }

// A quiet evaluation asks nothing and goes on as if told No.
bool AskVectorQuestion(const char* name, const char* given, const char* wanted) {
  // Under quiet messages nothing is printed or asked, and the answer is No.
  if (GetMessageState().quietMessages) return false;
  PrintMessage("880", {name, given, wanted});
  return AskYesNo();
}
