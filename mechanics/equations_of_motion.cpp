// Kane's and Lagrange's equations.
#include "mechanics/equations_of_motion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/generalized_forces.h"
#include "mechanics/partial_velocity_reuse.h"
#include "mechanics/system_members.h"
#include "mechanics/system_objects.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

enum EnergySlot { kSystemPotential = 0, kAddPotential = 1, kKineticEnergySlot = 4, kSlotCount = 5 };

struct EnergyArguments {
  const char* texts[kSlotCount] = {};
  const char* written[kSlotCount] = {};  // the whole argument, for messages
};

// Each present argument names SystemPotential=, AddPotential= or KineticEnergy=, once each;
// SystemPotential and AddPotential exclude each other.
bool ParseEnergyArguments(const char* methodName, const char* const* arguments, unsigned count,
                          EnergyArguments& out) {
  static constexpr const char* kWords[] = {"SystemPotential", "AddPotential", "KineticEnergy"};
  static constexpr int kSlots[] = {kSystemPotential, kAddPotential, kKineticEnergySlot};
  for (unsigned i = 0; i < count; ++i) {
    const char* a = arguments[i];
    if (!a || !*a) continue;
    bool matched = false;
    for (int w = 0; w < 3 && !matched; ++w) {
      const char* text = GetNamedOptionText(a, kWords[w], '=', false);
      if (!text) continue;
      const int slot = kSlots[w];
      if (out.texts[slot]) break;
      out.texts[slot] = text;
      out.written[slot] = a;
      matched = true;
    }
    if (!matched) return PrintMessage("180", {a, methodName}), false;
  }
  if (out.texts[kSystemPotential] && out.texts[kAddPotential]) {
    return PrintMessage("180", {out.written[kAddPotential], methodName}), false;
  }
  return true;
}

// A row or column of cells as a new n x 1 column (cells not copied).
Symbol* AsColumn(Symbol& m) {
  const uint64_t n = CountMatrixCells(m);
  Symbol* column = NewMatrix(static_cast<uint32_t>(n), 1);
  for (uint64_t i = 0; i < n; ++i) column->value.cells[i] = m.value.cells[i];
  return column;
}

Symbol* ForcesFromPotential(const char* text, const char* methodName) {
  ExprNode* v = EvaluateExpressionCopy(text, true, nullptr, kTypeScalar, ReportMode::kFull);
  if (!v) return PrintMessage("180", {text, methodName}), nullptr;
  if (!GetGeneralizedCoordinates(false)) return PrintMessage("592"), nullptr;
  ExprNode* partials = DifferentiateByGeneralizedCoordinates(v, nullptr, true);
  Symbol* m = partials ? GetMatrixSymbolOfNode(partials) : nullptr;
  if (!m) return PrintMessage("592"), nullptr;
  return AsColumn(*m);
}

// Rewrites each element linear in the symbols when it can; an element that cannot be
// rewritten keeps its form.
void FactorElementsIn(Symbol& m, const Symbol* symbols, bool deep) {
  if (!symbols || IsEmptyList(*symbols)) return;
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    ExprNode* cell = m.value.cells[i];
    if (!cell || IsZeroSentinel(cell)) continue;
    const uint64_t mark = GetNodeArenaMark();
    ExprNode* factored;
    {
      const QuietMessagesScope quiet;
      factored = FactorLinearInSymbols(CopyExpression(cell, nullptr).first, symbols, deep);
    }
    if (factored) {
      m.value.cells[i] = CompactExpression(factored, mark);
    } else {
      SetNodeArenaMark(mark);
    }
  }
}

Symbol* Difference(Symbol& a, const Symbol& b) {
  Symbol* d = CombineMatricesElementwise(a, b, '-');
  if (!d) return nullptr;
  return SimplifyMatrixElements(*d, 'I', false) ? d : nullptr;
}

