// Partial velocities, the per-speed accumulator and the folding of constrained speeds.
#include "mechanics/forces/generalized_forces.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/equations/auto_rhs.h"
#include "mechanics/equations/lagrange_variables.h"
#include "mechanics/kinematics/partial_velocity_reuse.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

char DerivativeZeeHint() { return GetSettings().autoZee == kOn ? 'I' : 0; }

// The speeds in the order independent, auxiliary, dependent. The list of the independent and
// auxiliary ones is rebuilt by every lookup: it is looked up once per use of the order.
class SpeedsInFoldingOrder {
 public:
  SpeedsInFoldingOrder()
      : nondep_(CountNonDependentSpeeds()),
        nonDependent_(GetIndependentAndAuxiliarySpeedsOrDerivatives(true)),
        dependent_(GetDependentSpeedsOrDerivatives(true)) {}
  // The speed in position k.
  Symbol* At(uint32_t k) const {
    if (k < nondep_) return GetMatrixCellSymbol(*nonDependent_, k);
    return GetMatrixCellSymbol(*dependent_, k - nondep_);
  }
  // The independent or auxiliary speed in position k.
  Symbol* NonDependentAt(uint32_t k) const { return GetMatrixCellSymbol(*nonDependent_, k); }

 private:
  uint32_t nondep_;
  Symbol* nonDependent_;
  Symbol* dependent_;
};

// array[i] += array[from + k] * coefficients(k, i) for i < limit, over the k rows.
void FoldRows(ExprNode** array, uint32_t limit, uint32_t from, uint32_t rows, ExprNode** coefficients) {
  if (!coefficients) return;
  for (uint32_t i = 0; i < limit; ++i) {
    for (uint32_t k = 0; k < rows; ++k) {
      ExprNode* partial = array[from + k];
      ExprNode* coefficient = coefficients[uint64_t{k} * limit + i];
      if (!partial || !coefficient || IsZeroSentinel(partial) || IsZeroSentinel(coefficient)) continue;
      ExprNode* product = ConcatenateExpressions(CopyExpression(coefficient, nullptr).first,
                                                 CopyExpression(partial, nullptr).first);
      array[i] = IsZeroSentinel(array[i]) ? product : AddExpressions(array[i], product, '+', false);
    }
  }
}

bool IsVectorList(const ExprNode* list) { return list && GetExpressionType(list) == kTypeVector; }

// Compacts the accumulator down to mark once the nodes above the mark are more than twice
// what the cells held after the last compaction (plus a block's worth of slack): the copying
// stays proportional to the work done instead of growing with every member.
void CompactSumsWhenGrown(uint64_t mark) {
  DynamicSystem& d = GetDynamicSystem();
  const uint64_t used = GetNodeArenaMark() - mark;
  if (used <= 2 * d.compactedSumNodes + 65536) return;
  // The cells are copies now: their ends are those of the copies.
  ExprNode** cells = GetGeneralizedForceArray();
  const uint32_t n = GetSpeedArraySize();
  std::vector<ExprNode*> lasts(n);
  if (CompactExpressionArray(cells, n, mark, lasts.data())) {
    d.sumEnds.resize(n);
    for (uint32_t i = 0; i < n; ++i) d.sumEnds[i] = {cells[i], lasts[i]};
  }
  d.compactedSumNodes = GetNodeArenaMark() - mark;
}

#ifdef KINETRA_CHECKED_SUM_ENDS
constexpr bool kCheckedSumEnds = true;
#else
constexpr bool kCheckedSumEnds = false;
#endif

// The last node of accumulator cell i as the last addition left it, when it still is (the
// cell starts at the same node and that node still ends the list); null when unknown.
// Checked builds walk the cell to make sure.
ExprNode* KnownSumEnd(const std::vector<SumEnd>& ends, uint32_t i, const ExprNode* cell) {
  if (i >= ends.size() || ends[i].first != cell || !ends[i].last || ends[i].last->next) return nullptr;
  if constexpr (kCheckedSumEnds) {
    if (FindLastNode(const_cast<ExprNode*>(cell)) != ends[i].last) {
      std::fprintf(stderr, "\nAccumulator check failed: cell %u does not end where it was left\n", i);
      std::fflush(stderr);
      std::abort();
    }
  }
  return ends[i].last;
}

