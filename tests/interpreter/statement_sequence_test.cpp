// Statements must not depend on what ran before them: random assignments (plain and
// time derivatives) run in one session give the results they give each in a fresh session,
// and each result is checked numerically against the typed expression (finite differences
// in time for Dt), by an evaluator that shares no code with the program.
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "support/numeric_eval.h"
#include "symbolic/expr/expr_nodes.h"
#include "workspace_fixture.h"

namespace {

// A typed expression as a tree, so that its text and its value come from one source.
struct Tree {
  char op = 0;  // 0 leaf name, 'n' number, '+', '-', '*', '/', '^' (power by number), '(' extra
                // parentheses, 'f' the function named
  std::string name;
  double number = 0;
  std::unique_ptr<Tree> a, b;

  std::string Text() const {
    switch (op) {
      case 0: return name;
      case 'n': return Number(number);
      case '(': return "(" + a->Text() + ")";
      case 'f': return name + "(" + a->Text() + ")";
      // A negative exponent is typed in parentheses, as users write it.
      case '^': return "(" + a->Text() + ")^" + (number < 0 ? "(" + Number(number) + ")" : Number(number));
      default: return "(" + a->Text() + op + b->Text() + ")";
    }
  }
  double Value(const std::map<std::string, double>& at) const {
    switch (op) {
      case 0: return at.at(name);
      case 'n': return number;
      case '(': return a->Value(at);
      case 'f': return name == "sin" ? std::sin(a->Value(at)) : name == "cos" ? std::cos(a->Value(at)) : std::exp(a->Value(at));
      case '^': return std::pow(a->Value(at), number);
      case '+': return a->Value(at) + b->Value(at);
      case '-': return a->Value(at) - b->Value(at);
      case '*': return a->Value(at) * b->Value(at);
      default: return a->Value(at) / b->Value(at);
    }
  }
  static std::string Number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", x);
    return text;
  }
};

class StatementSequenceTest : public WorkspaceTest {
 protected:
  std::mt19937 random{std::getenv("KINETRA_PROPERTY_SEED")
                          ? static_cast<unsigned>(std::atoi(std::getenv("KINETRA_PROPERTY_SEED")))
                          : 20260317u};
  int compared = 0;

  void Declare() { Line("Variable a', b', c'"); }
  void FreshSession() {
    TearDown();
    SetUp();
    Declare();
  }

  std::unique_ptr<Tree> Leaf() {
    auto t = std::make_unique<Tree>();
    if (random() % 4 == 0) {
      t->op = 'n';
      t->number = std::vector<double>{1, 2, 3, 0.5}[random() % 4];
    } else {
      t->name = std::string(1, static_cast<char>('a' + random() % 3));
    }
    return t;
  }
  static std::unique_ptr<Tree> Copy(const Tree& t) {
    auto c = std::make_unique<Tree>();
    c->op = t.op;
    c->name = t.name;
    c->number = t.number;
    if (t.a) c->a = Copy(*t.a);
    if (t.b) c->b = Copy(*t.b);
    return c;
  }
  std::unique_ptr<Tree> Make(int depth) {
    if (depth == 0) return Leaf();
    auto t = std::make_unique<Tree>();
    switch (random() % 10) {
      case 0: t->op = '+'; break;
      case 1: t->op = '-'; break;
      case 2:  // x - x: groups that vanish, and products with them
        t->op = '-';
        t->a = Make(depth - 1);
        t->b = Copy(*t->a);
        return t;
      case 3: case 4: t->op = '*'; break;
      case 5: t->op = '/'; break;
      case 6:
        t->op = '^';
        t->number = std::vector<double>{2, -1, -2}[random() % 3];
        t->a = Make(depth - 1);
        return t;
      case 7:
        t->op = '(';
        t->a = Make(depth - 1);
        return t;
      case 8:
        t->op = 'f';
        t->name = std::vector<const char*>{"sin", "cos", "exp"}[random() % 3];
        t->a = Make(depth - 1);
        return t;
      default: return Leaf();
    }
    t->a = Make(depth - 1);
    t->b = Make(depth - 1);
    return t;
  }

