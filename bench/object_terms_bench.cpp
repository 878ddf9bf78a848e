// The per-body terms of Kane's method for a planar chain of n bodies: each body turns by q_i
// relative to the one before it, and its origin sits at the end of the one before. Measured:
// the generalized effective forces of every body for every speed q_i'.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/systems/object_terms.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

void Statement(std::string text) { ExecuteStatement(text.data()); }

void Declare(const char* keyword, std::string list) { DeclareByKeyword(keyword, list.data()); }

// Declares the chain; the speeds list of q1' .. qn'.
Symbol* BuildChain(int n) {
  ResetMechanicsObjects();
  ResetSystemObjects();
  ResetRelationRegistry();
  ResetWorkspaceRoots();
  GetLoopState().inputMode = InputMode::kCommandFile;
  GetMessageState().quietMessages = 1;
  Declare("NewtonianFrame", "N");
  Declare("Constant", "L, m, J");
  std::string previous = "N";
  for (int i = 1; i <= n; ++i) {
    const std::string b = "B" + std::to_string(i);
    const std::string q = "q" + std::to_string(i);
    Declare("RigidBody", b);
    Declare("Variable", q + "''");
    Statement(b + ".RotateZ(" + previous + "," + q + ")");
    Statement(b + ".SetMass(m)");
    Statement(b + ".SetInertia(" + b + "cm,J,J,J)");
    const std::string from = previous == "N" ? "No" : previous + "o";
    const std::string along = previous == "N" ? "0>" : "L*" + previous + "x>";
    Statement(b + "o.Translate(" + from + "," + along + ")");
    Statement(b + "cm.Translate(" + b + "o,0.5*L*" + b + "x>)");
    previous = b;
  }
  Symbol* speeds = NewMatrix(static_cast<uint32_t>(n), 1);
  for (int i = 1; i <= n; ++i) {
    const std::string name = "q" + std::to_string(i) + "'";
    speeds->value.cells[i - 1] = NewSymbolNode(FindSymbol(name.c_str(), false, false));
  }
  return speeds;
}

void BM_GeneralizedEffectiveForcesOfAChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Symbol* speeds = BuildChain(n);
  FrameObject& newtonian = *GetMechanicsObjects().newtonianFrame;
  for (auto _ : state) {
    const NodeArenaMarkGuard mark;
    std::vector<ExprNode*> terms;
    for (int i = 1; i <= n; ++i) {
      const std::string b = "B" + std::to_string(i);
      GetGeneralizedEffectiveForceTerms(MakeObjectRef(FindBodyOrFrame(b.c_str())), newtonian, *speeds, terms);
      benchmark::DoNotOptimize(terms.data());
    }
  }
  GetMessageState().quietMessages = 0;
}
BENCHMARK(BM_GeneralizedEffectiveForcesOfAChain)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