// The dependent speeds and speed derivatives that have solved values, and those values.
struct DependentSpeedValues {
  Symbol* names = nullptr;   // column of one-node references
  Symbol* values = nullptr;  // parallel column of the values
  std::vector<const Symbol*> symbols;
};

DependentSpeedValues GatherDependentSpeedValues() {
  DependentSpeedValues d;
  std::vector<Symbol*> found;
  for (bool speeds : {false, true}) {
    const Symbol* list = GetDependentSpeedsOrDerivatives(speeds);
    if (!list || IsEmptyList(*list)) continue;
    for (uint64_t k = 0; k < CountMatrixCells(*list); ++k) {
      Symbol* s = GetMatrixCellSymbol(*list, k);
      if (s && GetSymbolValue(*s)) found.push_back(s);
    }
  }
  if (found.empty()) return d;
  const auto n = static_cast<uint32_t>(found.size());
  d.names = NewMatrix(n, 1);
  d.values = NewMatrix(n, 1);
  for (uint32_t k = 0; k < n; ++k) {
    d.names->value.cells[k] = NewSymbolNode(found[k]);
    d.values->value.cells[k] = CopyExpression(GetSymbolValue(*found[k]), nullptr).first;
    d.symbols.push_back(found[k]);
  }
  return d;
}

bool RefersToAny(const ExprNode* list, const std::vector<const Symbol*>& symbols) {
  for (const ExprNode* n = list; n; n = n->next) {
    if (n->kind < kNodeSymbolFirst || n->kind >= kNodeMatrix) continue;
    for (const Symbol* s : symbols) {
      if (n->GetSymbol() == s) return true;
    }
  }
  return false;
}

// The cell with every dependent speed and speed derivative replaced by its solved value
// (the derivative's value may hold dependent speeds, hence the passes). Null on failure.
ExprNode* WithDependentSpeedsSolved(ExprNode* cell, const DependentSpeedValues& d) {
  for (size_t pass = 0; pass <= d.symbols.size() && RefersToAny(cell, d.symbols); ++pass) {
    cell = SubstituteSymbolValues(cell, SubstitutionMode::kListed, d.names, d.values);
    if (!cell) return nullptr;
  }
  return cell;
}

#ifdef KINETRA_CHECKED_PARTIALS
constexpr bool kCheckedPartials = true;
#else
constexpr bool kCheckedPartials = false;
#endif

// The zero vector alone is its own collected and zeed form: collecting drops its one term
// and gives the zero vector back, and zeeing a term without measure number copies it.
bool IsLoneZeroVector(const ExprNode* entry) {
  return entry && !entry->next && entry->kind == kKindUnitVector && entry->GetSymbol() == GetZeroVectorPointer();
}

// The collected, zeed partial velocity; null after a message.
ExprNode* CollectAndZeePartial(ExprNode* entry) {
  if (IsVectorList(entry)) entry = CollectVectorByUnitVectors(entry, nullptr);
  return entry ? ApplyAutoZee(entry, 0) : nullptr;
}

// Checked builds collect and zee a lone zero vector all the same, and stop the program
// unless that gives the zero vector alone.
void CheckLoneZeroVectorSettled(const ExprNode* entry) {
  const uint64_t mark = GetNodeArenaMark();
  const ExprNode* settled = CollectAndZeePartial(CopyExpression(entry, nullptr).first);
  if (!IsLoneZeroVector(settled)) {
    std::fprintf(stderr, "\nPartial velocity check failed: the zero vector did not come back as it was\n");
    std::fflush(stderr);
    std::abort();
  }
  SetNodeArenaMark(mark);
}

