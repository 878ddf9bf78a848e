// Simplifier throughput: long sums of random monomials (sorting and merging terms), and a
// fully multiplied-out (a + b + c + d)^8 (65536 raw products collapsing to 165 terms).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"

namespace {

// The first ten names serve as angles and the last ten as speeds: RandomTrigonometricSum picks
// speeds from indices 10 to 19 and angles from 0 to 9, and SumOfFour takes indices 0 to 3.
const char* const kNames[] = {"q1", "q2", "q3", "q4", "q5", "q6", "q7", "q8", "q9", "q10",
                              "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9", "u10"};
std::vector<Symbol*> gVariables;  // made once, for every benchmark of the run

// Fills the vector on its first call, one variable per entry of kNames in the same order, and
// returns that same vector on every later call.
std::vector<Symbol*>& Variables() {
  if (gVariables.empty()) {
    for (const char* name : kNames) gVariables.push_back(NewSymbol(kKindVariable, name));
  }
  return gVariables;
}

// Links node after last and moves last onto it, so a run of Appends builds the flat infix token
// list in the order written.
void Append(ExprNode*& last, ExprNode* node) {
  last->next = node;
  last = node;
}

// c * v1 ^ e1 * v2 ^ e2 ... + ... with n terms.
ExprNode* RandomMonomialSum(int n, std::mt19937& random) {
  std::vector<Symbol*>& vars = Variables();
  // A zero-initialized dummy head on the stack: the tokens hang off head.next, which is returned,
  // so the dummy never escapes and n = 0 yields nullptr.
  ExprNode head{};
  ExprNode* last = &head;
  for (int t = 0; t < n; ++t) {
    if (t > 0) Append(last, NewOperatorNode(kNodePlus));
    // The coefficient lies in -9 .. 9, and zero becomes 1 so that no term vanishes before
    // simplification.
    const int coefficient = static_cast<int>(random() % 19) - 9;
    Append(last, NewNumberNode(coefficient == 0 ? 1 : coefficient));
    // Each term has one to four factors with exponents 1 to 3, and exponent 1 gets no power node;
    // for example 3 * q2 ^ 2 * u5.
    const int factors = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < factors; ++f) {
      Append(last, NewOperatorNode(kNodeTimes));
      Append(last, NewSymbolNode(vars[random() % vars.size()]));
      const int e = 1 + static_cast<int>(random() % 3);
      if (e > 1) {
        Append(last, NewOperatorNode(kNodePower));
        Append(last, NewNumberNode(e));
      }
    }
  }
  return head.next;
}

void Configure() {
  GetSettings().autoZee = kOff;          // no intermediate variables, no advice messages
  GetMessageState().quietMessages = 1;
}

// The generator persists across iterations, so each iteration simplifies a different sum, yet the
// whole sequence repeats from seed 12345.
void BM_SimplifyRandomMonomials(benchmark::State& state) {
  Configure();
  std::mt19937 random(12345);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // The scratch reset and the building of the sum stay outside the timed region; only
    // SimplifyExpression is measured.
    ResetCommandScratch();
    ExprNode* sum = RandomMonomialSum(n, random);
    state.ResumeTiming();
    ExprNode* result = SimplifyExpression(sum);
    benchmark::DoNotOptimize(result);
  }
  // The complexity fit covers the sizes 1000, 10000 and 100000, and the items count is terms per
  // second.
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SimplifyRandomMonomials)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Returns the token list q1 + q2 + q3 + q4.
ExprNode* SumOfFour() {
  std::vector<Symbol*>& vars = Variables();
  ExprNode head{};
  ExprNode* last = &head;
  for (int k = 0; k < 4; ++k) {
    if (k > 0) Append(last, NewOperatorNode(kNodePlus));
    Append(last, NewSymbolNode(vars[k]));
  }
  return head.next;
}

