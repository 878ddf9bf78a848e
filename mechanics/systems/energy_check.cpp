// Kane's energy check: K2 + WCheck with WCheck' = R - P.
#include "mechanics/systems/energy_check.h"

#include <vector>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/declarations/numbered_names.h"
#include "interpreter/input/input_values.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/equations/auto_rhs.h"
#include "mechanics/forces/generalized_forces.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The name both declared by DeclareCheckVariable and looked up again by FindSymbol in
// MakeKaneEnergyCheck, so both sites read this one constant.
constexpr char kCheckName[] = "WCheck";
// Checked only for the NiCheck spelling of the method; as its argument it is reported with its
// replacement and the call yields null.
constexpr char kOlderSigmaWord[] = "SIGMA";

// Null, the zero sentinel and any expression recognised as zero are all treated as absent, so none
// of them is ever added into a sum.
bool IsNothing(const ExprNode* e) { return !e || IsZeroSentinel(e) || IsZeroExpression(e); }

ExprNode* Copy(const ExprNode* e) { return CopyExpression(e, nullptr).first; }

// Consumes `term`. While `sum` is still the zero sentinel, the term itself becomes the sum, so no
// `0 + term` node is formed.
ExprNode* Plus(ExprNode* sum, ExprNode* term) {
  if (IsNothing(term)) return sum;
  return IsZeroSentinel(sum) ? term : AddExpressions(sum, term, '+', false);
}

// P: the generalized active forces (independent, then auxiliary) with the auxiliary entries
// folded into the independent ones, each times its independent speed, summed.
ExprNode* PowerOfActiveForces(const Symbol& forces) {
  const uint32_t all = CountAllSpeeds();
  const uint32_t nondep = CountNonDependentSpeeds();
  const uint32_t independent = CountIndependentSpeeds(true);
  // Fewer cells than non-dependent speeds means the statics do not cover every independent and
  // auxiliary speed; the null makes the caller print message 441.
  if (CountMatrixCells(forces) < nondep) return nullptr;
  // The folding reads an array ordered independent, auxiliary, dependent; the statics hold no
  // dependent entries (they were folded force by force), so those stay zero.
  std::vector<ExprNode*> array(all > 0 ? all : 1, GetZeroNode());
  for (uint32_t i = 0; i < nondep; ++i) {
    const ExprNode* f = forces.value.cells[i];
    // Absent entries are normalised to the zero node before folding. Entries from `nondep` up to
    // `all` keep their initial zero.
    array[i] = IsNothing(f) ? GetZeroNode() : Copy(f);
  }
  EliminateConstrainedSpeedPartials(array.data(), independent);
  const Symbol* speeds = GetIndependentSpeedsOrDerivatives(true);
  ExprNode* sum = GetZeroNode();
  // Only the first `independent` folded entries are read. Example: folded F1 = a+b, F2 = 0, speeds
  // u1, u2 give P = (a+b)*u1; F2 is skipped.
  for (uint32_t i = 0; i < independent; ++i) {
    if (IsNothing(array[i])) continue;
    // ParenthesizeIfCompound keeps a compound force such as a+b multiplied as a whole, (a+b)*u1,
    // not a+b*u1.
    ExprNode* product = MultiplyExpressions(ParenthesizeIfCompound(array[i], true).first, Copy(speeds->value.cells[i]));
    sum = Plus(sum, product);
  }
  return ApplyAutoRhs(sum, 5, 'D', true);
}

// WCheck and WCheck' (the derivative Symbol), declared; null after message 444.
Symbol* DeclareCheckVariable(const char* methodName) {
  Symbol* list = DeclareNumberedNameList(methodName, kCheckName, '\'', kDeclareVariable, 1, true);
  Symbol* derivative = list ? GetMatrixCellSymbol(*list, 0) : nullptr;
  // The comma expression prints 444 and then returns null; a failed declaration and a missing cell
  // 0 give the same message.
  if (!derivative) return PrintMessage("444", {methodName}), nullptr;
  return derivative;
}

}  // namespace

ExprNode* GetSystemEnergyCheckTerm(SystemObject& system, const char* method) {
  FrameObject* n = GetNewtonianFrame();
  if (!n) return nullptr;
  const NewtonianFrameScope scope(n);
  if (!ForEachSystemMember(system, method, kOpEnergyCheck, nullptr, nullptr)) return nullptr;
  return SystemRunningSum();
}