// The partial velocities formed anew; see GetPartialsWithRespectToSpeeds.
ExprNode** FormPartialsWithRespectToSpeeds(const ExprNode* expression, uint32_t count) {
  const uint64_t mark = GetNodeArenaMark();
  const uint32_t all = CountAllSpeeds();
  ExprNode** array = GetPartialVelocityArray();
  const SpeedsInFoldingOrder speeds;
  for (uint32_t k = 0; k < all; ++k) {
    Symbol* speed = speeds.At(k);
    ExprNode* d = speed ? Differentiate(expression, speed, nullptr, DerivativeZeeHint(), true, true) : nullptr;
    if (!d) {
      const std::string name = speed ? GetSymbolName(*speed) : std::string("?");
      PrintMessage("424", {name.c_str()});
      return nullptr;
    }
    array[k] = d;
  }
  EliminateConstrainedSpeedPartials(array, count);
  for (uint32_t k = 0; k < count; ++k) {
    ExprNode* entry = array[k];
    if (IsLoneZeroVector(entry)) {
      // Most partial velocities of a long chain are with respect to speeds it does not hold.
      if constexpr (kCheckedPartials) CheckLoneZeroVectorSettled(entry);
    } else if (entry && !IsZeroSentinel(entry)) {
      entry = CollectAndZeePartial(entry);
    }
    if (!entry) {
      Symbol* speed = speeds.NonDependentAt(k);
      const std::string name = speed ? GetSymbolName(*speed) : std::string("?");
      PrintMessage("425", {name.c_str()});
      return nullptr;
    }
    array[k] = entry;
  }
  CompactExpressionArray(array, count, mark);
  return array;
}

}  // namespace

ExprNode** GetPartialsWithRespectToSpeeds(const ExprNode* expression, uint32_t count) {
  if (ReportMissingGeneralizedVariables(true)) return nullptr;
  PartialVelocityReuse* reuse = PartialVelocityReuse::Active();
  if (!reuse) return FormPartialsWithRespectToSpeeds(expression, count);
  ExprNode** array = GetPartialVelocityArray();
  if (kCheckedPartials && reuse->Knows(expression, count)) {
    // Formed again whenever they are remembered: they must come out the same.
    const uint64_t mark = GetNodeArenaMark();
    ExprNode** formed = FormPartialsWithRespectToSpeeds(expression, count);
    if (!formed || !reuse->SameAsRemembered(expression, count, formed)) {
      std::fprintf(stderr, "\nPartial velocity check failed: the remembered partials differ from new ones\n");
      std::fflush(stderr);
      std::abort();
    }
    SetNodeArenaMark(mark);
  }
  if (reuse->Restore(expression, count, array)) return array;
  ExprNode** formed = FormPartialsWithRespectToSpeeds(expression, count);
  if (formed) reuse->Remember(expression, count, formed);
  return formed;
}

void EliminateConstrainedSpeedPartials(ExprNode** array, uint32_t count) {
  const DynamicSystem& d = GetDynamicSystem();
  const uint32_t all = CountAllSpeeds();
  const uint32_t nondep = CountNonDependentSpeeds();
  const uint32_t independent = CountIndependentSpeeds(true);
  if (count < all) FoldRows(array, nondep, nondep, CountDependentSpeeds(), d.dependentCoefficients);
  if (count < nondep) FoldRows(array, independent, independent, CountAuxiliarySpeeds(), d.auxiliaryCoefficients);
}

ExprNode** ClearGeneralizedForceSums() {
  ExprNode** cells = GetGeneralizedForceArray();
  const uint32_t n = GetSpeedArraySize();
  for (uint32_t i = 0; i < n; ++i) cells[i] = GetZeroNode();
  GetDynamicSystem().compactedSumNodes = 0;
  GetDynamicSystem().sumEnds.clear();
  return cells;
}

void AddToGeneralizedForceArray(ExprNode** cells, uint32_t count) {
  ExprNode** sums = GetGeneralizedForceArray();
  // Every member adds to every cell: walking each cell to its end every time would cost the
  // size of all the sums once per member.
  std::vector<SumEnd>& ends = GetDynamicSystem().sumEnds;
  if (ends.size() < count) ends.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (!cells[i] || IsZeroSentinel(cells[i])) continue;
    if (IsZeroSentinel(sums[i])) {
      sums[i] = cells[i];
      ends[i] = {cells[i], FindLastNode(cells[i])};
      continue;
    }
    const ExprRange sum = AddToSum({sums[i], KnownSumEnd(ends, i, sums[i])}, cells[i]);
    sums[i] = sum.first;
    ends[i] = {sum.first, sum.last};
  }
}

