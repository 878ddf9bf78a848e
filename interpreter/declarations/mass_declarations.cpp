/*
 * Declares the names given as mass and inertia values and carries out the SetMass list.
 * AssignMassPropertyValue takes one "name" or "name = value" text together with the quantity's
 * units. A bare name is created, or checked against those units. A number is stored through the
 * Input path, and any other value is evaluated and assigned. Outside the legacy dialect, constant
 * results with a unit factor of 1.0 or with inertia exponents get the mass-constant kind.
 * ExecuteSetMassList sets each "name = value" of its list on a body's mass centre, a particle or a
 * new point, and notices 919 and 920 are shown once each through the shared DeclarationState.
 */
#include "interpreter/declarations/mass_declarations.h"

#include <cstring>
#include <string>

#include "interpreter/arguments/argument_split.h"
#include "symbolic/scanner/expression_text.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/assignment/assignment_checks.h"
#include "interpreter/declarations/declaration_values.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/declarations/declaration_state.h"
#include "interpreter/input/input_values.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_system.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

std::string Trimmed(const char* begin, const char* end) {
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
  return std::string(begin, end);
}

// The classification must be 'M' and must cover the whole text, so a name with anything after it
// is not plain.
bool IsPlainName(const std::string& text) {
  size_t length = 0;
  return !text.empty() && ClassifyIdentifier(text.c_str(), 0, &length) == 'M' && length == text.size();
}

bool IsPlainNumber(const std::string& text) { return TextToDouble(text.c_str()) != kNotANumberMarker; }

// The flag lives in DeclarationState, so each notice appears once. The legacy dialect neither
// shows the notice nor sets the flag.
void NoticeOnce(bool& shown, const char* number, const char* keyword, const char* name) {
  if (shown || IsLegacyDialect()) return;
  shown = true;
  PrintMessage(number, {keyword, name, kConstant});
}

// A value of numbers and constants only.
bool IsConstantOnly(const ExprNode* value) { return value && AreAllSymbolKindsAtMost(value, '6'); }

}  // namespace

QuantityUnits MassUnits() { return {1.0, {1, 0, 0, 0, 0}}; }
// These are the same exponents AssignMassPropertyValue tests for inertia-like units.
QuantityUnits InertiaUnits() { return {1.0, {1, 2, 0, 0, 0}}; }