// Whether the list refers to the Symbol, directly or through defined values, but not
// through the values of the coordinate rates: Lagrange's method takes the rates as free.
bool HoldsOtherThanThroughRates(const ExprNode* list, const Symbol& s, const Symbol& rates,
                                std::unordered_set<const Symbol*>& seen) {
  for (const ExprNode* n = list; n; n = n->next) {
    const Symbol* r = n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix ? n->GetSymbol() : nullptr;
    if (!r) continue;
    if (r == &s) return true;
    if (!IsScalarKind(r->kind) || !seen.insert(r).second || FindSymbolIndexInMatrix(*r, rates) != 0) continue;
    if (const ExprNode* value = GetSymbolValue(*r); value && HoldsOtherThanThroughRates(value, s, rates, seen)) {
      return true;
    }
  }
  return false;
}

// Lagrange's equations come from the energy's dependence on the coordinate rates: an energy
// that holds speeds that are not the rates (w = u1*Ax> + ... with kinematical equations for
// the q', or body-frame velocity components beside a rate psi') hides that dependence, and
// the rows it gives look like equations (rows of zeros, or rows without the terms of those
// speeds). The names of those speeds, joined by ", "; empty when the energy is fit for the
// method.
std::string SpeedsHeldInsteadOfRates(const ExprNode* energy) {
  Symbol* rates = GetCoordinateDerivatives(false);
  const Symbol* speeds = GetGeneralizedSpeedsOrDerivatives(true);
  std::string names;
  if (!rates || !speeds || IsEmptyList(*speeds)) return names;
  const NodeArenaMarkGuard mark;
  for (uint64_t k = 0; k < CountMatrixCells(*speeds); ++k) {
    const Symbol* speed = GetMatrixCellSymbol(*speeds, k);
    if (!speed || FindSymbolIndexInMatrix(*speed, *rates) != 0) continue;
    std::unordered_set<const Symbol*> seen;
    if (!HoldsOtherThanThroughRates(energy, *speed, *rates, seen)) continue;
    names += (names.empty() ? "" : ", ") + GetSymbolName(*speed);
  }
  return names;
}

// For each dependent speed, the row (from 0) of the coordinate whose rate it is. Lagrange's
// method brings Constrain's relations in through the coordinates' virtual displacements,
// so every dependent speed must be a coordinate rate, and there are no auxiliary speeds;
// empty after message 633 otherwise.
std::vector<int64_t> RowsOfDependentSpeeds(const char* methodName) {
  Symbol* rates = GetCoordinateDerivatives(false);
  const Symbol& dependent = *GetDependentSpeedsOrDerivatives(true);
  std::vector<int64_t> rows;
  if (rates && IsEmptyList(*GetAuxiliarySpeedsOrDerivatives(true))) {
    for (uint64_t k = 0; !IsEmptyList(dependent) && k < CountMatrixCells(dependent); ++k) {
      const Symbol* speed = GetMatrixCellSymbol(dependent, k);
      const uint64_t at = speed ? FindSymbolIndexInMatrix(*speed, *rates) : 0;
      if (at == 0) break;
      rows.push_back(static_cast<int64_t>(at) - 1);
    }
  }
  if (rows.empty() || rows.size() != CountMatrixCells(dependent)) {
    PrintMessage("633", {methodName});
    rows.clear();
  }
  return rows;
}