bool AccumulateGeneralizedForce(const ExprNode* velocity, const ExprNode* force, const ExprNode* extra,
                                uint64_t mark, uint32_t count) {
  ExprNode** partials = GetPartialsWithRespectToSpeeds(velocity, count);
  if (!partials) return false;
  // The force is the same in every product: its terms are read once.
  SplitVectorOperand splitForce(force);
  for (uint32_t i = 0; i < count; ++i) {
    ExprNode* partial = partials[i];
    if (!partial || IsZeroSentinel(partial) || IsZeroVectorExpression(partial)) {
      partials[i] = GetZeroNode();
      continue;
    }
    ExprNode* dot = DotOrCrossWithSplitOperand(splitForce, partial, VectorProductCode::kDot);
    if (!dot) return false;
    if (IsZeroExpression(dot)) {
      partials[i] = GetZeroNode();
      continue;
    }
    if (extra) dot = ConcatenateExpressions(CopyExpression(extra, nullptr).first, dot);
    partials[i] = dot;
  }
  AddToGeneralizedForceArray(partials, count);
  CompactSumsWhenGrown(mark);
  return true;
}

ExprNode* FactorLinearInSpeedDerivatives(ExprNode* expression) {
  expression = ApplyAutoZee(expression, 'I');
  if (!expression) return nullptr;
  Symbol* derivatives = GetIndependentSpeedsOrDerivatives(false);
  expression = ApplyAutoRhs(expression, 3, 'I');
  if (!expression || IsEmptyList(*derivatives)) return expression ? EvaluateAndSimplify(expression) : nullptr;
  ExprNode* factored;
  {
    const QuietMessagesScope quiet;
    factored = FactorLinearInSymbols(CopyExpression(expression, nullptr).first, derivatives, false);
  }
  return factored ? factored : EvaluateAndSimplify(expression);
}

ExprNode* ZeeKeepingSpeedDerivatives(ExprNode* expression) {
  expression = ApplyAutoZee(expression, 'I');
  if (!expression) return nullptr;
  Symbol* derivatives = GetIndependentSpeedsOrDerivatives(false);
  if (IsEmptyList(*derivatives)) return expression;
  expression = ApplyAutoRhs(expression, 3, 'I');
  return expression ? ApplyAutoZee(expression, 'I', derivatives) : nullptr;
}

bool FinishGeneralizedForceSums(bool negate, uint64_t mark) {
  const uint32_t all = CountAllSpeeds();
  const uint32_t nondep = CountNonDependentSpeeds();
  ExprNode** cells = GetGeneralizedForceArray();
  const uint32_t size = GetSpeedArraySize();
  // Each cell's work leaves scratch above the cells; compacting as it grows keeps the arena
  // near one cell's worth of scratch instead of all of them. The first time, every sum goes
  // below a mark of its own; from then on only the cells already zeed are compacted, not
  // the sums still to be done (copying those each time would cost their size again and again).
  DynamicSystem& d = GetDynamicSystem();
  d.compactedSumNodes = 0;
  d.sumEnds.clear();  // the cells are zeed in place and compacted from here on
  uint64_t pending = 0;  // once set: the sums still to be done lie below it
  uint64_t compacted = 0;
  for (uint32_t i = 0; i < all; ++i) {
    cells[i] = ApplyAutoZee(cells[i], 'I');
    if (!cells[i]) return false;
    if (GetNodeArenaMark() - (pending ? pending : mark) <= 2 * compacted + 65536) continue;
    if (!pending) {
      CompactExpressionArray(cells, size, mark);
      pending = GetNodeArenaMark();
    } else {
      CompactExpressionArray(cells, i + 1, pending);
    }
    compacted = GetNodeArenaMark() - pending;
  }
  if (pending) {
    CompactExpressionArray(cells, size, mark);
    d.compactedSumNodes = GetNodeArenaMark() - mark;
  }
  EliminateConstrainedSpeedPartials(cells, nondep);
  for (uint32_t i = 0; i < nondep; ++i) {
    ExprNode* cell = IsZeroSentinel(cells[i]) ? cells[i] : FactorLinearInSpeedDerivatives(cells[i]);
    if (!cell) return false;
    if (negate && !IsZeroSentinel(cell)) cell = MultiplyInfixExpressionByNumber(cell, -1.0);
    cells[i] = cell;
    CompactSumsWhenGrown(mark);
  }
  CompactExpressionArray(cells, size, mark);
  return true;
}

