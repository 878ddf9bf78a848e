#include "codegen/output/output_column_units.h"

#include <optional>
#include <string>

#include "codegen/output/output_requests.h"
#include "interpreter/input/input_units.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/units/unit_dimensions.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr_node.h"

OutputColumnUnits GetOutputColumnUnits(const std::string& typed, const Symbol* quantity) {
  OutputColumnUnits column;
  if (!typed.empty()) {
    column.units = typed;
  } else if (const char* own = quantity ? GetQuantityUnitsText(quantity, nullptr, true) : nullptr) {
    column.units = own;
  }
  if (column.units.empty()) return column;
  // A typed text was read when the request was made and a quantity's own when it was given;
  // one that cannot be read is written as it is, unconverted, without a second report.
  QuietMessagesScope quiet;
  const double factor = GetUnitsTextConversionFactor(column.units, false);
  if (factor != 0.0) column.scale = factor;
  return column;
}

namespace {

constexpr int kMaxDefinitionDepth = 24;

std::optional<UnitExponents> DimensionsOfSymbol(const Symbol& s, int depth);

// The node after the group that opens at open (its matching close's successor).
const ExprNode* AfterGroup(const ExprNode* open) {
  int level = 0;
  for (const ExprNode* n = open; n; n = n->next) {
    if (n->kind == kNodeOpen) ++level;
    if (n->kind == kNodeClose && --level == 0) return n->next;
  }
  return nullptr;
}

// The dimensions of the expression from first up to (not including) end, from its parts:
// terms must agree, factors add their exponents, a power multiplies them by its number, and
// a function's value measures nothing (nor does an angle). None when a part has no units to
// go by.
std::optional<UnitExponents> DimensionsOfRange(const ExprNode* first, const ExprNode* end, int depth) {
  if (depth > kMaxDefinitionDepth || !first || first == end) return std::nullopt;
  std::optional<UnitExponents> sum;
  bool sumKnown = true;
  UnitExponents term{};
  bool termKnown = true;
  bool powerNext = false;       // the next primary is the exponent of the one before
  UnitExponents previous{};     // the dimensions of the last primary of the term
  bool previousKnown = true;
  auto closeTerm = [&] {
    // Angles are no dimension here: a rate in rad/s squared times a time squared is a
    // number beside terms without angles.
    term[kAngleDimension] = 0;
    if (!termKnown) {
      sumKnown = false;
    } else if (!sum) {
      sum = term;
    } else if (!SameDimensions(*sum, term, 1e-7)) {
      // Terms of different dimensions: nothing to compare with (an expression the units do
      // not describe).
      sumKnown = false;
    }
    term = {};
    termKnown = true;
  };
  for (const ExprNode* n = first; n && n != end;) {
    if (n->kind == kNodePlus) {
      closeTerm();
      n = n->next;
      continue;
    }
    if (n->kind == kNodeTimes) {
      n = n->next;
      continue;
    }
    if (n->kind == kNodePower) {
      powerNext = true;
      n = n->next;
      continue;
    }
    // One primary: a number, a quantity, a group or a function of a group.
    UnitExponents dims{};
    bool known = true;
    const ExprNode* next = n->next;
    double number = 0;
    bool isNumber = false;
    if (n->kind == kNodeNumber) {
      isNumber = true;
      number = n->Number();
    } else if (n->kind == kNodeOpen) {
      next = AfterGroup(n);
      // A group that is one number (an exponent such as (-1)).
      if (n->next && n->next->kind == kNodeNumber && n->next->next && n->next->next->kind == kNodeClose) {
        isNumber = true;
        number = n->next->Number();
      } else {
        const ExprNode* close = n;
        for (const ExprNode* c = n->next; c && c != next; c = c->next) close = c;
        const auto inner = DimensionsOfRange(n->next, close, depth + 1);
        known = inner.has_value();
        if (known) dims = *inner;
      }
    } else if (n->kind >= kNodeFunctionFirst && n->kind <= kNodeFunctionLast) {
      // The value of a function measures nothing (sqrt is written as a power).
      next = n->next && n->next->kind == kNodeOpen ? AfterGroup(n->next) : n->next;
    } else if (n->kind >= kNodeSymbolFirst && n->kind <= kNodeSymbolLast && n->GetSymbol()) {
      const auto own = DimensionsOfSymbol(*n->GetSymbol(), depth + 1);
      known = own.has_value();
      if (known) dims = *own;
    } else {
      known = false;
    }
    if (powerNext) {
      powerNext = false;
      // The exponent multiplies the base's dimensions; a base that measures nothing stays so.
      bool baseMeasures = false;
      for (double e : previous) baseMeasures = baseMeasures || e != 0;
      if (!previousKnown) {
        termKnown = false;
      } else if (isNumber) {
        for (size_t d = 0; d < kUnitDimensionCount; ++d) term[d] += previous[d] * (number - 1);
      } else if (baseMeasures || !known) {
        termKnown = false;
      }
    } else {
      if (!known) termKnown = false;
      if (known && !isNumber) {
        for (size_t d = 0; d < kUnitDimensionCount; ++d) term[d] += dims[d];
      }
      previous = isNumber ? UnitExponents{} : dims;
      previousKnown = known;
    }
    n = next;
  }
  closeTerm();
  if (!sumKnown) return std::nullopt;
  return sum;
}

// A quantity's own units; else, for a derivative, its integral's over the time's; else the
// dimensions of its definition. None for a quantity without units and without a definition
// of parts (a number alone says nothing of what it measures).
std::optional<UnitExponents> DimensionsOfSymbol(const Symbol& s, int depth) {
  if (depth > kMaxDefinitionDepth) return std::nullopt;
  UnitSystem& system = GetActiveUnitSystem();
  if (const char* own = GetQuantityUnitsText(&s, nullptr, true); own && *own) {
    UnitExponents exponents{};
    if (ParseUnitExpression(system, own, exponents) == 0.0) return std::nullopt;
    return exponents;
  }
  if (const Symbol* integral = GetIntegralSymbol(s)) {
    if (const Symbol* time = GetIndependentVariableSymbol(); time && integral != &s) {
      auto base = DimensionsOfSymbol(*integral, depth + 1);
      const auto perTime = DimensionsOfSymbol(*time, depth + 1);
      if (base && perTime) {
        for (size_t d = 0; d < kUnitDimensionCount; ++d) (*base)[d] -= (*perTime)[d];
        return base;
      }
    }
  }
  if (!IsScalarKind(s.kind)) return std::nullopt;
  const ExprNode* value = GetSymbolValue(s);
  bool hasParts = false;
  for (const ExprNode* n = value; n; n = n->next) {
    hasParts = hasParts || (n->kind >= kNodeSymbolFirst && n->kind <= kNodeSymbolLast);
  }
  if (!hasParts) return std::nullopt;
  return DimensionsOfRange(value, nullptr, depth + 1);
}

std::string BaseUnitsText(const UnitExponents& exponents, const UnitSystem& system) {
  const std::string text = FormatUnits(exponents, &system);
  return text.empty() ? std::string("no dimensions") : text;
}

}  // namespace

