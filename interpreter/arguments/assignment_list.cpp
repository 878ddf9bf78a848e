/*
 * Turns a command's NUL-separated items (a name, or name = value with an optional ':' secondary
 * name and a units part) into column matrices. ParseItem fills one Item per text, and Flatten
 * expands matrix names into their cells to build the Columns. ParseAssignmentList then checks
 * kinds and sizes and warns of values that depend on listed names. It also moves self-named
 * entries forward, deals with duplicate names, and copies the columns the request asks for into
 * AssignmentLists. A failing step returns null.
 */
#include "interpreter/arguments/assignment_list.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/input/input_units.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/expr/expr_nodes.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Reached through GetArgumentListState; its dependencyPauseMs is halved after every dependency
// warning.
ArgumentListState gArgumentListState;

// One item as ParseItem leaves it; value starts as the zero node, so an item without "=" still has
// a value, and factor stays 1 unless a units part is found.
struct Item {
  std::string text;  // the item as typed, for messages
  bool hasEquals = false;
  Symbol* name = nullptr;
  ExprNode* value = nullptr;
  char valueType = kTypeScalar;
  Symbol* secondary = nullptr;
  const char* units = nullptr;
  double factor = 1.0;
};

// Trims in place; the result may start after text.
char* Trim(char* text) {
  char* start = SkipBlanks(text);
  TrimTrailingWhiteSpace(start);
  return start;
}

// Cuts the text at its first top-level occurrence of c; the part after it, or null.
char* SplitAtTopLevel(char* text, char c) {
  // Quotes are respected here, so a ':' or a blank inside a quoted string does not split the text.
  char* at = FindArgumentEnd(text, c, false, true);
  if (!at || *at != c) return nullptr;
  *at = 0;
  return at + 1;
}

// A units part after a top-level blank is cut off; false when it is not a unit.
bool SplitUnits(char* text, Item& item) {
  // Only a blank at top level starts a units part; in "3 km", for example, "3" stays as the value
  // text and "km" is taken together with its factor.
  char* units = SplitAtTopLevel(text, ' ');
  if (!units) return true;
  units = Trim(units);
  const double factor = ParseUnitsTextFactor(units, nullptr, true);
  // A zero factor is treated as text that is not a unit.
  if (factor == 0.0) return false;
  item.units = units;
  item.factor = factor;
  return true;
}

// Secondary names and units accept only scalar values; a matrix value passes when it refers to one
// matrix symbol, provided no cell refers to a single symbol that is neither scalar nor a matrix.
bool IsScalarValue(const ExprNode* value, char type) {
  if (type == kTypeScalar) return true;
  if (type != kTypeMatrix) return false;
  const Symbol* matrix = GetSingleReferencedSymbol(value);
  if (!matrix || matrix->kind != kKindMatrix) return false;
  for (uint64_t i = 0; i < CountMatrixCells(*matrix); ++i) {
    const Symbol* s = GetSingleReferencedSymbol(matrix->value.cells[i]);
    if (s && !IsScalarKind(s->kind) && s->kind != kKindMatrix) return false;
  }
  return true;
}

// The Symbol a name part denotes, or null after a message.
Symbol* ResolveName(char* name, bool scalarOnly) {
  // A name that is not found as a symbol is evaluated as an expression on a copy of the text, with
  // autoRhs off and its nodes released by the arena mark, and it is kept only if the result refers
  // to a single symbol.
  Symbol* s = FindSymbol(name, false, true);
  if (!s) {
    const ScopedValue<const char*> rhs(GetSettings().autoRhs, kOff);
    const NodeArenaMarkGuard mark;
    std::string copy(name);
    char type = 0;
    s = GetSingleReferencedSymbol(EvaluateExpressionText(copy.data(), false, true, &type, 0, ReportMode::kSilent));
    if (!s) {
      PrintMessage("285", {name});
      return nullptr;
    }
  }
  // Kinds 'N' through '\\' are refused when only scalar names are allowed.
  if (scalarOnly && s->kind >= 'N' && s->kind <= '\\') {
    PrintMessage("185", {name});
    return nullptr;
  }
  // A true result from CheckMatrixOfSymbols rejects the matrix name.
  if (s->kind == kKindMatrix && CheckMatrixOfSymbols(*s, name)) return nullptr;
  return s;
}