// The rows of free coordinates combined as the constraint lets them move: a virtual
// displacement of the coordinate whose rate is dependent speed k is C(k, i) times that of
// the coordinate whose rate is speed i, so row i gains C(k, i) times row k, and the rows of
// the dependent speeds' coordinates go. The dependent speeds and their derivatives are then
// written by their values. Null when a step fails.
Symbol* FoldDependentRows(const Symbol& rows, const std::vector<int64_t>& dependentRows) {
  const DynamicSystem& d = GetDynamicSystem();
  Symbol* rates = GetCoordinateDerivatives(false);
  const Symbol& others = *GetIndependentAndAuxiliarySpeedsOrDerivatives(true);
  const Symbol& dependent = *GetDependentSpeedsOrDerivatives(true);
  const Symbol& dependentRates = *GetDependentSpeedsOrDerivatives(false);
  const uint32_t nondependent = CountNonDependentSpeeds();
  const uint64_t n = CountMatrixCells(rows);
  if (!rates || !d.dependentCoefficients || CountMatrixCells(*rates) != n) return nullptr;
  // The dependent speeds and their derivatives, by their values.
  std::vector<Symbol*> solved;
  for (const Symbol* list : {&dependent, &dependentRates}) {
    for (uint64_t k = 0; !IsEmptyList(*list) && k < CountMatrixCells(*list); ++k) {
      Symbol* s = GetMatrixCellSymbol(*list, k);
      if (s && GetSymbolValue(*s)) solved.push_back(s);
    }
  }
  Symbol* names = NewMatrix(static_cast<uint32_t>(solved.size()), 1);
  Symbol* values = NewMatrix(static_cast<uint32_t>(solved.size()), 1);
  for (size_t k = 0; k < solved.size(); ++k) {
    names->value.cells[k] = NewSymbolNode(solved[k]);
    values->value.cells[k] = CopyExpression(GetSymbolValue(*solved[k]), nullptr).first;
  }
  Symbol* folded = NewMatrix(static_cast<uint32_t>(n - dependentRows.size()), 1);
  uint32_t out = 0;
  for (uint64_t r = 0; r < n; ++r) {
    if (std::find(dependentRows.begin(), dependentRows.end(), static_cast<int64_t>(r)) != dependentRows.end()) continue;
    const ExprNode* own = rows.value.cells[r];
    ExprNode* cell = own ? CopyExpression(own, nullptr).first : GetZeroNode();
    const Symbol* rate = GetMatrixCellSymbol(*rates, r);
    const uint64_t i = rate ? FindSymbolIndexInMatrix(*rate, others) : 0;
    for (size_t k = 0; i != 0 && k < dependentRows.size(); ++k) {
      const ExprNode* c = d.dependentCoefficients[k * nondependent + (i - 1)];
      const ExprNode* row = rows.value.cells[dependentRows[k]];
      if (!c || IsZeroSentinel(c) || !row || IsZeroSentinel(row)) continue;
      ExprNode* term = MultiplyExpressions(CopyExpression(c, nullptr).first, CopyExpression(row, nullptr).first);
      cell = term ? AddExpressions(cell, term, '+', false) : nullptr;
      if (!cell) return nullptr;
    }
    if (!solved.empty() && !IsZeroSentinel(cell)) cell = SubstituteSymbolValues(cell, SubstitutionMode::kListed, names, values);
    if (!cell) return nullptr;
    folded->value.cells[out++] = IsZeroSentinel(cell) ? GetZeroNode() : cell;
  }
  return SimplifyMatrixElements(*folded, 'I', false) ? folded : nullptr;
}

}  // namespace

void WarnSpeedsSolvedFromOtherSpeeds(const char* methodName) {
  const Symbol* speeds = GetIndependentSpeedsOrDerivatives(true);
  const Symbol* all = GetGeneralizedSpeedsOrDerivatives(true);
  if (!speeds || IsEmptyList(*speeds) || !all) return;
  for (uint64_t k = 0; k < CountMatrixCells(*speeds); ++k) {
    const Symbol* speed = GetMatrixCellSymbol(*speeds, k);
    const ExprNode* value = speed ? GetSymbolValue(*speed) : nullptr;
    if (!value) continue;
    const NodeArenaMarkGuard mark;
    const ExprNode* written = SubstituteSymbolValues(value, SubstitutionMode::kVariableValuesInvolving, all, nullptr);
    const Symbol* other = nullptr;
    for (const ExprNode* n = written; n && !other; n = n->next) {
      const Symbol* s = n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix ? n->GetSymbol() : nullptr;
      if (s && s != speed && FindSymbolIndexInMatrix(*s, *all) != 0) other = s;
    }
    if (!other) continue;
    const std::string name = GetSymbolName(*speed);
    const std::string otherName = GetSymbolName(*other);
    PrintMessage("624", {name.c_str(), otherName.c_str(), methodName});
  }
}

