// A partial derivative taken as zero at once, where every Symbol of the list is settled,
// against the term-by-term walk of the same list from the same store of derivatives.
#include <random>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"
#include "support/message_log.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/calculus/differentiation_context.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// What a run leaves behind: the derivative's tokens and everything it may store or say.
struct Outcome {
  std::string tokens;
  uint64_t records = 0;
  bool warned = false;
  std::vector<std::string> messages;
  bool operator==(const Outcome&) const = default;
};

class StoredZeroPartialsTest : public SimplifierTest {
 protected:
  void SetUp() override {
    SimplifierTest::SetUp();
    u1 = symbols.Make(kKindSpeedFromVariable, "u1");
    symbols.Make(kKindSpeedFromVariable, "u2");
    symbols.Make(kKindVariable, "q1");
    rate = symbols.Make(kKindVariableDt, "q2'");
    // Spelled with letters: the builder reads a token that begins with a digit as a number.
    symbols.Add("one>>", GetUnitDyadicPointer());
    symbols.Add("zero>", GetZeroVectorPointer());
    // Intermediate variables: their values hold coordinates and constants, and some the speed.
    const char* values[] = {"q1 * k", "sin ( q1 ) + p", "u1 * q1", "k ^ q1", "u2 * k"};
    for (int i = 0; i < 5; ++i) {
      const std::string name = "z" + std::to_string(i + 1);
      Symbol* z = symbols.Make(kKindAssignedVariable, name.c_str());
      z->value.expr = MakePersistentExpression(Build(values[i]));
      zees.push_back(z);
    }
  }
  void TearDown() override {
    for (Symbol* z : zees) {
      FreeExpression(z->value.expr);
      z->value.expr = nullptr;
    }
    SimplifierTest::TearDown();
  }

  // The store of derivatives and the warning flag of the case, made anew for each run.
  void PrepareStore(uint32_t seed) {
    ClearStoredDerivatives(StoredDerivativesReset::kPartialsOnly);
    std::mt19937 rng(seed);
    for (Symbol* z : zees) {
      switch (rng() % 5) {
        case 0: RecordZeroPartialDerivative(*z, u1); break;  // complete zero
        case 1: StorePartialDerivative(*z, u1, 1, 0, GetZeroNode()); break;  // zero in this mode only
        case 2: StorePartialDerivative(*z, u1, 1, 1, NewNumberNode(2)); break;  // not zero
        case 3: RecordZeroPartialDerivative(*z, u1); break;
        default: break;  // nothing stored: the value is followed
      }
    }
    rate->warnedOnce = rng() % 2;
  }

  // A random scalar list of the vocabulary above (depth-limited).
  std::string Scalar(std::mt19937& rng, int depth) {
    static const char* names[] = {"k", "p", "q1", "u2", "z1", "z2", "z3", "z4", "z5", "q2'", "u1", "2", "0.5"};
    std::string text;
    const int terms = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < terms; ++t) {
      if (t) text += " + ";
      const int factors = 1 + static_cast<int>(rng() % 3);
      for (int f = 0; f < factors; ++f) {
        if (f) text += " * ";
        const unsigned shape = depth > 0 ? rng() % 8 : rng() % 3;
        // The speed itself turns up rarely, so that most lists are settled.
        std::string name = names[rng() % (sizeof names / sizeof *names)];
        if (name == "u1" && rng() % 4) name = "k";
        switch (shape) {
          case 0:
          case 1: text += name; break;
          case 2: text += name + " ^ 2"; break;
          case 3: text += "( " + Scalar(rng, depth - 1) + " )"; break;
          case 4: text += "sin ( " + Scalar(rng, depth - 1) + " )"; break;
          case 5: text += "cos ( " + name + " ) ^ 3"; break;
          case 6: text += name + " ^ ( " + Scalar(rng, depth - 1) + " )"; break;
          default: text += "exp ( " + name + " )"; break;
        }
      }
    }
    return text;
  }

  // A scalar list, or a vector list of measure numbers times unit vectors.
  std::string List(uint32_t seed, bool* vector) {
    std::mt19937 rng(seed);
    *vector = rng() % 3 != 0;
    if (!*vector) return Scalar(rng, 2);
    static const char* units[] = {"a1>", "a2>", "zero>", "a1>", "a2>", "one>>"};
    std::string text;
    const int terms = 1 + static_cast<int>(rng() % 3);
    for (int t = 0; t < terms; ++t) {
      if (t) text += " + ";
      std::string unit = units[rng() % 6];
      if (unit == "one>>" && rng() % 3) unit = "a1>";
      text += "( " + Scalar(rng, 1) + " ) * " + unit;
    }
    return text;
  }

  Outcome Run(uint32_t seed, bool walk) {
    PrepareStore(seed);
    bool vector = false;
    ExprNode* list = Build(List(seed, &vector).c_str());
    log.Clear();
    const uint64_t records = GetCalculusState().records.count;
    ExprNode* d = nullptr;
    if (!walk) {
      d = Differentiate(list, u1, nullptr, 0, true, vector);
    } else {
      DifferentiationContext context{u1, nullptr, 1, 0, ++GetCalculusState().differentiateCalls};
      DifferentiationContextScope scope(context);
      bool complete = true;
      d = DifferentiateSum(list, nullptr, complete);
      if (d && IsZeroSentinel(d) && vector) d = NewZeroOfOrder(list);
    }
    Outcome o;
    o.tokens = !d ? "(failed)" : IsZeroSentinel(d) ? "(zero)" : DumpExpression(d);
    o.records = GetCalculusState().records.count - records;
    o.warned = rate->warnedOnce != 0;
    for (const LoggedMessage& m : log.messages()) o.messages.push_back(m.number);
    return o;
  }

  Symbol* u1 = nullptr;
  Symbol* rate = nullptr;
  std::vector<Symbol*> zees;
  MessageLog log;
};