ExprNode* MakeKaneEnergyCheck(const char* methodName, const ExprNode* extra) {
  // Each piece built below is compacted against this entry mark, so the result's nodes stay
  // together from this point on.
  const uint64_t entry = GetNodeArenaMark();
  ExprNode* power = GetZeroNode();
  // With `extra` given, `power` stays the zero node, so the rate below is R alone.
  if (!extra) {
    Symbol* forces = EvaluateMatrixText("System.GetStaticsKane()");
    ExprNode* p = forces ? PowerOfActiveForces(*forces) : nullptr;
    // Either the statics text failing to evaluate or PowerOfActiveForces returning null ends here
    // with message 441.
    if (!p) return PrintMessage("441", {methodName}), nullptr;
    power = CompactExpression(p, entry);
  }
  ExprNode* r = EvaluateExpressionCopy("System.GetEnergyCheckSigmaR()", true, nullptr, kTypeScalar, ReportMode::kFull);
  if (r) r = ApplyAutoRhs(r, 6, 'D', true);
  // Both a failed evaluation of the SigmaR text and a failed ApplyAutoRhs reach message 443.
  if (!r) return PrintMessage("443", {methodName}), nullptr;
  // d = R - P, or R alone when P is nothing. Example: R = 0 and P = F1*u1 give d = -F1*u1.
  ExprNode* d = IsNothing(power) ? r : AddExpressions(r, power, '-', false);
  d = EvaluateAndSimplify(d);
  if (!d) return nullptr;
  Symbol* check = nullptr;
  // When R - P simplifies to zero, WCheck is neither declared nor added, and the result is K2 (+
  // extra).
  if (!IsNothing(d)) {
    Symbol* derivative = DeclareCheckVariable(methodName);
    if (!derivative) return nullptr;
    check = FindSymbol(kCheckName, false, false);
    if (!check || !AssignSymbolValue(*derivative, d, derivative->name)) return PrintMessage("444", {methodName}), nullptr;
    // WCheck starts at 0, so at the initial instant the check equals K2 plus extra.
    AssignInputNumber(*check, 0.0, nullptr, InputAssignMode::kSilent);
  }
  // The arena mark goes back to its entry value only after d has been assigned to WCheck', and
  // before K2 is built.
  SetNodeArenaMark(entry);
  ExprNode* k = EvaluateExpressionCopy("AUTOZ(System.GetKineticEnergy2())", true, nullptr, kTypeScalar,
                                       ReportMode::kFull);
  if (!k) return PrintMessage("445", {methodName}), nullptr;
  ExprNode* result = k;
  // The name WCheck is added as a symbol node, so the result refers to the integrated variable,
  // not to its derivative's expression.
  if (check) result = AddExpressions(result, NewSymbolNode(check), '+', false);
  if (extra) result = AddExpressions(result, ParenthesizeIfCompound(Copy(extra), true).first, '+', false);
  result = EvaluateAndSimplify(result);
  return result ? CompactExpression(result, entry) : nullptr;
}

ExprNode* EvaluateEnergyCheckMethod(SystemObject* system, const char* method, char** arguments, unsigned count) {
  // More than one argument gives 187; a System other than the default one gives 771, and nothing
  // is evaluated.
  if (count > 1) return PrintMessage("187", {method}), nullptr;
  if (!system || !IsDefaultSystem(system)) return PrintMessage("771", {method}), nullptr;
  if (count == 0) return MakeKaneEnergyCheck(method, nullptr);
  const char* argument = arguments[0];
  if (MatchNameIgnoringGetSet(method, "NiCheck") && CompareNames(argument, kOlderSigmaWord) == 0) {
    ReportReplacedKeyword(argument, kGetEnergyCheckSigmaR);
    return nullptr;
  }
  // Taken before `extra` is evaluated, so the argument's nodes and the check built from it are
  // compacted together.
  const uint64_t entry = GetNodeArenaMark();
  ExprNode* extra = EvaluateExpressionCopy(argument, true, nullptr, kTypeScalar, ReportMode::kFull);
  if (!extra) return PrintMessage("180", {argument, method}), nullptr;
  ExprNode* result = MakeKaneEnergyCheck(method, extra);
  return result ? CompactExpression(result, entry) : nullptr;
}
