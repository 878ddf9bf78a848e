// Calculus throughput: the time derivative of a sum of products of sines and cosines of ten
// coordinates (every term through the product and chain rules), and AutoZee of the same
// sum with the speeds kept explicit.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// The ten coordinate symbols q1..q10 and the ten speed symbols u1..u10, matched by index.
struct Coordinates {
  std::vector<Symbol*> q;
  std::vector<Symbol*> u;  // generalized-speed-like rates, kept by hint 'D'
};

// Built on the first call only: it resets the workspace roots, then creates each qi, its rate qi'
// (created but not kept) and ui; later calls return the cached names.
Coordinates& Names() {
  static Coordinates names;
  if (names.q.empty()) {
    ResetWorkspaceRoots();
    for (int i = 1; i <= 10; ++i) {
      const std::string q = "q" + std::to_string(i);
      names.q.push_back(FindOrCreateSymbol(kKindVariable, q.c_str()));
      FindOrCreateSymbol(kKindVariableDt, (q + "'").c_str());
      names.u.push_back(FindOrCreateSymbol(kKindSpeedFromVariable, ("u" + std::to_string(i)).c_str()));
    }
  }
  return names;
}

// Links the node after last and moves last onto it, so a chain of calls builds one flat, singly
// linked token list.
void Append(ExprNode*& last, ExprNode* node) {
  last->next = node;
  last = node;
}

// Adds four tokens in order: the function code, an open, the argument symbol and a close.
void AppendFunction(ExprNode*& last, uint8_t code, Symbol* argument) {
  Append(last, AllocateExprNode(code));
  Append(last, NewOperatorNode(kNodeOpen));
  Append(last, NewSymbolNode(argument));
  Append(last, NewOperatorNode(kNodeClose));
}

// c * sin(qi) * cos(qj) [* uk] + ... with n terms.
ExprNode* TrigonometricSum(int n, std::mt19937& random, bool withSpeeds) {
  Coordinates& names = Names();
  // A dummy head on the stack lets the first Append work like any other; only head.next, the first
  // real node, is returned.
  ExprNode head{};
  ExprNode* last = &head;
  for (int t = 0; t < n; ++t) {
    // A plus goes only between terms, so n terms carry n-1 plus nodes.
    if (t > 0) Append(last, NewOperatorNode(kNodePlus));
    // random() % 9 gives 0..8, so the coefficient is 1..9.
    Append(last, NewNumberNode(1 + static_cast<int>(random() % 9)));
    Append(last, NewOperatorNode(kNodeTimes));
    AppendFunction(last, kFnSin, names.q[random() % 10]);
    Append(last, NewOperatorNode(kNodeTimes));
    AppendFunction(last, kFnCos, names.q[random() % 10]);
    if (withSpeeds) {
      Append(last, NewOperatorNode(kNodeTimes));
      Append(last, NewSymbolNode(names.u[random() % 10]));
    }
  }
  return head.next;
}

void Configure() {
  GetSettings().autoZee = kOff;
  GetMessageState().quietMessages = 1;
}

void BM_TimeDerivativeOfTrigonometricSum(benchmark::State& state) {
  Configure();
  // The fixed seed repeats the sequence from run to run, while each iteration draws a different
  // sum.
  std::mt19937 random(12345);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Resetting the scratch and building the sum stay outside the timed part.
    state.PauseTiming();
    ResetCommandScratch();
    ExprNode* sum = TrigonometricSum(n, random, false);
    state.ResumeTiming();
    ExprNode* d = Differentiate(sum, nullptr, nullptr, 0, false, false);
    benchmark::DoNotOptimize(d);
  }
  // n feeds the N log N fit, and each iteration counts its n terms as items.
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TimeDerivativeOfTrigonometricSum)
    ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

}  // namespace