void BM_SimplifyExpandedPower(benchmark::State& state) {
  Configure();
  for (auto _ : state) {
    state.PauseTiming();
    ResetCommandScratch();
    ExprNode* product = SumOfFour();
    // One starting sum and seven multiplications make eight factors, each multiplication taking a
    // freshly built sum.
    for (int k = 1; k < 8; ++k) product = MultiplySumsExpanded(product, SumOfFour());
    state.ResumeTiming();
    ExprNode* result = SimplifyExpression(product);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_SimplifyExpandedPower)->Unit(benchmark::kMillisecond);

// The same power multiplied out and simplified step by step, as a user would get it.
void BM_ExpandAndSimplifyStepwise(benchmark::State& state) {
  Configure();
  for (auto _ : state) {
    ResetCommandScratch();
    ExprNode* product = SumOfFour();
    // Simplifying after every multiplication merges like terms before the next expansion: after
    // the second factor the 16 products fall to 10 terms. Unlike the benchmark above, building and
    // the scratch reset are timed here.
    for (int k = 1; k < 8; ++k) product = SimplifyExpression(MultiplySumsExpanded(product, SumOfFour()));
    benchmark::DoNotOptimize(product);
  }
}
BENCHMARK(BM_ExpandAndSimplifyStepwise)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// ( ... ( ( q1 + q2 ) * q3 + q4 ) * q5 + ... ): every level a group in a product.
ExprNode* NestedGroups(int depth) {
  // For depth 2 the tokens read ( ( q1 + q2 ) * q3 + q4 ) * q5. Indices wrap modulo 20, so at
  // depth 16 names repeat and speed names appear.
  std::vector<Symbol*>& vars = Variables();
  ExprNode head{};
  ExprNode* last = &head;
  // All the opening brackets come first, and each level's closing bracket is emitted in the loop
  // below.
  for (int k = 0; k < depth; ++k) Append(last, NewOperatorNode(kNodeOpen));
  Append(last, NewSymbolNode(vars[0]));
  for (int k = 0; k < depth; ++k) {
    Append(last, NewOperatorNode(kNodePlus));
    Append(last, NewSymbolNode(vars[(2 * k + 1) % vars.size()]));
    Append(last, NewOperatorNode(kNodeClose));
    Append(last, NewOperatorNode(kNodeTimes));
    Append(last, NewSymbolNode(vars[(2 * k + 2) % vars.size()]));
  }
  return head.next;
}

// The depths 4, 8 and 16 show how the cost grows with the nesting of groups inside products.
void BM_SimplifyNestedGroups(benchmark::State& state) {
  Configure();
  const int depth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ResetCommandScratch();
    ExprNode* list = NestedGroups(depth);
    state.ResumeTiming();
    benchmark::DoNotOptimize(SimplifyExpression(list));
  }
}
BENCHMARK(BM_SimplifyNestedGroups)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Terms like the ones of equations of motion: c * u_i * sin(q_j) ^ e * cos(q_k) * ...
ExprNode* RandomTrigonometricSum(int n, std::mt19937& random) {
  std::vector<Symbol*>& vars = Variables();
  ExprNode head{};
  ExprNode* last = &head;
  for (int t = 0; t < n; ++t) {
    if (t > 0) Append(last, NewOperatorNode(kNodePlus));
    const int coefficient = static_cast<int>(random() % 19) - 9;
    Append(last, NewNumberNode(coefficient == 0 ? 1 : coefficient));
    Append(last, NewOperatorNode(kNodeTimes));
    Append(last, NewSymbolNode(vars[10 + random() % 10]));  // a speed
    const int factors = 1 + static_cast<int>(random() % 3);
    for (int f = 0; f < factors; ++f) {
      Append(last, NewOperatorNode(kNodeTimes));
      // A sin or cos token is followed by its bracketed single-angle argument, which is squared
      // with probability one third.
      Append(last, NewOperatorNode(random() % 2 ? kFnSin : kFnCos));
      Append(last, NewOperatorNode(kNodeOpen));
      Append(last, NewSymbolNode(vars[random() % 10]));  // an angle
      Append(last, NewOperatorNode(kNodeClose));
      if (random() % 3 == 0) {
        Append(last, NewOperatorNode(kNodePower));
        Append(last, NewNumberNode(2));
      }
    }
  }
  return head.next;
}

void BM_SimplifyTrigonometricSum(benchmark::State& state) {
  Configure();
  // A fixed seed makes the sequence of sums reproducible from run to run.
  std::mt19937 random(777);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ResetCommandScratch();
    ExprNode* sum = RandomTrigonometricSum(n, random);
    state.ResumeTiming();
    benchmark::DoNotOptimize(SimplifyExpression(sum));
  }
  // The complexity fit runs over term counts from 100 to 3000.
  state.SetComplexityN(n);
}
BENCHMARK(BM_SimplifyTrigonometricSum)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

namespace {

// Sums of small groups, as the coefficients AutoZee collects: 0.5*L*z1*m + (z3*z4+z1*z2)*m + ...
// Each group is a sum of two products of intermediate-variable-like names written out of
// order, so every group is sorted by one sweep and confirmed by the next.
std::vector<Symbol*> gGroupNames;  // z1, z2, ... made as needed, for every benchmark of the run
// Created on the first call to SumOfSmallGroups and shared by every group as the common factor m.
Symbol* gMass = nullptr;

ExprNode* SumOfSmallGroups(int n, int offset) {
  std::vector<Symbol*>& names = gGroupNames;
  if (!gMass) gMass = NewSymbol(kKindConstant, "m");
  Symbol* mass = gMass;
  // Each group uses four names, so the list grows to 4 * (n + offset) and is reused by later calls
  // and runs.
  while (names.size() < static_cast<size_t>(4 * (n + offset))) {
    const std::string name = "z" + std::to_string(names.size() + 1);
    names.push_back(NewSymbol(kKindVariable, name.c_str()));
  }
  ExprNode head{};
  ExprNode* last = &head;
  for (int t = 0; t < n; ++t) {
    if (t > 0) Append(last, NewOperatorNode(kNodePlus));
    // Group t uses names base to base + 3 in reverse order; with offset 0 and t = 1 it reads ( z8
    // * z7 + z6 * z5 ) * m.
    const size_t base = static_cast<size_t>(4 * (t + offset));
    Append(last, NewOperatorNode(kNodeOpen));
    Append(last, NewSymbolNode(names[base + 3]));
    Append(last, NewOperatorNode(kNodeTimes));
    Append(last, NewSymbolNode(names[base + 2]));
    Append(last, NewOperatorNode(kNodePlus));
    Append(last, NewSymbolNode(names[base + 1]));
    Append(last, NewOperatorNode(kNodeTimes));
    Append(last, NewSymbolNode(names[base]));
    Append(last, NewOperatorNode(kNodeClose));
    Append(last, NewOperatorNode(kNodeTimes));
    Append(last, NewSymbolNode(mass));
  }
  return head.next;
}

// Measured in microseconds for 40 and 400 groups, with groups per second reported as items.
void BM_SimplifySumOfSmallGroups(benchmark::State& state) {
  Configure();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ResetCommandScratch();
    ExprNode* sum = SumOfSmallGroups(n, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(SimplifyExpression(sum));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SimplifySumOfSmallGroups)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
