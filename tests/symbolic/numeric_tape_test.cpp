// The numeric tape against numeric evaluation of the same expressions: every number the tape
// gives must be the tree's to the bit, and where the tree's fold does anything else the tape
// must step aside (or not compile) rather than give a number of its own.
#include "symbolic/numeric/numeric_tape.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/platform/environment.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "numeric_fixture.h"
#include "support/expr_builder.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/numeric/numeric_evaluation.h"

namespace {

std::string NumberToken(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Random lists on the path the tape covers, and now and then off it.
class ExpressionMaker {
 public:
  explicit ExpressionMaker(uint32_t seed) : random_(seed) {}

  std::string Sum(int depth) {
    std::string s = Term(depth);
    for (int n = Pick(3); n > 0; --n) s += " + " + Term(depth);
    return s;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  std::string Term(int depth) {
    std::string s = Factor(depth);
    for (int n = Pick(3); n > 0; --n) s += " * " + Factor(depth);
    return s;
  }
  std::string Factor(int depth) {
    std::string s = Base(depth);
    if (Pick(3) == 0) s += " ^ " + Exponent(depth);
    return s;
  }
  std::string Exponent(int depth) {
    static const double kExponents[] = {2, -1, 0.5, 3, -2, 0, 1, 1.5, 17, -17, -0.5, 1e-300};
    switch (Pick(10)) {
      case 0: return Atom();
      case 1: return depth > 0 ? "( " + Sum(depth - 1) + " )" : Atom();
      case 2: return NumberToken(kExponents[Pick(12)]);
      default: return NumberToken(kExponents[Pick(4)]);
    }
  }
  std::string Base(int depth) {
    static const char* const kFunctions[] = {"sin", "cos", "tan", "exp", "log", "abs", "sqrt", "asin",
                                             "atan", "cosh", "floor", "round", "sign", "tanh"};
    if (depth <= 0) return Atom();
    switch (Pick(5)) {
      case 0: return "( " + Sum(depth - 1) + " )";
      case 1: {
        const char* f = kFunctions[Pick(14)];
        if (std::string(f) == "sqrt") return "( ( " + Sum(depth - 1) + " ) ^ 0.5 )";
        return std::string(f) + " ( " + Sum(depth - 1) + " )";
      }
      default: return Atom();
    }
  }
  std::string Atom() {
    static const char* const kNames[] = {"x", "y", "z", "t", "k", "c", "f", "x", "y"};
    static const double kNumbers[] = {0, -0.0, 1, -1, 2, 0.5, -3, 0.1, 0.2, -0.3, 1.0 / 3, 0.5235987755982988,
                                      7.25, 3.141592653589793, 1e200, -1e-200};
    if (Pick(5) < 3) return kNames[Pick(9)];
    return NumberToken(kNumbers[Pick(Pick(4) == 0 ? 16 : 12)]);
  }

  std::mt19937 random_;
};

class NumericTapeTest : public NumericTest {
 protected:
  void SetUp() override {
    NumericTest::SetUp();
    ASSERT_EQ(Line("Variables x, y, z"), 1);
    ASSERT_EQ(Line("Constants k, c"), 1);
    ASSERT_EQ(Line("Input c = 2.5"), 1);
    ASSERT_EQ(Line("f = x*k + 1"), 1);  // a definition, found through numeric evaluation
    for (const char* name : {"x", "y", "z", "k", "c", "f"}) symbols.Add(name, Find(name));
    symbols.Add("t", GetIndependentVariableSymbol());
  }

  // Fixed for the run, as the run sets its constants.
  void FixConstants() {
    Symbol* k = Find("k");
    k->numericValue = 0.75;
    k->numericState = 1;
  }

  ExprNode* Build(const std::string& tokens) { return BuildExpression(tokens, symbols); }

  TestSymbols symbols;
};

NumericTape::Outcome RunOne(NumericTape& tape, uint32_t block, double* value) {
  uint32_t stopped = 0;
  const NumericTape::Outcome outcome = tape.RunBlocks(block, block + 1, &stopped);
  if (outcome == NumericTape::Outcome::kValue) *value = tape.BlockValue(block);
  return outcome;
}

struct Tally {
  int values = 0, aside = 0, notCompiled = 0;
};

// Compiles each list, then evaluates it at each point by the tape and by the tree.
void Compare(const std::vector<ExprNode*>& lists, Symbol* bound, const std::vector<std::vector<double>>& points,
             Tally& tally) {
  Symbol* time = GetIndependentVariableSymbol();
  NumericRunScope run;
  NumericBindings bindings(bound, points[0].data(), time, 0.0);
  NumericTape tape(bound, time, bindings);
  std::vector<uint32_t> blocks;
  for (ExprNode* list : lists) blocks.push_back(tape.Compile(list));
  ASSERT_TRUE(tape.RunPrologue());
  for (const std::vector<double>& point : points) {
    const double t = point.back();
    bindings.SetValues(point.data());
    bindings.SetSpecialValue(t);
    ClearVaryingNumericValues();
    tape.SetPoint(point.data(), t);
    for (size_t i = 0; i < lists.size(); ++i) {
      if (blocks[i] == NumericTape::kNone) {
        ++tally.notCompiled;
        continue;
      }
      // The tape first: what it reads through numeric evaluation is then found and cached
      // by the tape.
      double value = 0.0;
      const NumericTape::Outcome outcome = RunOne(tape, blocks[i], &value);
      const double tree = EvaluateWithBindings(lists[i], bindings, true);
      if (outcome == NumericTape::Outcome::kAside) {
        ++tally.aside;
        break;  // the tree evaluates the rest of the point
      }
      if (outcome == NumericTape::Outcome::kFailed) {
        ASSERT_EQ(tree, kNotANumberMarker) << "list " << i;
        continue;
      }
      ++tally.values;
      ASSERT_TRUE(SameBits(value, tree)) << "list " << i << " at " << NumberToken(point[0]) << ", " << NumberToken(point[1]) << ", " << NumberToken(point[2]) << ", " << NumberToken(point[3]) << ": tape " << value
                                         << ", tree " << tree;
    }
  }
}

TEST_F(NumericTapeTest, RandomListsGiveTheTreesNumbersToTheBit) {
  FixConstants();
  Symbol* bound = List({"x", "y", "z"});
  std::vector<std::vector<double>> points;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> spread(0.05, 4.0);
  const double special[] = {0.0, -0.0, 1.0, -1.0, -2.5, 2.0, 0.5235987755982988, 1e-310, 1e155};
  for (int p = 0; p < 12; ++p) {
    std::vector<double> point;
    for (int i = 0; i < 4; ++i) point.push_back(random() % 4 == 0 ? special[random() % 9] : spread(random));
    points.push_back(point);
  }
  Tally tally;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // Four lists to a tape, so that they share parts.
    ExpressionMaker maker(seed);
    std::vector<ExprNode*> lists;
    std::string all;
    for (int i = 0; i < 4; ++i) {
      const std::string tokens = maker.Sum(2 + i % 2);
      lists.push_back(Build(tokens));
      all += tokens + "\n";
    }
    SCOPED_TRACE(all);
    Compare(lists, bound, points, tally);
    if (HasFatalFailure()) return;
  }
  // Thousands of numbers compared; the points where a list left the path (a zero to a
  // negative power, a root of a negative number, asin beyond 1, an overflow) tried the way
  // aside.
  EXPECT_GT(tally.values, 3000);
  EXPECT_GT(tally.aside, 100);
}

TEST_F(NumericTapeTest, EveryFoldedFunctionGivesTheTreesNumbers) {
  Symbol* bound = List({"x", "y", "z"});
  const char* const functions[] = {"ceil", "floor", "int", "round", "sign", "sign0IsPositive1",
                                   "sign0IsNegative1", "signDerivative", "factorial", "abs", "sin", "cos",
                                   "tan", "exp", "asin", "acos", "atan", "log", "log10", "sinh", "cosh", "tanh"};
  // Special angles (the exact sines), whole numbers, halves, the ends of the domains, the
  // overflow bounds and signed zeros.
  const double arguments[] = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 2.5, -2.5, 3.0, 170.0, 171.0, 0.5235987755982988,
                              1.0471975511965976, 1.5707963267948966, 3.141592653589793, 4.71238898038469,
                              0.7853981633974483, -0.7853981633974483, 710.0, 709.0, -745.5, 1e-308,
                              1.0000000000000002, 2147483647.5, 1e300};
  Tally tally;
  for (const char* f : functions) {
    std::vector<ExprNode*> lists = {Build(std::string(f) + " ( x )"), Build(std::string(f) + " ( 2 * x + -1 * y )"),
                                    Build("3 * " + std::string(f) + " ( x ) ^ 2")};
    for (double a : arguments) {
      SCOPED_TRACE(std::string(f) + " of " + NumberToken(a));
      Compare(lists, bound, {{a, a / 3, 0.0, 0.0}}, tally);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(tally.notCompiled, 0);
  EXPECT_GT(tally.values, 1000);
}

TEST_F(NumericTapeTest, PowersSumsAndProductsFoldAsTheNumberPassFoldsThem) {
  Symbol* bound = List({"x", "y", "z"});
  // Signed zeros kept or lost, negative bases to whole powers (products up to 16, pow
  // beyond), 0.5 as the square root, and sums that cancel (snapped) or overflow.
  const std::vector<std::string> texts = {
      "x ^ 1",  "x ^ 2",  "x ^ -1", "x ^ 0.5", "x ^ 16", "x ^ 17", "x ^ -17", "x ^ y", "x ^ 0", "0 ^ y",
      "x * y * z",  "x + y + z",  "0.1 + 0.2 + -0.3", "x + -1 * x", "x * 0.1 + x * 0.2 + -0.3 * x",
      "( x + y ) ^ 2 * ( x + -1 * y ) ^ -1", "1e200 * x * 1e200", "x + 1e308 + 1e308 + -1e308"};
  std::vector<ExprNode*> lists;
  for (const std::string& text : texts) lists.push_back(Build(text));
  Tally tally;
  for (double x : {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, -0.5, 3.0, 1e-200, 1e200}) {
    for (double y : {0.0, -0.0, 1.0, -1.0, 2.0, -3.0, 0.5, 1.5}) {
      SCOPED_TRACE("x = " + NumberToken(x) + ", y = " + NumberToken(y));
      // One list per point, so that each one's way aside is tried.
      for (ExprNode* list : lists) Compare({list}, bound, {{x, y, 0.1, 0.0}}, tally);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(tally.values, tally.aside);
}

// A square and a reciprocal are the product and the quotient rounded once (what a compiled
// program computes for pow(x, 2) and for a division), by the tape and by the tree alike: pow
// may miss them by one unit in the last place.
TEST_F(NumericTapeTest, SquaresAndReciprocalsAreRoundedOnce) {
  Symbol* bound = List({"x", "y", "z"});
  std::vector<ExprNode*> lists = {Build("x ^ 2"), Build("x ^ -1"), Build("y * x ^ -1"), Build("( x + y ) ^ 2")};
  std::vector<double> point = {1.0, 1.0, 0.0, 0.0};
  Symbol* time = GetIndependentVariableSymbol();
  NumericRunScope run;
  NumericBindings bindings(bound, point.data(), time, 0.0);
  NumericTape tape(bound, time, bindings);
  std::vector<uint32_t> blocks;
  for (ExprNode* list : lists) blocks.push_back(tape.Compile(list));
  for (uint32_t block : blocks) ASSERT_NE(block, NumericTape::kNone);
  ASSERT_TRUE(tape.RunPrologue());
  // About one in a thousand of these is a number where pow and the rounded product differ.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> scale(-150, 150);
  for (int i = 0; i < 20000; ++i) {
    const double x = std::ldexp(mantissa(random), scale(random)) * (random() % 2 ? -1.0 : 1.0);
    const double y = mantissa(random) * (random() % 2 ? -1.0 : 1.0);
    const double expected[] = {x * x, 1.0 / x, y * (1.0 / x), (x + y) * (x + y)};
    point = {x, y, 0.0, 0.0};
    bindings.SetValues(point.data());
    ClearVaryingNumericValues();
    tape.SetPoint(point.data(), 0.0);
    for (size_t k = 0; k < lists.size(); ++k) {
      double value = 0.0;
      ASSERT_EQ(RunOne(tape, blocks[k], &value), NumericTape::Outcome::kValue);
      const double tree = EvaluateWithBindings(lists[k], bindings, true);
      ASSERT_TRUE(SameBits(value, expected[k])) << "list " << k << " at x = " << NumberToken(x) << ": " << NumberToken(value);
      ASSERT_TRUE(SameBits(tree, expected[k])) << "list " << k << " at x = " << NumberToken(x) << ": " << NumberToken(tree);
    }
  }
}

// Sums that cancel to a residue near the snapping tolerance, on either side of it and of both
// signs, over many scales: the tape snaps exactly where the tree does.
TEST_F(NumericTapeTest, CancellationResiduesSnapWhereTheTreeSnapsThem) {
  Symbol* bound = List({"x", "y", "z"});
  std::vector<ExprNode*> lists = {Build("x + y"), Build("x + y + z")};
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::vector<std::vector<double>> points;
  for (int i = 0; i < 3000; ++i) {
    const double big = std::ldexp(mantissa(random), static_cast<int>(random() % 40) - 20);
    // The tolerance is about 4.9e-16 of the larger term: residues from a tenth of it to ten times.
    const double residue = big * 4.936051567483446e-16 * std::ldexp(mantissa(random), static_cast<int>(random() % 7) - 3);
    const double sign = random() % 2 ? -1.0 : 1.0;
    points.push_back({sign * big, -sign * big + (random() % 2 ? residue : -residue), residue, 0.0});
  }
  Tally tally;
  Compare(lists, bound, points, tally);
  EXPECT_EQ(tally.values, 6000);
}

// From 3500 nodes the simplifier no longer snaps a cancellation residue to 0, and from 1300 it
// notes once that AutoZee would help: the tape leaves that note to the tree.
TEST_F(NumericTapeTest, LongListsKeepTheSimplifiersRulesForLongLists) {
  Symbol* bound = List({"x", "y", "z"});
  GetSettings().autoZee = kAuto;
  GetSettings().autoRhs = kOff;
  std::string residue = "0.1 + 0.2 + -0.3";
  std::string longList = residue;
  while (CountNodes(Build(longList)) < 3500) longList += " + 0 * x";
  const double point[] = {1.0, 0.0, 0.0};
  NumericRunScope run;
  NumericBindings bindings(bound, point, GetIndependentVariableSymbol(), 0.0);
  NumericTape tape(bound, GetIndependentVariableSymbol(), bindings);
  const uint32_t snapped = tape.Compile(Build(residue));
  const uint32_t kept = tape.Compile(Build(longList));
  ASSERT_TRUE(tape.RunPrologue());
  tape.SetPoint(point, 0.0);
  double value = 1.0;
  ASSERT_EQ(RunOne(tape, snapped, &value), NumericTape::Outcome::kValue);
  EXPECT_TRUE(SameBits(value, 0.0));
  // The first long list waits for the tree, which notes it (and switches AutoZee on).
  EXPECT_EQ(RunOne(tape, kept, &value), NumericTape::Outcome::kAside);
  const double tree = EvaluateWithBindings(Build(longList), bindings, true);
  EXPECT_TRUE(log->Has("051"));
  EXPECT_EQ(GetSettings().autoZee, kOn);
  ASSERT_EQ(RunOne(tape, kept, &value), NumericTape::Outcome::kValue);
  EXPECT_TRUE(SameBits(value, tree));
  EXPECT_NE(value, 0.0);  // the residue of 0.1 + 0.2 - 0.3
}

TEST_F(NumericTapeTest, ListsOffThePathAreLeftToTheTree) {
  Symbol* bound = List({"x", "y", "z"});
  NumericBindings bindings(bound, nullptr, GetIndependentVariableSymbol(), 0.0);
  NumericTape tape(bound, GetIndependentVariableSymbol(), bindings);
  for (const char* text : {"x ^ y ^ z", "IsPositive ( x )", "atan2 ( x )", "x * / y", "( )", "+", "( x + y"}) {
    EXPECT_EQ(tape.Compile(Build(text)), NumericTape::kNone) << text;
  }
  EXPECT_EQ(tape.Compile(nullptr), NumericTape::kNone);
  ExprNode* imaginary = Build("x * y");
  imaginary->next->next = NewImaginaryUnitNode();  // x * i
  EXPECT_EQ(tape.Compile(imaginary), NumericTape::kNone);
  // A constant part that never folds (a square root of a negative number) is not compiled,
  // and what the other lists left on the tape is still there.
  const uint32_t kept = tape.Compile(Build("x * 2"));
  EXPECT_EQ(tape.Compile(Build("x * 2 + ( -4 ) ^ 0.5")), NumericTape::kNone);
  EXPECT_NE(kept, NumericTape::kNone);
  EXPECT_EQ(tape.BlockCount(), 1u);
  EXPECT_EQ(tape.PointOperationCount(), 1u);
  // With epsilon snapping the simplifier rounds after every sweep: nothing is compiled.
  GetSettings().autoEpsilonAbsolute = 1e-9;
  NumericTape snapping(bound, GetIndependentVariableSymbol(), bindings);
  EXPECT_EQ(snapping.Compile(Build("x * 2")), NumericTape::kNone);
}

TEST_F(NumericTapeTest, SharedPartsAreComputedOnceAndFixedPartsOncePerPass) {
  FixConstants();
  Symbol* bound = List({"x", "y", "z"});
  NumericBindings bindings(bound, nullptr, GetIndependentVariableSymbol(), 0.0);
  NumericTape tape(bound, GetIndependentVariableSymbol(), bindings);
  // k * 3 is fixed for the pass.
  tape.Compile(Build("k * 3 * sin ( x + -1 * y ) + cos ( x )"));
  const size_t first = tape.PointOperationCount();
  tape.Compile(Build("k * 3 * sin ( x + -1 * y ) ^ 2"));
  // The second list adds only its power and the product (the sine and its argument are
  // shared).
  EXPECT_EQ(tape.PointOperationCount(), first + 2);
  EXPECT_EQ(tape.PassOperationCount(), 2u);  // the load of k and k * 3
}

}  // namespace

namespace {

// The tape with its machine code and the same tape through its interpreter alone.
class NoMachineCodeScope {
 public:
  NoMachineCodeScope() { SetEnvironmentValue("KINETRA_NO_NATIVE_TAPE", "1"); }
  ~NoMachineCodeScope() { SetEnvironmentValue("KINETRA_NO_NATIVE_TAPE", nullptr); }
};

// What one run of a range of blocks left: its outcome, the block it stopped at, the values of
// the blocks it did and the numbers it stored in the targets.
struct RangeRun {
  NumericTape::Outcome outcome;
  uint32_t stopped;
  std::vector<uint64_t> bits;
};

RangeRun RunRange(NumericTape& tape, uint32_t first, uint32_t end, const std::vector<Symbol*>& targets) {
  RangeRun run{NumericTape::Outcome::kValue, end, {}};
  for (Symbol* s : targets) {
    s->numericValue = kNoValueMarker;
    s->numericState = 0;
  }
  ClearVaryingNumericValues();
  run.outcome = tape.RunBlocks(first, end, &run.stopped);
  const uint32_t done = run.outcome == NumericTape::Outcome::kValue ? end : run.stopped;
  for (uint32_t b = first; b < done; ++b) {
    const double v = tape.BlockValue(b);
    // A NaN is a NaN: its payload is nothing the fold looks at.
    run.bits.push_back(std::isnan(v) ? 1 : std::bit_cast<uint64_t>(v));
  }
  for (Symbol* s : targets) {
    run.bits.push_back(std::bit_cast<uint64_t>(s->numericValue));
    run.bits.push_back(static_cast<uint64_t>(s->numericState));
  }
  return run;
}

}  // namespace

// The machine code against the interpreter: random lists, stored in targets that later lists
// read, run in ranges from every block, at points with overflows, NaNs, infinities, negative
// bases to fractional powers, special angles and cancellations, with a symbol that has no
// number: the same values to the bit, the same stops and the same ways aside.
TEST_F(NumericTapeTest, MachineCodeAndInterpreterAgreeToTheBit) {
  FixConstants();
  ASSERT_EQ(Line("Variables w1, w2, w3, w4"), 1);
  ASSERT_EQ(Line("Constant none"), 1);  // no number: numeric evaluation fails on it
  std::vector<Symbol*> targets;
  for (const char* name : {"w1", "w2", "w3", "w4"}) {
    symbols.Add(name, Find(name));
    targets.push_back(Find(name));
  }
  symbols.Add("none", Find("none"));
  Symbol* bound = List({"x", "y", "z"});
  Symbol* time = GetIndependentVariableSymbol();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double special[] = {0.0, -0.0, 1.0, -1.0, -2.5, 0.5235987755982988, 1.5707963267948966, 1e-310,
                            1e155, 1e300, -1e300, nan, inf, -inf, 3.141592653589793, 1e-16};
  std::mt19937 random(71);
  std::uniform_real_distribution<double> spread(-4.0, 4.0);
  std::vector<std::vector<double>> points;
  for (int p = 0; p < 16; ++p) {
    std::vector<double> point;
    for (int i = 0; i < 4; ++i) point.push_back(random() % 3 == 0 ? special[random() % 16] : spread(random));
    points.push_back(point);
  }
  points.push_back({0.1, 0.2, -0.3, 0.0});  // sums that cancel
  // Sums that cancel to residues on either side of the snapping tolerance, and near 1.
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  for (int i = 0; i < 12; ++i) {
    const double big = std::ldexp(mantissa(random), static_cast<int>(random() % 60) - 10);
    const double residue = big * 4.936051567483446e-16 * std::ldexp(mantissa(random), static_cast<int>(random() % 5) - 2);
    points.push_back({big, -big + (i % 2 ? residue : -residue) + (i % 3 == 0 ? 1.0 : 0.0), residue, 0.0});
  }
  // Special angles, where the sine and cosine are made exact.
  for (double a : {0.5235987755982988, 1.5707963267948966, 2.0943951023931953, -0.5235987755982988, 4.71238898038469}) {
    points.push_back({a, a * 2, a * 4, 0.0});
  }
  int compared = 0, aside = 0, failed = 0;
  bool ranMachineCode = false;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    ExpressionMaker maker(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) texts.push_back(maker.Sum(2 + i % 2));
    // Lists that read the targets, a cancellation, negative bases to fractions, and now and
    // then the symbol without a number.
    texts.push_back("w1 * x + -1 * w1 * x + w2 ^ 2 + ( w3 + y ) ^ -1");
    texts.push_back("( x + -1 * y ) ^ 1.5 + w4 * 0.1 + 0.2 * w4 + -0.3 * w4");
    texts.push_back("x + y + z * ( x * 0.1 + x * 0.2 + -0.3 * x )");
    texts.push_back(seed % 5 == 0 ? "none * x + w2" : "sin ( x ) + cos ( y ) + sin ( z * 0.5 ) + cos ( w1 * 6 )");
    std::string all;
    for (const std::string& text : texts) all += text + "\n";
    SCOPED_TRACE(all);
    NumericRunScope run;
    NumericBindings bindings(bound, points[0].data(), time, 0.0);
    NumericTape native(bound, time, bindings);
    std::unique_ptr<NumericTape> interpreted;
    {
      NoMachineCodeScope scope;
      interpreted = std::make_unique<NumericTape>(bound, time, bindings);
    }
    std::vector<uint32_t> blocks;
    for (size_t i = 0; i < texts.size(); ++i) {
      Symbol* target = i < targets.size() ? targets[i] : nullptr;
      const uint32_t a = native.Compile(Build(texts[i]), target, 2);
      const uint32_t b = interpreted->Compile(Build(texts[i]), target, 2);
      ASSERT_EQ(a, b);
      if (a != NumericTape::kNone) blocks.push_back(a);
    }
    ASSERT_EQ(native.RunPrologue(), interpreted->RunPrologue());
    if (blocks.empty()) continue;
    const uint32_t count = static_cast<uint32_t>(native.BlockCount());
    for (const std::vector<double>& point : points) {
      bindings.SetValues(point.data());
      bindings.SetSpecialValue(point.back());
      native.SetPoint(point.data(), point.back());
      interpreted->SetPoint(point.data(), point.back());
      // From every block to the end, and from the first to every block (a block alone is
      // always the interpreter's).
      for (uint32_t k = 0; k < count; ++k) {
        for (const auto& [first, end] : {std::pair{k, count}, std::pair{0u, k + 1}}) {
          const RangeRun a = RunRange(native, first, end, targets);
          const RangeRun b = RunRange(*interpreted, first, end, targets);
          ASSERT_EQ(a.outcome, b.outcome) << "blocks " << first << " to " << end;
          if (a.outcome != NumericTape::Outcome::kValue) {
            ASSERT_EQ(a.stopped, b.stopped);
          }
          ASSERT_EQ(a.bits, b.bits) << "blocks " << first << " to " << end;
          ++compared;
          aside += a.outcome == NumericTape::Outcome::kAside;
          failed += a.outcome == NumericTape::Outcome::kFailed;
        }
      }
    }
    ranMachineCode |= native.RunsMachineCode();
    EXPECT_FALSE(interpreted->RunsMachineCode());
  }
#if defined(__x86_64__)
  EXPECT_TRUE(ranMachineCode);
#endif
  EXPECT_GT(compared, 5000);
  EXPECT_GT(aside, 500);
  EXPECT_GT(failed, 50);
}