Symbol* MakeGeneralizedForceColumn(bool kaneForm, char zeeClass) {
  const uint32_t n = kaneForm ? CountNonDependentSpeeds() : CountCoordinates();
  ExprNode** cells = GetGeneralizedForceArray();
  Symbol* column = NewMatrix(n, 1);
  for (uint32_t i = 0; i < n; ++i) column->value.cells[i] = cells[i];
  // After Constrain, Kane's quantities are written in the independent speeds alone: a
  // dependent speed or its derivative left in them (accelerations hold v' whatever SetAutoRhs
  // says) would leave a model that cannot be integrated.
  if (kaneForm && CountDependentSpeeds() > 0) {
    const DependentSpeedValues dependent = GatherDependentSpeedValues();
    for (uint32_t i = 0; i < n && dependent.names; ++i) {
      ExprNode* cell = column->value.cells[i];
      if (!cell || IsZeroSentinel(cell)) continue;
      cell = WithDependentSpeedsSolved(cell, dependent);
      if (!cell) return nullptr;
      column->value.cells[i] = cell;
    }
  }
  if (!ApplyAutoZeeOrSimplifyToMatrix(*column, zeeClass)) return nullptr;
  return column;
}

bool ApplyForceToSystemOperation(const ExprNode* velocity, const ExprNode* force, uint64_t mark,
                                 const char* forceName, int op) {
  // The sums of the operation lie between mark and here: a force that adds nothing frees
  // only its own scratch.
  const uint64_t entry = GetNodeArenaMark();
  if (!velocity || IsZeroSentinel(velocity) || IsZeroVectorExpression(velocity)) {
    SetNodeArenaMark(entry);
    return true;
  }
  ExprNode* value = ApplyAutoRhs(CopyExpression(force, nullptr).first, 5, 0);
  if (!value) return PrintMessage("423", {forceName}), false;
  if (IsZeroSentinel(value) || IsZeroVectorExpression(value)) {
    SetNodeArenaMark(entry);
    return true;
  }
  if (op == 18) {
    // Partial velocities with respect to the coordinate rates q' (or the speeds declared
    // equal to them), each dotted with the force; a velocity in other speeds is first
    // written in the rates, which are independent of the coordinates.
    const LagrangeVariablesScope scope;
    const LagrangeVariables& variables = scope.Get();
    std::string missing;
    const ExprNode* inRates = variables.InRates(velocity, &missing);
    if (!inRates) return PrintMessage("945", {forceName, missing.c_str()}), false;
    const IndependentRatesScope independent(variables.IndependentRates());
    const uint64_t n = variables.Variables().size();
    ExprNode** dots = GetPartialVelocityArray();
    for (uint64_t i = 0; i < n; ++i) {
      Symbol* rate = variables.Variables()[i];
      ExprNode* partial = Differentiate(inRates, rate, nullptr, DerivativeZeeHint(), true, true);
      if (partial && !IsZeroSentinel(partial) && IsVectorList(partial)) {
        partial = CollectVectorByUnitVectors(partial, nullptr);
      }
      if (!partial) return PrintMessage("176", {"GetPartialVelocity", forceName}), false;
      ExprNode* dot = IsZeroSentinel(partial) || IsZeroVectorExpression(partial) ? GetZeroNode()
                                                                                   : DotVectors(value, partial);
      if (!dot) return PrintMessage("176", {"GetGeneralizedForce", forceName}), false;
      dots[i] = IsZeroExpression(dot) ? GetZeroNode() : dot;
    }
    AddToGeneralizedForceArray(dots, static_cast<uint32_t>(n));
    CompactSumsWhenGrown(mark);
    return true;
  }
  if (op == 19) {
    if (GetHighestScalarKind(velocity) < kKindVariable) {
      SetNodeArenaMark(entry);
      return true;
    }
    if (!AccumulateGeneralizedForce(velocity, value, nullptr, mark, CountNonDependentSpeeds())) {
      return PrintMessage("176", {"GetGeneralizedForce", forceName}), false;
    }
    return true;
  }
  ExprNode* power = DotVectors(velocity, value);
  if (power) power = EvaluateAndSimplify(power);
  if (!power) return false;
  AddToSystemRunningSum(power, mark);
  return true;
}
