/*
 * Counts the values a Code-command loop takes and, before a program is written, checks that each
 * loop whose bounds can be worked out in advance takes at least one. CheckLoopValuesBeforeWriting
 * evaluates each loop's start, stop and step with unset constants bound to 0. It passes the three
 * numbers to CountLoopValues. On a count below 1 it reports message 981 through
 * ReportLoopWithoutValues and stops.
 */
#include "codegen/programs/loop_values.h"

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/input/input_values.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/writer/syntax_writer.h"

double CountLoopValues(double start, double stop, double step) {
  if (step == 0.0) return 0.0;
  // The 1e-9 is measured in steps, so rounding just under a whole count still reaches the stop: 0
  // to 0.3 by 0.1 divides to 2.9999999999999996, floors to 3 with the allowance, and gives 4
  // values.
  const double count = std::floor((stop - start) / step + 1e-9) + 1.0;
  // A step pointing away from the stop gives at most 0 here (0 to 1 by -1: floor(-1 + 1e-9) + 1 =
  // 0), and a NaN or infinite result fails isfinite; both return 0.
  return count >= 1.0 && std::isfinite(count) ? count : 0.0;
}

void ReportLoopWithoutValues(const LoopRange& range, double start, double stop, double step) {
  SyntaxWriter& display = GetDisplaySyntaxWriter();
  PrintMessage("981", {range.variable->name, display.FormatNumber(start).c_str(), display.FormatNumber(stop).c_str(),
                       display.FormatNumber(step).c_str()});
}

namespace {

// True when s is the variable of any loop in the list passed in, whether that loop is outer or
// inner.
bool IsLoopVariable(const Symbol* s, const LoopRange* loops) {
  for (const LoopRange* r = loops; r; r = r->next) {
    if (r->variable == s) return true;
  }
  return false;
}

}  // namespace

bool CheckLoopValuesBeforeWriting(const LoopRange* loops) {
  for (const LoopRange* r = loops; r; r = r->next) {
    // The constants of the bounds that have no Input value: the program reads 0 for them.
    std::vector<Symbol*> unset;
    bool known = true;
    for (const ExprNode* bound : {r->start, r->stop, r->step}) {
      // Walks the bound and the nodes chained after it through next, stopping at the first node
      // that makes the bounds unknown.
      for (const ExprNode* p = bound; p && known; p = p->next) {
        // Numbers, the shared zero node and objects need no value; only other symbol nodes are
        // examined.
        if (!IsSymbolNodeKind(p->kind) || p == GetZeroNode() || IsObjectNodeKind(p->kind)) continue;
        Symbol* s = p->GetSymbol();
        if (!s || IsLoopVariable(s, loops)) {
          known = false;  // known only inside the loop around it, when the program runs
        } else if (!GetInputValueTextOfQuantity(s, nullptr)) {
          unset.push_back(s);
        }
      }
    }
    if (!known) continue;
    Symbol* list = NewMatrix(static_cast<uint32_t>(unset.size()), 1);
    for (size_t i = 0; i < unset.size(); ++i) list->value.cells[i] = NewSymbolNode(unset[i]);
    // One more zero than there are unset constants, so the array is never empty, even when unset
    // is.
    const std::vector<double> zeros(unset.size() + 1, 0.0);
    NumericRunScope run;
    // With nothing unset, no list is bound and the bounds are evaluated as they stand.
    const NumericBindings bindings(unset.empty() ? nullptr : list, zeros.data(), nullptr, 0.0);
    double values[3];
    const ExprNode* bounds[3] = {r->start, r->stop, r->step};
    for (int i = 0; i < 3 && known; ++i) {
      values[i] = EvaluateWithBindings(bounds[i], bindings, false);
      // kNotANumberMarker means a bound could not be evaluated; that loop is then not checked.
      known = values[i] != kNotANumberMarker;
    }
    if (!known) continue;
    // The first loop with no values ends the check: its message is printed and later loops are not
    // examined.
    if (CountLoopValues(values[0], values[1], values[2]) < 1.0) {
      ReportLoopWithoutValues(*r, values[0], values[1], values[2]);
      return false;
    }
  }
  return true;
}