  std::map<std::string, double> RandomPoint() {
    std::uniform_real_distribution<double> magnitude(0.4, 1.6);
    std::map<std::string, double> at;
    for (const char* n : {"a", "b", "c", "a'", "b'", "c'"}) at[n] = (random() % 2 ? 1.0 : -1.0) * magnitude(random);
    return at;
  }

  // Checks the stored value of name against the tree (or its time derivative).
  void ExpectValue(const char* name, const Tree& tree, bool derivative, const std::string& statement) {
    Symbol* s = Find(name);
    ASSERT_NE(s, nullptr) << statement;
    const ExprNode* value = GetSymbolValue(*s);
    ASSERT_NE(value, nullptr) << statement;
    for (int k = 0; k < 3; ++k) {
      auto at = RandomPoint();
      double expected = tree.Value(at);
      if (derivative) {
        // Central differences along the motion a + a'*t, at two steps to see that they agree.
        auto along = [&](double h) {
          auto p = at, q = at;
          for (const char* v : {"a", "b", "c"}) {
            p[v] += h * at[std::string(v) + "'"];
            q[v] -= h * at[std::string(v) + "'"];
          }
          return (tree.Value(p) - tree.Value(q)) / (2 * h);
        };
        expected = along(1e-5);
        if (!(std::fabs(expected - along(2e-5)) <= 1e-6 * std::max(1.0, std::fabs(expected)))) continue;
      }
      if (!std::isfinite(expected) || std::fabs(expected) > 1e6) continue;
      const Complex got = EvaluateTokens(value, at);
      ++compared;
      EXPECT_NEAR(got.real(), expected, 1e-6 * std::max(1.0, std::fabs(expected)))
          << statement << "\n  gives " << ValueOf(name);
    }
  }
};

TEST_F(StatementSequenceTest, ResultsDoNotDependOnEarlierStatements) {
  const int rounds = std::getenv("KINETRA_PROPERTY_ROUNDS") ? std::atoi(std::getenv("KINETRA_PROPERTY_ROUNDS")) : 150;
  for (int round = 0; round < rounds; ++round) {
    struct Step {
      std::unique_ptr<Tree> tree;
      bool derivative;
      std::string name, statement, result;
      uint8_t code;
    };
    std::vector<Step> steps;
    for (int k = 0; k < 5; ++k) {
      Step s{Make(2 + static_cast<int>(random() % 4)), random() % 3 != 0, "r" + std::to_string(k + 1), "", "", 0};
      s.statement = s.name + " = " + (s.derivative ? "Dt(" + s.tree->Text() + ")" : s.tree->Text());
      steps.push_back(std::move(s));
    }
    FreshSession();
    for (Step& s : steps) {
      s.code = Line(s.statement.c_str());
      // The shared zero node is never linked into a list.
      const ExprNode* zero = GetZeroNode();
      ASSERT_TRUE(!zero->next && zero->kind == kNodeNumber && zero->Number() == 0.0) << s.statement;
      s.result = ValueOf(s.name.c_str());
      if (s.code == 1) ExpectValue(s.name.c_str(), *s.tree, s.derivative, s.statement);
    }
    for (const Step& s : steps) {
      FreshSession();
      EXPECT_EQ(Line(s.statement.c_str()), s.code) << s.statement;
      EXPECT_EQ(ValueOf(s.name.c_str()), s.result) << s.statement;
    }
  }
  EXPECT_GT(compared, rounds * 5);
}

// The case that was found by fuzzing: the first statement left the shared zero node linked
// into its list, and the second one then walked a cycle for ever.
TEST_F(StatementSequenceTest, ADerivativeAfterAnotherSettles) {
  Declare();
  EXPECT_EQ(Line("r1 = Dt((((c+c-b))*(1-(c-c))))"), 1);
  EXPECT_EQ(ValueOf("r1"), "2*c' - b'");
  EXPECT_EQ(Line("r2 = Dt((((c-c)*(c-a))*((b*b)/(c*c))))"), 1);
  EXPECT_EQ(ValueOf("r2"), "0");
  EXPECT_EQ(Numbers(), "");
}

}  // namespace