// The name part is resolved after the value, because a units part found in the value makes the
// name scalar-only.
bool ParseItem(const char* command, char* text, const AssignmentListRequest& request, Item& item) {
  item.text = text;
  item.value = GetZeroNode();
  char op = 0;
  char* equals = FindAssignment(text, &op);
  char* namePart = text;
  const bool scalarOnly = request.wantSecondaryNames || request.unitsAllowed;
  if (equals) {
    item.hasEquals = true;
    if (!request.wantValues) return PrintMessage("618", {item.text.c_str(), command});
    // For a compound operator such as "x+=1" the cut falls on the operator character, so the name
    // part ends before it; op itself is not stored in the item.
    char* valueText = equals + 1;
    *(op ? equals - 1 : equals) = 0;
    valueText = Trim(valueText);
    if (request.wantSecondaryNames) {
      // The secondary name follows the value's top-level ':', and the value text is trimmed again
      // after the cut.
      if (char* secondary = SplitAtTopLevel(valueText, ':')) {
        item.secondary = ResolveName(Trim(secondary), true);
        if (!item.secondary) return false;
        valueText = Trim(valueText);
      }
    }
    // The units part is cut off before evaluation, so only the number part is evaluated; the
    // factor then scales the result.
    if ((request.unitsAllowed || request.unitsInValues) && !SplitUnits(valueText, item)) return false;
    item.value = EvaluateExpressionText(valueText, false, true, &item.valueType, 0, ReportMode::kFull);
    if (!item.value) return false;
    if ((item.secondary || item.units) && !IsScalarValue(item.value, item.valueType)) {
      return PrintMessage("582", {command});
    }
    if (item.factor != 1.0) {
      item.value = MultiplyByNumberAndSimplify(item.value, item.factor, item.valueType);
      if (!item.value) return false;
    }
  } else {
    // An item without "=" takes a units part only when the request wants no values.
    if (request.valuesRequired) return PrintMessage("709", {item.text.c_str(), command});
    if (!request.wantValues && request.unitsAllowed && !SplitUnits(text, item)) return false;
  }
  // A units part makes the name scalar-only even when the request on its own would not.
  item.name = ResolveName(Trim(namePart), scalarOnly || item.units);
  if (!item.name) return false;
  if (request.wantSecondaryNames) {
    // A name may be its own secondary only when its value is zero; an item with no secondary gets
    // its own name, the mark that Flatten and the reordering loop look for.
    if (item.secondary == item.name && !IsZeroExpression(item.value)) {
      return PrintMessage("429", {item.text.c_str()});
    }
    if (!item.secondary) item.secondary = item.name;
  } else if (request.wantValues && item.hasEquals) {
    const Symbol* matrixValue = item.valueType == kTypeMatrix ? GetSingleReferencedSymbol(item.value) : nullptr;
    // A 1x1 matrix value given to a scalar name is unwrapped to its single cell, and an empty cell
    // counts as zero; any other matrix name or matrix value is refused here.
    if (matrixValue && CountMatrixCells(*matrixValue) == 1 && IsScalarKind(item.name->kind)) {
      item.value = matrixValue->value.cells[0] ? matrixValue->value.cells[0] : GetZeroNode();
      item.valueType = kTypeScalar;
    } else if (item.name->kind == kKindMatrix || item.valueType == kTypeMatrix) {
      return PrintMessage("283", {item.text.c_str(), command});
    } else if (!CheckExpressionKind(item.valueType, GetSymbolExpressionType(*item.name))) {
      return PrintMessage("284", {item.text.c_str(), command});
    }
  }
  if (request.unitsAllowed && item.hasEquals && item.valueType != kTypeScalar) {
    return PrintMessage("180", {item.text.c_str(), command});
  }
  return true;
}

// The lists parallel to the (flattened) names.
struct Columns {
  std::vector<Symbol*> names;
  // Holds one entry per item, not per flattened name, so it differs in length from names whenever
  // an item names a matrix with other than one cell.
  std::vector<ExprNode*> values;
  std::vector<Symbol*> secondary;
  std::vector<const char*> units;
  std::vector<double> factors;
  std::vector<char> given;  // the item had "= value"
};

void Flatten(const std::vector<Item>& items, Columns& c) {
  for (const Item& item : items) {
    c.values.push_back(item.value);
    auto add = [&](Symbol* name) {
      c.names.push_back(name);
      // An item that was its own secondary stays so for each of its cells, so a cell's secondary
      // is that cell.
      c.secondary.push_back(item.secondary == item.name ? name : item.secondary);
      c.units.push_back(item.units);
      c.factors.push_back(item.factor);
      c.given.push_back(item.hasEquals ? 1 : 0);
    };
    if (item.name->kind != kKindMatrix) {
      add(item.name);
      continue;
    }
    // A matrix name adds one entry per cell, while its value was added only once: a 2x1 matrix
    // with one value gives two names and one value.
    for (uint64_t i = 0; i < CountMatrixCells(*item.name); ++i) add(GetMatrixCellSymbol(*item.name, i));
  }
}