bool CheckOutputUnitsDimensions(const std::string& typed, const Symbol* quantity) {
  if (typed.empty() || !quantity) return true;
  const char* own = GetQuantityUnitsText(quantity, nullptr, true);
  if ((!own || !*own) && IsScalarKind(quantity->kind) && SymbolHasValue(*quantity)) {
    // An assigned expression has no units of its own: what it measures comes from its
    // parts. Angles are left out of the comparison (a kinetic energy of a turning body
    // holds rad^2 from its rates, which J does not).
    UnitSystem& system = GetActiveUnitSystem();
    UnitExponents typedExponents{};
    if (ParseUnitExpression(system, typed, typedExponents) == 0.0) return true;
    std::optional<UnitExponents> parts;
    {
      QuietMessagesScope quiet;
      parts = DimensionsOfSymbol(*quantity, 0);
    }
    if (!parts) {
      PrintMessage("088", {quantity->name, typed.c_str()});
      return true;
    }
    UnitExponents a = typedExponents, b = *parts;
    a[kAngleDimension] = b[kAngleDimension] = 0;
    if (SameDimensions(a, b, 1e-7)) return true;
    const std::string typedBase = BaseUnitsText(typedExponents, system);
    const std::string partsBase = BaseUnitsText(*parts, system);
    PrintMessage("073", {quantity->name, typed.c_str(), typedBase.c_str(), partsBase.c_str()});
    return false;
  }
  if (!own || !*own) return true;
  UnitSystem& system = GetActiveUnitSystem();
  UnitExponents ownExponents{};
  UnitExponents typedExponents{};
  if (ParseUnitExpression(system, own, ownExponents) == 0.0) return true;
  if (ParseUnitExpression(system, typed, typedExponents) == 0.0) return true;
  if (SameDimensions(ownExponents, typedExponents, 1e-7)) return true;
  auto base = [&](const UnitExponents& exponents) {
    const std::string text = FormatUnits(exponents, &system);
    return text.empty() ? std::string("no dimensions") : text;
  };
  const std::string typedBase = base(typedExponents);
  const std::string ownBase = base(ownExponents);
  PrintMessage("940", {quantity->name, typed.c_str(), typedBase.c_str(), own, ownBase.c_str()});
  return false;
}

bool CheckOutputRequestUnits() {
  const OutputRequestLists& lists = GetOutputRequestLists();
  for (const auto* list : {&lists.outputs, &lists.encodes}) {
    for (const OutputRequest& request : *list) {
      for (const OutputRequestItem& item : SplitOutputRequestItems(request.text)) {
        if (item.units.empty()) continue;
        const Symbol* s = FindSymbol(item.name.c_str(), false, false);
        if (s && IsScalarKind(s->kind) && !CheckOutputUnitsDimensions(item.units, s)) return false;
      }
    }
  }
  return true;
}

double GetErrorLineTimeScale(bool defaultFile) {
  const Symbol* time = GetIndependentVariableSymbol();
  if (!time) return 1.0;
  if (!defaultFile) {
    for (const OutputRequest& request : GetOutputRequestLists().outputs) {
      for (const OutputRequestItem& item : SplitOutputRequestItems(request.text)) {
        if (FindSymbol(item.name.c_str(), false, false) == time) return GetOutputColumnUnits(item.units, time).scale;
      }
    }
  }
  return GetOutputColumnUnits("", time).scale;
}