void CollectByIndependentSpeedDerivatives(Symbol& matrix) {
  FactorElementsIn(matrix, GetIndependentSpeedsOrDerivatives(false), false);
}

Symbol* GetGeneralizedActiveForces(const char* methodName, int op, const char* const* arguments, unsigned count) {
  EnergyArguments energy;
  if (!ParseEnergyArguments(methodName, arguments, count, energy)) return nullptr;
  for (const char* text : energy.texts) {
    if (text && GetSettings().autoTaylorSeries == kOn) return PrintMessage("477", {methodName, text}), nullptr;
  }
  Symbol* potentials[2] = {nullptr, nullptr};
  for (int slot : {kSystemPotential, kAddPotential}) {
    if (!energy.texts[slot]) continue;
    if (op != kOpLagrangeStatics) return nullptr;
    potentials[slot] = ForcesFromPotential(energy.texts[slot], methodName);
    if (!potentials[slot]) return nullptr;
  }
  if (const char* t = energy.texts[kKineticEnergySlot]) {
    if (!EvaluateExpressionCopy(t, true, nullptr, kTypeScalar, ReportMode::kFull)) {
      return PrintMessage("180", {t, methodName}), nullptr;
    }
  }
  Symbol* result = nullptr;
  if (!energy.texts[kSystemPotential]) {
    if (!ForEachSystemMember(GetDefaultSystem(), methodName, op, nullptr, nullptr)) return nullptr;
    result = MakeGeneralizedForceColumn(op == kOpKaneStatics, 'I');
    if (!result) return nullptr;
  }
  for (Symbol* p : potentials) {
    if (!p) continue;
    result = result ? CombineMatricesElementwise(*result, *p, '+') : p;
    if (!result) return nullptr;
  }
  if (result && (potentials[0] || potentials[1])) {
    if (!SimplifyMatrixElements(*result, 'I', false)) return nullptr;
  }
  return result;
}

Symbol* GetGeneralizedEffectiveForces(const char* methodName) {
  WarnSpeedsSolvedFromOtherSpeeds(methodName);
  if (!ForEachSystemMember(GetDefaultSystem(), methodName, kOpGeneralizedEffectiveForce, nullptr, nullptr)) {
    return nullptr;
  }
  Symbol* column = MakeGeneralizedForceColumn(true, 'I');
  if (column) CollectByIndependentSpeedDerivatives(*column);
  return column;
}

Symbol* GetKaneDynamics(const char* methodName) {
  // The inertia forces and the active forces ask for the partial velocities of the same
  // mass centres: they are formed once.
  const PartialVelocityReuse reuse;
  WarnSpeedsSolvedFromOtherSpeeds(methodName);
  if (!ForEachSystemMember(GetDefaultSystem(), methodName, kOpGeneralizedEffectiveForce, nullptr, nullptr)) {
    return nullptr;
  }
  Symbol* effective = MakeGeneralizedForceColumn(true, 'I');
  if (!effective) return nullptr;
  Symbol* active = GetGeneralizedActiveForces(methodName, kOpKaneStatics, nullptr, 0);
  if (!active) return nullptr;
  Symbol* dynamics = Difference(*effective, *active);
  if (dynamics) CollectByIndependentSpeedDerivatives(*dynamics);
  return dynamics;
}

