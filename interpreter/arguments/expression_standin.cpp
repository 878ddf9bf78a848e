// Stand-in until the expression scanner and the expression engine land. Only numbers and
// single names are evaluated; anything else is reported as not yet evaluable.
#include "interpreter/arguments/expression_standin.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "interpreter/symbols/zero_node_standin.h"
#include "interpreter/text/text_utils.h"

namespace {

// User text may hold backslashes: it is printed as it is, not through the message escapes.
void PrintPlainText(const std::string& text) {
  if (!GetMessageState().quietMessages) PutConsoleText(text);
}

// Starting with no link and no referent lets callers set only what they need; ScaleScalar chains
// these nodes through next.
ExprNode* NewNode(uint8_t kind) {
  auto* node = AppendElement<ExprNode>(GetMemoryPools().exprNodeArena);
  node->next = nullptr;
  node->value.referent = nullptr;
  node->kind = kind;
  return node;
}

}  // namespace

bool CheckExpressionKind(char kind, char expected, int reportMode) {
  bool ok;
  // Some expected codes accept a range of kinds. For example, expected 'N' or 'X' accepts any kind
  // from 'N' to 'X', so 'P' passes and 'M' fails. An expected 0 accepts everything.
  switch (expected) {
    case 0: ok = true; break;
    case 'M': ok = kind <= 'M'; break;
    case 'N': case 'X': ok = kind >= 'N' && kind <= 'X'; break;
    case 'Z': ok = kind == 'Y' || kind == 'Z'; break;
    case '\\': ok = kind >= 'N' && kind <= '\\'; break;
    case ']': ok = kind <= ']'; break;
    case '_': ok = kind == '^' || kind == 'Y' || kind == 'Z'; break;
    case '`': ok = (kind >= 'N' && kind <= '\\') || kind == '^'; break;
    default: ok = kind == expected; break;
  }
  // reportMode 0 keeps the check silent; any higher mode prints the mismatch.
  if (!ok && reportMode >= 1) PrintLiteralMessage("Error: the expression has the wrong kind.\n");
  return ok;
}

// The text is tried first as a number, then as a Symbol name. A zero number gives the shared zero
// node rather than a new number node. The two unnamed flags are ignored.
ExprNode* EvaluateExpressionText(char* text, bool, bool, char* kindOut, char expectedKind, int reportMode) {
  if (kindOut) *kindOut = 0;
  if (!text || !*text) return nullptr;
  ExprNode* value = nullptr;
  char kind = kTypeScalar;
  const double number = TextToDouble(text);
  if (number != kNotANumberMarker) {
    value = number == 0.0 ? GetZeroNode() : MakeNumberNode(number);
  } else if (Symbol* s = FindSymbol(text, false, true)) {
    value = MakeSymbolReferenceNode(*s);
    kind = GetSymbolExpressionType(*s);
  } else {
    // Below reportMode 2 an unevaluable text fails silently, and *kindOut stays 0.
    if (reportMode >= 2) {
      const std::string message = std::string("Error: unable to evaluate  ") + text + "\n";
      PrintPlainText(message);
    }
    return nullptr;
  }
  // The kind is checked before *kindOut is written, so a rejected result leaves *kindOut at 0.
  if (!CheckExpressionKind(kind, expectedKind, reportMode)) return nullptr;
  if (kindOut) *kindOut = kind;
  return value;
}

bool EvaluateRealNumber(const char* text, double* value) {
  const double number = TextToDouble(text);
  // A rejected text leaves *value untouched.
  if (number == kNotANumberMarker) {
    const std::string message = std::string("Error: not a real number:  ") + (text ? text : "") + "\n";
    PrintPlainText(message);
    return false;
  }
  *value = number;
  return true;
}

namespace {

// A lone number node is multiplied directly: 3 with factor 2 gives a new node 6. Any longer list
// becomes factor * ( value ). The last node of the given list is relinked in place to the closing
// node, so the caller's list changes.
ExprNode* ScaleScalar(ExprNode* value, double factor) {
  if (!value || factor == 1.0) return value;
  if (!value->next && value->kind == kNodeNumber) return MakeNumberNode(value->Number() * factor);
  ExprNode* head = MakeNumberNode(factor);
  ExprNode* times = NewNode(kNodeTimes);
  ExprNode* open = NewNode(kNodeOpen);
  head->next = times;
  times->next = open;
  open->next = value;
  ExprNode* last = value;
  while (last->next) last = last->next;
  last->next = NewNode(kNodeClose);
  return head;
}

}  // namespace

ExprNode* MultiplyByNumberAndSimplify(ExprNode* value, double factor, char type) {
  if (!value || factor == 1.0) return value;
  // A matrix value must reference exactly one matrix Symbol. A new matrix of the same size takes
  // each cell scaled, and zero cells are shared unchanged. Any other value gives null.
  if (type == kTypeMatrix) {
    Symbol* source = GetSingleReferencedSymbol(value);
    if (!source || source->kind != kKindMatrix) return nullptr;
    Symbol* result = NewMatrix(source->rows, source->cols);
    for (uint64_t i = 0; i < CountMatrixCells(*source); ++i) {
      ExprNode* cell = source->value.cells[i];
      result->value.cells[i] = IsZeroExpression(cell) ? cell : ScaleScalar(cell, factor);
    }
    return MakeSymbolReferenceNode(*result);
  }
  return ScaleScalar(value, factor);
}

bool ExpressionDependsOnSymbol(const ExprNode* expression, const Symbol& symbol) {
  // An explicit stack walks the node list and, through each referenced Symbol, matrix cells or the
  // stored value. visited expands each Symbol once, so values that refer to one another in a cycle
  // still end.
  std::vector<const ExprNode*> pending{expression};
  std::unordered_set<const Symbol*> visited;
  while (!pending.empty()) {
    const ExprNode* list = pending.back();
    pending.pop_back();
    for (const ExprNode* n = list; n; n = n->next) {
      // Only nodes whose kind lies in the symbol range carry a Symbol.
      if (n->kind < kNodeSymbolFirst || n->kind > kNodeSymbolLast) continue;
      const Symbol* s = n->GetSymbol();
      if (!s) continue;
      if (s == &symbol) return true;
      if (!visited.insert(s).second) continue;
      if (s->kind == kKindMatrix) {
        for (uint64_t i = 0; i < CountMatrixCells(*s); ++i) pending.push_back(s->value.cells[i]);
      } else if (const ExprNode* v = GetSymbolValue(*s)) {
        pending.push_back(v);
      }
    }
  }
  return false;
}