Symbol* ColumnOfSymbols(const std::vector<Symbol*>& symbols) {
  Symbol* m = NewMatrix(static_cast<uint32_t>(symbols.size()), 1);
  for (size_t i = 0; i < symbols.size(); ++i) m->value.cells[i] = MakeSymbolReferenceNode(*symbols[i]);
  return m;
}

Symbol* ColumnOfExpressions(const std::vector<ExprNode*>& cells) {
  Symbol* m = NewMatrix(static_cast<uint32_t>(cells.size()), 1);
  for (size_t i = 0; i < cells.size(); ++i) m->value.cells[i] = cells[i];
  return m;
}

// A wanted kind of 0 or above 'M' accepts every kind, 'M' accepts any scalar kind, and any other
// letter needs exactly that kind.
bool KindSuits(char kind, char wanted) {
  if (wanted == 0 || wanted > 'M') return true;
  return wanted == 'M' ? IsScalarKind(kind) : kind == wanted;
}

// Message 730 is given for each pair (i, j) where value j depends on name i, except when value i
// is only name i itself. The pause after each warning is half the previous one, so a long run of
// warnings costs less and less time.
void WarnDependentValues(const char* command, const Columns& c) {
  const size_t n = c.names.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      const ExprNode* value = c.values[j];
      if (j == i && GetSingleReferencedSymbol(value) == c.names[i]) continue;
      if (!ExpressionDependsOnSymbol(value, *c.names[i])) continue;
      const std::string nameI = GetSymbolName(*c.names[i]);
      const std::string nameJ = GetSymbolName(*c.names[j]);
      PrintMessage("730", {command, nameI.c_str(), nameJ.c_str()});
      SleepMilliseconds(gArgumentListState.dependencyPauseMs);
      gArgumentListState.dependencyPauseMs /= 2;
    }
  }
}

template <class T>
void SwapAt(std::vector<T>& v, size_t a, size_t b) {
  if (a < v.size() && b < v.size()) std::swap(v[a], v[b]);
}

// Keeps the first entry of each name, in order. Values are filtered with the names only when the
// two lists are parallel; otherwise they are kept unchanged.
void DropRepeatedNames(Columns& c) {
  std::unordered_set<const Symbol*> seen;
  Columns kept;
  const bool parallelValues = c.values.size() == c.names.size();
  for (size_t i = 0; i < c.names.size(); ++i) {
    if (!seen.insert(c.names[i]).second) continue;
    kept.names.push_back(c.names[i]);
    kept.secondary.push_back(c.secondary[i]);
    kept.units.push_back(c.units[i]);
    kept.factors.push_back(c.factors[i]);
    kept.given.push_back(c.given[i]);
    if (parallelValues) kept.values.push_back(c.values[i]);
  }
  if (!parallelValues) kept.values = c.values;
  c = std::move(kept);
}

}  // namespace

ArgumentListState& GetArgumentListState() { return gArgumentListState; }