Symbol* FormLagrangeEquations(const ExprNode* kineticEnergy) {
  Symbol* rates = GetCoordinateDerivatives(false);
  if (!rates) return PrintMessage("588"), nullptr;
  // After Constrain the rows are first formed for free coordinates, the dependent speeds
  // taken as free: the constraint is brought in by folding the rows afterwards.
  const bool constrainedFree = HasConstrainedSpeeds();
  ExprNode* d = DifferentiateByCoordinateRates(kineticEnergy, false, constrainedFree);
  Symbol* dm = d ? GetMatrixSymbolOfNode(d) : nullptr;
  if (!dm) return PrintMessage("588"), nullptr;
  Symbol* dt = AsColumn(*dm);
  for (uint64_t i = 0; i < CountMatrixCells(*dt); ++i) {
    ExprNode* cell = dt->value.cells[i];
    if (!cell || IsZeroSentinel(cell)) continue;
    ExprNode* rate = DifferentiateWithRespectToTime(cell);
    if (!rate) return PrintMessage("588"), nullptr;
    dt->value.cells[i] = rate;
  }
  Symbol* accelerations = GetCoordinateSecondDerivatives(false);
  FactorElementsIn(*dt, accelerations, true);
  ExprNode* p = DifferentiateByGeneralizedCoordinates(kineticEnergy, nullptr, true, constrainedFree);
  Symbol* pm = p ? GetMatrixSymbolOfNode(p) : nullptr;
  if (!pm) return PrintMessage("589"), nullptr;
  Symbol* pc = AsColumn(*pm);
  FactorElementsIn(*pc, accelerations, true);
  Symbol* sum = CombineMatricesElementwise(*dt, *pc, '+');
  if (!sum || !SimplifyMatrixElements(*sum, 'I', false)) return nullptr;
  FactorElementsIn(*sum, accelerations, false);
  return sum;
}

Symbol* GetLagrangeStatics(const char* methodName, const char* const* arguments, unsigned count) {
  // Refused before the forces are visited, as the dynamics refuse.
  const std::vector<int64_t> foldedRows = HasConstrainedSpeeds() ? RowsOfDependentSpeeds(methodName) : std::vector<int64_t>{};
  if (HasConstrainedSpeeds() && foldedRows.empty()) return nullptr;
  Symbol* statics = GetGeneralizedActiveForces(methodName, kOpLagrangeStatics, arguments, count);
  if (!statics || foldedRows.empty()) return statics;
  return FoldDependentRows(*statics, foldedRows);
}

Symbol* GetLagrangeDynamics(const char* methodName, const char* const* arguments, unsigned count) {
  Symbol* statics = GetGeneralizedActiveForces(methodName, kOpLagrangeStatics, arguments, count);
  if (!statics) return nullptr;
  EnergyArguments energy;
  ParseEnergyArguments(methodName, arguments, count, energy);
  ExprNode* t;
  if (energy.texts[kKineticEnergySlot]) {
    t = EvaluateExpressionCopy(energy.texts[kKineticEnergySlot], true, nullptr, kTypeScalar, ReportMode::kFull);
  } else {
    t = ForEachSystemMember(GetDefaultSystem(), methodName, kOpKineticEnergy, nullptr, nullptr)
            ? EvaluateAndSimplify(SystemRunningSum())
            : nullptr;
  }
  if (!t) return nullptr;
  if (const std::string speeds = SpeedsHeldInsteadOfRates(t); !speeds.empty()) {
    return PrintMessage("622", {methodName, speeds.c_str()}), nullptr;
  }
  const std::vector<int64_t> foldedRows = HasConstrainedSpeeds() ? RowsOfDependentSpeeds(methodName) : std::vector<int64_t>{};
  if (HasConstrainedSpeeds() && foldedRows.empty()) return nullptr;
  Symbol* lagrange = FormLagrangeEquations(t);
  if (!lagrange) return nullptr;
  Symbol* result = Difference(*lagrange, *statics);
  if (result && !foldedRows.empty()) result = FoldDependentRows(*result, foldedRows);
  if (result) FactorElementsIn(*result, GetCoordinateSecondDerivatives(false), false);
  return result;
}
