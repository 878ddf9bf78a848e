// Writing long expressions must stay linear in their length: a sum of n terms c*x^2*sin(y),
// written on the display with wrapping.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/symbol.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

// Number nodes keep their double and all others the referent pointer; next is cleared so that the
// append in LongSum can link the node at the tail.
ExprNode* Node(uint8_t kind, void* referent = nullptr, double number = 0) {
  auto* node = AppendElement<ExprNode>(GetMemoryPools().exprNodeArena);
  node->next = nullptr;
  if (kind == kNodeNumber) {
    node->value.number = number;
  } else {
    node->value.referent = referent;
  }
  node->kind = kind;
  return node;
}

// Builds one flat token list in which every term is c*x^2*sin(y), odd terms get a leading -1*, and
// terms are joined by plus nodes; for example, terms = 2 gives 10 + 1 + 2 + 10 = 23 nodes.
ExprNode* LongSum(int64_t terms) {
  Symbol* c = NewSymbol(kKindConstant, SaveString("c"));
  Symbol* x = NewSymbol(kKindVariable, SaveString("x"));
  Symbol* y = NewSymbol(kKindVariable, SaveString("y"));
  ExprNode* first = nullptr;
  ExprNode* last = nullptr;
  auto append = [&](ExprNode* node) {
    if (last) {
      last->next = node;
    } else {
      first = node;
    }
    last = node;
  };
  for (int64_t i = 0; i < terms; ++i) {
    if (i > 0) append(Node(kNodePlus));
    if (i % 2) {
      append(Node(kNodeNumber, nullptr, -1));
      append(Node(kNodeTimes));
    }
    append(Node(c->kind, c));
    append(Node(kNodeTimes));
    append(Node(x->kind, x));
    append(Node(kNodePower));
    append(Node(kNodeNumber, nullptr, 2));
    append(Node(kNodeTimes));
    append(Node(kFnSin));
    append(Node(kNodeOpen));
    append(Node(y->kind, y));
    append(Node(kNodeClose));
  }
  return first;
}

void BM_WriteLongSum(benchmark::State& state) {
  DestroyMemoryPools();
  ExprNode* sum = LongSum(state.range(0));
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  // Output is discarded, so the timing covers the writer and its wrapping rather than terminal
  // output.
  std::FILE* sink = std::fopen("/dev/null", "w");
  screen.outputStream = sink;
  for (auto _ : state) {
    // Resetting the column makes every iteration wrap from the same start instead of continuing
    // where the previous write ended.
    screen.Column() = 0;
    screen.WriteExpression(sum, sink);
  }
  screen.outputStream = nullptr;
  std::fclose(sink);
  // The term count is the n that the oN fit checks for linear growth.
  state.SetComplexityN(state.range(0));
}
// The multiplier 8 gives the sizes 64, 512, 4096 and 32768.
BENCHMARK(BM_WriteLongSum)->RangeMultiplier(8)->Range(64, 32768)->Complexity(benchmark::oN);

}  // namespace
