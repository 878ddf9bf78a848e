// Kane's and Lagrange's equations.
#include "mechanics/equations/equations_of_motion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_reports.h"
#include "mechanics/forces/generalized_forces.h"
#include "mechanics/equations/lagrange_variables.h"
#include "mechanics/kinematics/partial_velocity_reuse.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/calculus/calculus_state.h"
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
  const Symbol* coordinates = GetGeneralizedCoordinates(false);
  if (!coordinates) return PrintMessage("592"), nullptr;
  // A coordinate with a value is no free variable to differentiate by: the partial by it
  // would be taken through its value.
  bool valued = false;
  for (uint64_t i = 0; i < CountMatrixCells(*coordinates); ++i) {
    const Symbol* q = GetMatrixCellSymbol(*coordinates, i);
    valued = valued || (q && SymbolHasValue(*q));
  }
  if (valued) return ReportSymbolHasValue(*coordinates), nullptr;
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

// For each dependent speed, the row (from 0) of the coordinate whose rate it is. Lagrange's
// method brings Constrain's relations in through the coordinates' virtual displacements,
// so every speed must be a coordinate rate (or declared equal to one), and none auxiliary;
// empty after message 633 otherwise.
std::vector<int64_t> RowsOfDependentSpeeds(const char* methodName, const LagrangeVariables& variables) {
  const Symbol& dependent = *GetDependentSpeedsOrDerivatives(true);
  std::vector<int64_t> rows;
  if (variables.EverySpeedIsARate() && IsEmptyList(*GetAuxiliarySpeedsOrDerivatives(true))) {
    for (uint64_t k = 0; !IsEmptyList(dependent) && k < CountMatrixCells(dependent); ++k) {
      const Symbol* speed = GetMatrixCellSymbol(dependent, k);
      const int64_t at = speed ? variables.PositionOf(*speed) : -1;
      if (at < 0) break;
      rows.push_back(at);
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
Symbol* FoldDependentRows(const Symbol& rows, const std::vector<int64_t>& dependentRows,
                          const LagrangeVariables& variables) {
  const DynamicSystem& d = GetDynamicSystem();
  const std::vector<Symbol*>& rateOf = variables.Variables();  // each coordinate's rate or its speed
  const Symbol& others = *GetIndependentAndAuxiliarySpeedsOrDerivatives(true);
  const Symbol& dependent = *GetDependentSpeedsOrDerivatives(true);
  const Symbol& dependentRates = *GetDependentSpeedsOrDerivatives(false);
  const uint32_t nondependent = CountNonDependentSpeeds();
  const uint64_t n = CountMatrixCells(rows);
  if (!d.dependentCoefficients || rateOf.size() != n) return nullptr;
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
    const uint64_t i = FindSymbolIndexInMatrix(*rateOf[r], others);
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

// Kane's rows in the declared speeds: the accelerations of the points bring in the rates of
// the coordinates (phi'^2 from a_Q_N>), and a rate given by the speeds (phi' = w) is written
// as its value, as Lagrange's rows are written, so that the two methods give the same rows.
// Only such rates are replaced: the intermediate names the rows hold stay as they are.
bool WriteRatesInSpeeds(Symbol& rows) {
  const Symbol* speeds = GetGeneralizedSpeedsOrDerivatives(true);
  const Symbol* accelerations = GetGeneralizedSpeedsOrDerivatives(false);
  if (!speeds || IsEmptyList(*speeds)) return true;
  auto isSpeed = [&](const Symbol& s) {
    return FindSymbolIndexInMatrix(s, *speeds) != 0 ||
           (accelerations && !IsEmptyList(*accelerations) && FindSymbolIndexInMatrix(s, *accelerations) != 0);
  };
  auto holdsSpeed = [&](const ExprNode* value) {
    for (const ExprNode* n = value; n; n = n->next) {
      const Symbol* s = n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix ? n->GetSymbol() : nullptr;
      if (s && FindSymbolIndexInMatrix(*s, *speeds) != 0) return true;
    }
    return false;
  };
  bool changed = false;
  for (uint64_t i = 0; i < CountMatrixCells(rows); ++i) {
    ExprNode* cell = rows.value.cells[i];
    if (!cell || IsZeroSentinel(cell)) continue;
    std::vector<Symbol*> rates;
    for (const ExprNode* n = cell; n; n = n->next) {
      Symbol* s = n->kind >= kNodeSymbolFirst && n->kind < kNodeMatrix ? n->GetSymbol() : nullptr;
      if (!s || isSpeed(*s) || std::find(rates.begin(), rates.end(), s) != rates.end()) continue;
      // First derivatives only: an acceleration given by SolveDt (x'' = -R*w') is a name of
      // its own that the programs solve through.
      const Symbol* integral = GetIntegralSymbol(*s);
      if (!integral || GetIntegralSymbol(*integral)) continue;
      const ExprNode* value = GetSymbolValue(*s);
      if (value && holdsSpeed(value)) rates.push_back(s);
    }
    if (rates.empty()) continue;
    Symbol* names = NewMatrix(static_cast<uint32_t>(rates.size()), 1);
    Symbol* values = NewMatrix(static_cast<uint32_t>(rates.size()), 1);
    for (size_t k = 0; k < rates.size(); ++k) {
      names->value.cells[k] = NewSymbolNode(rates[k]);
      values->value.cells[k] = CopyExpression(GetSymbolValue(*rates[k]), nullptr).first;
    }
    cell = SubstituteSymbolValues(cell, SubstitutionMode::kListed, names, values);
    if (!cell) return false;
    rows.value.cells[i] = cell;
    changed = true;
  }
  return !changed || SimplifyMatrixElements(rows, 'I', false);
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
    // Every load of the pass is differentiated by the same variables.
    std::optional<LagrangeVariablesScope> lagrange;
    if (op == kOpLagrangeStatics) lagrange.emplace();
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
  if (column && !WriteRatesInSpeeds(*column)) return nullptr;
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
  if (dynamics && !WriteRatesInSpeeds(*dynamics)) return nullptr;
  if (dynamics) CollectByIndependentSpeedDerivatives(*dynamics);
  return dynamics;
}

Symbol* FormLagrangeEquations(const ExprNode* kineticEnergy) {
  const LagrangeVariablesScope scope;
  const LagrangeVariables& variables = scope.Get();
  if (variables.Variables().empty()) return PrintMessage("588"), nullptr;
  Symbol* list = variables.MakeVariableList();
  // After Constrain the rows are first formed for free coordinates, the dependent speeds
  // taken as free: the constraint is brought in by folding the rows afterwards.
  const bool constrainedFree = HasConstrainedSpeeds();
  ExprNode* d;
  {
    const IndependentRatesScope independent(variables.IndependentRates());
    d = DifferentiateByList(kineticEnergy, *list, true, false, nullptr, false, true, constrainedFree);
  }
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
  Symbol* accelerations = variables.MakeAccelerationList();
  FactorElementsIn(*dt, accelerations, true);
  ExprNode* p;
  {
    const IndependentRatesScope independent(variables.IndependentRates());
    p = DifferentiateByGeneralizedCoordinates(kineticEnergy, nullptr, true, constrainedFree);
  }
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
  const LagrangeVariablesScope scope;
  // Refused before the forces are visited, as the dynamics refuse.
  const std::vector<int64_t> foldedRows =
      HasConstrainedSpeeds() ? RowsOfDependentSpeeds(methodName, scope.Get()) : std::vector<int64_t>{};
  if (HasConstrainedSpeeds() && foldedRows.empty()) return nullptr;
  Symbol* statics = GetGeneralizedActiveForces(methodName, kOpLagrangeStatics, arguments, count);
  if (statics && !foldedRows.empty()) statics = FoldDependentRows(*statics, foldedRows, scope.Get());
  return statics && scope.Get().WriteInDeclaredSpeeds(*statics) ? statics : nullptr;
}

Symbol* GetLagrangeDynamics(const char* methodName, const char* const* arguments, unsigned count) {
  // The statics and the energy are written in the same variables.
  const LagrangeVariablesScope scope;
  const LagrangeVariables& variables = scope.Get();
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
  // Lagrange's equations come from the energy's dependence on the rates: an energy in other
  // speeds (w = u1*Ax> + ... with kinematical equations for the q') is written in the rates
  // first; one whose speeds the kinematical equations do not give would hide that dependence
  // and give rows that look like equations (rows of zeros, or rows without those speeds).
  std::string missing;
  const ExprNode* inRates = variables.InRates(t, &missing);
  if (!inRates) return PrintMessage("622", {methodName, missing.c_str()}), nullptr;
  const std::vector<int64_t> foldedRows =
      HasConstrainedSpeeds() ? RowsOfDependentSpeeds(methodName, variables) : std::vector<int64_t>{};
  if (HasConstrainedSpeeds() && foldedRows.empty()) return nullptr;
  Symbol* lagrange = FormLagrangeEquations(inRates);
  if (!lagrange) return nullptr;
  Symbol* result = Difference(*lagrange, *statics);
  if (result && !foldedRows.empty()) result = FoldDependentRows(*result, foldedRows, variables);
  // The time derivative of the energy's partials brings in the rates (x') of the speeds the
  // rows are written in (u).
  if (result && !variables.WriteInDeclaredSpeeds(*result)) return nullptr;
  if (result) FactorElementsIn(*result, variables.MakeAccelerationList(), false);
  return result;
}