TEST_F(StoredZeroPartialsTest, SettledListsGiveTheWalksZeroAndStoreNothing) {
  int settled = 0, stored = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    const uint64_t mark = GetNodeArenaMark();
    const Outcome direct = Run(seed, false);
    const Outcome walked = Run(seed, true);
    bool vector = false;
    ASSERT_EQ(direct, walked) << "seed " << seed << ": " << List(seed, &vector);
    const bool zero = direct.tokens == "(zero)" || direct.tokens == "0>";
    if (zero && direct.records == 0 && direct.messages.empty()) ++settled;
    if (direct.records > 0) ++stored;
    SetNodeArenaMark(mark);
  }
  // The class holds both kinds: lists taken as zero at once and lists whose walk stores.
  EXPECT_GT(settled, 300);
  EXPECT_GT(stored, 300);
}

TEST_F(StoredZeroPartialsTest, SettledVectorsAreTheZeroVector) {
  struct Case {
    const char* list;
    const char* expected;
  } cases[] = {
      {"k * a1> + q1 * a2>", "0>"},
      {"( z1 + sin ( q1 ) ^ 2 ) * a1> + 2 * zero>", "0>"},
      {"z1 * one>>", "z1 * 0> * 0>"},  // the unit dyadic is walked: its derivative is built
      {"u1 * a1>", "a1>"},
      {"z3 * a1>", "q1 * a1>"},  // followed into its value, which holds the speed
  };
  for (const Case& c : cases) {
    ClearStoredDerivatives(StoredDerivativesReset::kPartialsOnly);
    RecordZeroPartialDerivative(*zees[0], u1);
    ExprNode* d = Differentiate(Build(c.list), u1, nullptr, 0, true, true);
    ASSERT_NE(d, nullptr) << c.list;
    EXPECT_EQ(DumpExpression(d), c.expected) << c.list;
  }
}

// The partial velocities with respect to speeds a velocity does not hold are the zero vector
// alone, which is left as it is instead of being collected and zeed: both give it back.
TEST_F(StoredZeroPartialsTest, TheZeroVectorIsItsOwnCollectedZeedForm) {
  for (const char* zee : {kOn, kOff}) {
    for (const char* taylor : {kOn, kOff}) {
      GetSettings().autoZee = zee;
      GetSettings().autoTaylorSeries = taylor;
      log.Clear();
      ExprNode* zero = NewZeroVectorNode();
      ExprNode* collected = CollectVectorByUnitVectors(zero, nullptr);
      ASSERT_NE(collected, nullptr);
      ExprNode* zeed = ApplyAutoZee(collected, 0);
      ASSERT_NE(zeed, nullptr);
      EXPECT_EQ(zeed->next, nullptr) << zee << " " << taylor;
      EXPECT_EQ(zeed->kind, kKindUnitVector);
      EXPECT_EQ(zeed->GetSymbol(), GetZeroVectorPointer());
      EXPECT_TRUE(log.messages().empty());
    }
  }
}

}  // namespace