Symbol* ParseAssignmentList(const char* command, char* items, unsigned count, const AssignmentListRequest& request,
                            AssignmentLists* out) {
  // out is reset first, so a call that fails leaves it at its default.
  if (out) *out = AssignmentLists{};
  if (!items || count == 0) {
    PrintMessage("187", {command});
    return nullptr;
  }
  std::vector<Item> parsed(count);
  char* text = items;
  for (unsigned i = 0; i < count; ++i) {
    char* next = NextStringInList(text);  // before the item is cut
    if (!ParseItem(command, text, request, parsed[i])) {
      // The extra message 620 or 619 is given only when an item after the first fails, and the
      // failing item's hasEquals decides which one.
      if (i > 0) {
        if (request.valuesRequired && !parsed[i].hasEquals) {
          PrintMessage("620", {parsed[i].text.c_str(), command});
        } else if (!request.wantValues && parsed[i].hasEquals) {
          PrintMessage("619", {parsed[i].text.c_str(), command});
        }
      }
      return nullptr;
    }
    text = next;
  }
  Columns c;
  Flatten(parsed, c);
  for (Symbol* name : c.names) {
    if (!KindSuits(name->kind, request.kindWanted)) {
      const std::string n = GetSymbolName(*name);
      PrintMessage("180", {n.c_str(), command});
      return nullptr;
    }
  }
  Symbol* names = ColumnOfSymbols(c.names);
  if (request.wantValues) {
    // The lengths differ when a matrix name got one value for several cells: three names and one
    // value give message 204 followed by both dimensions.
    if (c.values.size() != c.names.size()) {
      PrintMessage("204", {command});
      ReportMatrixDimensions(*names, *ColumnOfExpressions(c.values), false);
      return nullptr;
    }
    WarnDependentValues(command, c);
  }
  if (request.wantSecondaryNames) {
    // Entries that are their own secondary and have a non-zero value are swapped to the front in
    // the order they are met, and taken counts them; the others may change order. With A (other),
    // B (self, 1), C (self, 2) the result is B, C, A. SwapAt skips an index that lies beyond a
    // shorter list.
    size_t taken = 0;
    for (size_t i = 0; i < c.names.size(); ++i) {
      const bool first = c.secondary[i] == c.names[i] && i < c.values.size() && !IsZeroExpression(c.values[i]);
      if (!first) continue;
      SwapAt(c.names, i, taken);
      SwapAt(c.values, i, taken);
      SwapAt(c.secondary, i, taken);
      SwapAt(c.units, i, taken);
      SwapAt(c.factors, i, taken);
      SwapAt(c.given, i, taken);
      ++taken;
    }
    // Rebuilt because the order of the names changed.
    names = ColumnOfSymbols(c.names);
  }
  // With kRefused, null is returned as soon as FindDuplicateSymbol finds a repeated name.
  if (request.duplicates == DuplicateNames::kRefused && FindDuplicateSymbol(*names, true) != kNoDuplicate) {
    return nullptr;
  }
  if (request.duplicates == DuplicateNames::kDropped) {
    DropRepeatedNames(c);
    names = ColumnOfSymbols(c.names);
  }
  if (!out) return names;
  out->names = names;
  if (request.wantValues) {
    out->values = ColumnOfExpressions(c.values);
    // The flags and the units texts are copied into temporary memory from AllocateTemporaryBytes,
    // because the vectors end with this call.
    bool* given = static_cast<bool*>(AllocateTemporaryBytes(c.given.size() * sizeof(bool)));
    for (size_t i = 0; i < c.given.size(); ++i) given[i] = c.given[i] != 0;
    out->valueGiven = given;
  }
  if (request.wantSecondaryNames) out->secondaryNames = ColumnOfSymbols(c.secondary);
  if (request.wantUnitsTexts) {
    out->unitsTexts = static_cast<const char**>(AllocateTemporaryBytes(c.units.size() * sizeof(const char*)));
    for (size_t i = 0; i < c.units.size(); ++i) out->unitsTexts[i] = c.units[i];
  }
  if (request.wantFactors) {
    std::vector<ExprNode*> factors;
    // Each factor becomes a number node in a column of its own.
    for (double f : c.factors) factors.push_back(MakeNumberNode(f));
    out->factors = ColumnOfExpressions(factors);
  }
  return names;
}

// Fills target's cells in order from count NUL-separated names, so target needs at least count
// cells. "0", in any case, gives the zero node; any other name must be a variable that has a
// derivative, or message 861 ends the fill.
bool ParseNameListIntoMatrix(const char* command, const char* names, unsigned count, Symbol& target) {
  const char* item = names;
  for (unsigned i = 0; i < count; ++i, item = NextStringInList(item)) {
    std::string trimmed = SkipBlanks(item);
    TrimTrailingWhiteSpace(trimmed.data());
    const char* name = trimmed.c_str();
    if (CompareNoCase(name, "0") == 0) {
      target.value.cells[i] = GetZeroNode();
      continue;
    }
    Symbol* variable = FindVariableHavingDerivative(name);
    if (!variable) {
      PrintMessage("861", {name, command});
      return false;
    }
    target.value.cells[i] = MakeSymbolReferenceNode(*variable);
  }
  return true;
}

bool CheckToleranceArguments(const char* command, const char* text1, const char* text2, double* value1,
                             double* value2) {
  // Each text must evaluate, with messages silenced, to a real number in [0, 0.5). A text that is
  // not a number gets message 180, while NaN, the not-a-number marker, negatives and 0.5 or more
  // get message 090.
  auto check = [command](const char* text, double* out) {
    double number = 0.0;
    bool isNumber;
    {
      const QuietMessagesScope quiet;
      isNumber = text && EvaluateRealNumber(text, &number);
    }
    if (!isNumber) {
      PrintMessage("180", {text ? text : "", command});
      return false;
    }
    if (std::isnan(number) || number == kNotANumberMarker || number < 0.0 || !(number < 0.5)) {
      PrintMessage("090", {text, command});
      return false;
    }
    if (out) *out = number;
    return true;
  };
  if (!check(text1, value1)) return false;
  // A null second text is not checked, and value2 is then left unchanged.
  return !text2 || check(text2, value2);
}