MassPropertyResult AssignMassPropertyValue(const char* keyword, const char* text, int32_t sign,
                                           const QuantityUnits& units) {
  if (!text) return MassPropertyResult::kFailed;
  const bool legacy = IsLegacyDialect();
  const UnitExponents inertiaExponents{1, 2, 0, 0, 0};
  const bool inertiaLike = units.exponents == inertiaExponents;
  const bool unitFree = units.factor == 1.0;
  // MassUnits has factor 1.0 and gives kKindMassConstant outside the legacy dialect. Any other
  // factor with non-inertia exponents gives kKindConstant, and so does every case in the legacy
  // dialect.
  const char kind = (unitFree || inertiaLike) && !legacy ? kKindMassConstant : kKindConstant;
  if (!CheckCommandSyntax(text)) return PrintMessage("142", {text}), MassPropertyResult::kFailed;
  char compound = 0;
  const char* equals = FindAssignment(text, &compound);
  const std::string name = Trimmed(text, equals ? equals : text + std::strlen(text));
  DeclarationState& state = GetDeclarationState();

  if (!equals) {
    // The caller then uses the text as a value expression.
    if (!IsPlainName(name)) return MassPropertyResult::kValue;  // nothing to declare
    if (CheckAssignableName(name.c_str())) return MassPropertyResult::kFailed;
    Symbol* symbol = FindSymbol(name.c_str(), false, false);
    if (!symbol) {
      CreateDeclaredSymbol(kind, name.c_str(), sign, false);
      return MassPropertyResult::kCreated;
    }
    // An existing symbol that is not a constant is returned as kExisted with no unit check.
    if (IsConstantKind(symbol->kind)) {
      WarnUnitMismatch(symbol->name, symbol->unitsText, units.exponents);
      // A constant declared with units of its own is not used "without units"; its units
      // are compared with the quantity's instead.
      const bool ownUnits = symbol->unitsText && *symbol->unitsText;
      if (ownUnits) {
      } else if (inertiaLike) {
        // Inertia is tested before the factor, so inertia-like units with factor 1.0 get notice
        // 920 rather than 919.
        NoticeOnce(state.inertiaLikeNoticeShown, "920", keyword, symbol->name);
      } else if (unitFree) {
        NoticeOnce(state.unitFreeNoticeShown, "919", keyword, symbol->name);
      }
    }
    return MassPropertyResult::kExisted;
  }

  const std::string value = Trimmed(equals + 1, text + std::strlen(text));
  // With an '=', the left side must be a plain name; anything else is refused with 142.
  if (!IsPlainName(name)) return PrintMessage("142", {text}), MassPropertyResult::kFailed;
  if (CheckAssignableName(name.c_str()) || RefuseIndependentVariableValue(name.c_str())) {
    return MassPropertyResult::kFailed;
  }
  Symbol* symbol = FindSymbol(name.c_str(), false, false);
  const bool created = symbol == nullptr;
  if (IsPlainNumber(value)) {
    if (!symbol) symbol = CreateDeclaredSymbol(kind, name.c_str(), sign, false);
    // The symbol must exist before its Input role is read; a role of 0 refuses the number with
    // message 180.
    if (GetInputRole(*symbol) == 0) return PrintMessage("180", {value.c_str(), keyword}), MassPropertyResult::kFailed;
    // The Input value carries the units of the quantity it gives.
    const bool dimensioned = units.exponents != UnitExponents{};
    const std::string unitsText = dimensioned ? FormatUnits(units.exponents, &GetActiveUnitSystem()) : std::string();
    if (!AssignInputValue(symbol, nullptr, value.c_str(), dimensioned ? unitsText.c_str() : nullptr,
                          InputAssignMode::kNote)) {
      return MassPropertyResult::kFailed;
    }
    // An existing constant is given the mass kind only after the Input value has been stored.
    if (IsConstantKind(symbol->kind) && !legacy) symbol->kind = kind;
    return created ? MassPropertyResult::kCreated : MassPropertyResult::kExisted;
  }
  const NodeArenaMarkGuard mark;
  std::string valueText = value;
  char valueKind = 0;
  ExprNode* result = EvaluateExpressionText(valueText.data(), false, true, &valueKind, kTypeScalar, ReportMode::kFull);
  if (!result) return PrintMessage("180", {value.c_str(), keyword}), MassPropertyResult::kFailed;
  // A new symbol takes its kind from the highest scalar kind in the result. It is changed to the
  // mass kind below only when the stored value holds numbers and constants only.
  if (!symbol) symbol = FindOrCreateSymbol(GetKindForAssignedExpression(GetHighestScalarKind(result)), name.c_str());
  if (!ConfirmRedefinition(symbol, name.c_str(), result, 1, nullptr)) return MassPropertyResult::kFailed;
  if (!AssignSymbolValue(*symbol, result, name.c_str())) return MassPropertyResult::kFailed;
  if ((created || IsConstantKind(symbol->kind)) && IsConstantOnly(GetSymbolValue(*symbol)) && !legacy) {
    symbol->kind = kind;
  }
  return created ? MassPropertyResult::kCreated : MassPropertyResult::kExisted;
}

uint8_t ExecuteSetMassList(const char* keyword, char* list) {
  char compound = 0;
  // The list needs an '=' somewhere, or message 180 is printed and its return value becomes the
  // result.
  if (!list || !FindAssignment(list, &compound)) return PrintMessage("180", {list ? list : "", keyword});
  unsigned count = 0;
  // The items lie end to end, each ending in a NUL, which is why the loop steps by strlen + 1.
  if (!SplitArguments(list, &count, 0, true, true)) return 0;
  unsigned done = 0;
  char* item = list;
  for (unsigned i = 0; i < count; ++i, item += std::strlen(item) + 1) {
    const char* equals = FindAssignment(item, &compound);
    const std::string name = Trimmed(item, equals ? equals : item + std::strlen(item));
    const std::string value = equals ? Trimmed(equals + 1, item + std::strlen(item)) : std::string();
    bool ok = false;
    if (!equals || value.empty() || name.empty()) {
      PrintMessage("173", {keyword});
    } else if (FrameObject* body = FindNamedObject(name.c_str(), GetMechanicsObjects().bodies)) {
      // A body without a mass centre fails here.
      ok = body->massCentre && SetMassFromText(*body->massCentre, kSetMass, body->name, value.c_str());
    } else if (PointObject* particle = FindNamedObject(name.c_str(), GetMechanicsObjects().particles)) {
      ok = SetMassFromText(*particle, kSetMass, particle->name, value.c_str()) != nullptr;
    } else if (FindBodyOrFrame(name.c_str()) || FindPointOrParticle(name.c_str())) {
      PrintMessage("177", {name.c_str()});
    } else if (CheckNewIdentifier(name.c_str(), 27, 'M', false, false)) {
      PointObject* created = FindOrCreatePoint(name.c_str(), false, 2);
      ok = SetMassFromText(*created, kSetMass, created->name, value.c_str()) != nullptr;
    }
    // A mass that was set counts as done whether its names were new or not.
    if (!ok) break;
    ++done;
  }
  // If three items are given and the second fails, done is 1 and the result is 253. All done gives
  // 1, and none gives 0.
  return done == count ? 1 : done > 0 ? 253 : 0;
}
