// Factoring and coefficient operations may refuse an expression, but what they give must
// have the value of what they were given: random expressions (with a symbol whose value
// holds the factoring symbol) are checked at random points, by an evaluator that shares no
// code with the program, and coefficients against finite differences.
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"
#include "workspace_fixture.h"

namespace {

using Point = std::map<std::string, double>;

struct Tree {
  char op = 0;  // 0 name, 'n' number, '+', '-', '*', '/', '^' (whole power), '(' parentheses
  std::string name;
  double number = 0;
  std::unique_ptr<Tree> a, b;

  std::string Text() const {
    switch (op) {
      case 0: return name;
      case 'n': return Number(number);
      case '(': return "(" + a->Text() + ")";
      case '^': return "(" + a->Text() + ")^" + Number(number);
      default: return Operand(*a, op == '*' || op == '/') + op + Operand(*b, op != '+' || b->op == '-');
    }
  }
  // An operand in parentheses where the operator around it would bind it otherwise.
  static std::string Operand(const Tree& t, bool bindsTighter) {
    const bool sum = t.op == '+' || t.op == '-';
    return sum && bindsTighter ? "(" + t.Text() + ")" : t.Text();
  }
  double Value(const Point& at) const {
    switch (op) {
      case 0: return at.at(name);
      case 'n': return number;
      case '(': return a->Value(at);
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

class FactoringPropertyTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    Line("Constant a, b, c");
    Line("Variable x, y");
    // r holds x, so the deep forms substitute it and the shallow ones must not lose it.
    Line("r = a*x + b");
    // Long expansions would switch AutoZee on, and z variables are no names to evaluate.
    Line("SetAutoZee(OFF)");
  }

  std::mt19937 random{std::getenv("KINETRA_PROPERTY_SEED")
                          ? static_cast<unsigned>(std::atoi(std::getenv("KINETRA_PROPERTY_SEED")))
                          : 20260321u};
  int compared = 0;
  int results = 0;

  // Products and sums of the names, numbers, whole powers and divisions by constants; r and
  // x often, so that the factoring symbol meets itself in a term.
  std::unique_ptr<Tree> Make(int depth) {
    auto t = std::make_unique<Tree>();
    if (depth == 0 || random() % 5 == 0) {
      const int pick = static_cast<int>(random() % 9);
      if (pick < 2) {
        t->op = 'n';
        t->number = std::vector<double>{2, 3, -1, 0.5}[random() % 4];
      } else {
        t->name = std::vector<const char*>{"x", "x", "y", "a", "b", "c", "r"}[pick - 2];
      }
      return t;
    }
    switch (random() % 6) {
      case 0: t->op = '+'; break;
      case 1: t->op = '-'; break;
      case 2: case 3: t->op = '*'; break;
      case 4:
        t->op = '^';
        t->number = random() % 2 ? 2 : 3;
        t->a = Make(depth - 1);
        return t;
      default: {
        t->op = '/';
        t->a = Make(depth - 1);
        t->b = std::make_unique<Tree>();
        t->b->name = random() % 2 ? "a" : "c";
        return t;
      }
    }
    t->a = Make(depth - 1);
    t->b = Make(depth - 1);
    if (t->op != '*' && random() % 2) {
      auto group = std::make_unique<Tree>();
      group->op = '(';
      group->a = std::move(t);
      return group;
    }
    return t;
  }

  Point RandomPoint() {
    std::uniform_real_distribution<double> magnitude(0.4, 1.6);
    Point at;
    for (const char* n : {"a", "b", "c", "x", "y"}) at[n] = (random() % 2 ? 1.0 : -1.0) * magnitude(random);
    at["r"] = at["a"] * at["x"] + at["b"];
    return at;
  }

  // The stored value of name at a point (NaN when it has none or cannot be read).
  double ValueAt(const std::string& name, const Point& at) {
    Symbol* s = Find(name.c_str());
    const ExprNode* value = s ? GetSymbolValue(*s) : nullptr;
    if (!value) return std::nan("");
    const Complex v = EvaluateTokens(value, at);
    return v.imag() == 0 ? v.real() : std::nan("");
  }
  double CellAt(const std::string& name, uint64_t cell, const Point& at) {
    Symbol* m = Find(name.c_str());
    if (!m || m->kind != kKindMatrix || cell >= CountMatrixCells(*m) || !m->value.cells[cell]) return std::nan("");
    const Complex v = EvaluateTokens(m->value.cells[cell], at);
    return v.imag() == 0 ? v.real() : std::nan("");
  }

  // name = call; false when the call was refused (allowed).
  bool Assign(const std::string& name, const std::string& call) {
    log->Clear();
    return Line((name + " = " + call).c_str()) == 1;
  }
  std::string NewName() { return "p" + std::to_string(++results); }

  // scale: the size of the values an expected difference quotient was formed from.
  void ExpectClose(double got, double expected, const std::string& what, double scale = 0) {
    if (!std::isfinite(expected) || std::fabs(expected) > 1e6) return;
    ++compared;
    const double tolerance = scale == 0 ? 1e-7 * std::max(1.0, std::fabs(expected))
                                        : 1e-6 * std::max({1.0, std::fabs(expected), std::fabs(scale)});
    EXPECT_NEAR(got, expected, tolerance) << what;
  }

  // d/dx of the tree by central differences; r follows x unless it is held as written.
  static double DerivativeInX(const Tree& t, Point at, int order = 1, bool rFollows = true) {
    const double h = order == 1 ? 1e-5 : 1e-3;
    auto f = [&](double dx) {
      Point p = at;
      p["x"] += dx;
      if (rFollows) p["r"] = p["a"] * p["x"] + p["b"];
      return t.Value(p);
    };
    if (order == 1) return (f(h) - f(-h)) / (2 * h);
    return (f(h) - 2 * f(0) + f(-h)) / (h * h);
  }
};

TEST_F(FactoringPropertyTest, ResultsKeepTheValueOfTheirInput) {
  const int rounds = std::getenv("KINETRA_PROPERTY_ROUNDS") ? std::atoi(std::getenv("KINETRA_PROPERTY_ROUNDS")) : 150;
  const char* const sameValue[] = {
      "FactorLinear(#, x)",       "FactorLinearShallow(#, x)",    "FactorLinear(#, x, y)",
      "FactorQuadratic(#, x)",    "FactorQuadraticShallow(#, x)", "FactorQuadratic(#, x, y)",
      "Factor(#, x)",             "Factor(#, a)",                 "Expand(#)",
      "ExpandDeep(#, x)",         "Explicit(#, x)",
  };
  for (int round = 0; round < rounds; ++round) {
    const auto tree = Make(1 + static_cast<int>(random() % 4));
    const std::string e = tree->Text();
    auto call = [&](const char* form) {
      std::string text = form;
      text.replace(text.find('#'), 1, e);
      return text;
    };
    for (const char* form : sameValue) {
      const std::string name = NewName();
      if (!Assign(name, call(form))) continue;
      for (int k = 0; k < 2; ++k) {
        const Point at = RandomPoint();
        ExpectClose(ValueAt(name, at), tree->Value(at), call(form) + " gives " + ValueOf(name.c_str()));
      }
    }
    // The coefficient of x is the derivative in x; the shallow one takes the expression as
    // written (r stays r) and is checked unless it is reported to hold x itself.
    for (const auto& [form, shallow] : {std::pair{"GetCoefficient(#, x)", false}, {"GetCoefShallow(#, x)", true}}) {
      const std::string name = NewName();
      if (!Assign(name, call(form)) || log->Has("002")) continue;
      const Point at = RandomPoint();
      ExpectClose(ValueAt(name, at), DerivativeInX(*tree, at, 1, !shallow),
                  call(form) + " gives " + ValueOf(name.c_str()), tree->Value(at));
    }
    // The terms with and the terms without a symbol add up to the whole (both follow defined
    // values: r is written out where it holds x).
    {
      const std::string with = NewName(), without = NewName();
      if (Assign(with, call("Include(#, x)")) && Assign(without, call("Exclude(#, x)"))) {
        const Point at = RandomPoint();
        ExpectClose(ValueAt(with, at) + ValueAt(without, at), tree->Value(at), call("Include/Exclude(#, x)"));
      }
    }
    // The coefficients of a polynomial are its Taylor coefficients about x = 0.
    {
      const std::string name = NewName();
      if (Assign(name, call("GetPolynomial(#, x, 2)"))) {
        Point at = RandomPoint();
        at["x"] = 0;
        at["r"] = at["b"];
        const double expected[] = {DerivativeInX(*tree, at, 2) / 2, DerivativeInX(*tree, at), tree->Value(at)};
        for (uint64_t k = 0; k < 3; ++k) {
          if (!std::isfinite(expected[k]) || std::fabs(expected[k]) > 1e4) continue;
          ++compared;
          EXPECT_NEAR(CellAt(name, k, at), expected[k], 1e-4 * std::max(1.0, std::fabs(expected[k])))
              << call("GetPolynomial(#, x, 2)") << " cell " << k << ": " << ValueOf(name.c_str());
        }
      }
    }
  }
  EXPECT_GT(compared, rounds * 10);
}

// The faults that the property found: a value holding the factoring symbol was substituted
// as a group, and the coefficient of the group's term was taken while the symbol beside it
// was dropped.
TEST_F(FactoringPropertyTest, ASubstitutedValueKeepsEveryTerm) {
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {"FactorLinear(r*x, x)", "x*(b+a*x)"},
      {"FactorLinear(r*x + c*x + 2, x)", "2 + x*(b+c+a*x)"},
      {"FactorLinear(x*(b + a*x), x)", "x*(b+a*x)"},
      {"FactorLinearShallow(r*x, x)", "x*r"},
  };
  for (const Case& c : cases) {
    const std::string name = NewName();
    ASSERT_TRUE(Assign(name, c.call)) << c.call << " " << Numbers();
    EXPECT_EQ(ValueOf(name.c_str()), c.expected) << c.call;
  }
  // Two groups that both hold the symbol have no linear coefficient.
  EXPECT_FALSE(Assign(NewName(), "FactorLinear(r*(c*x + 1), x)"));
  EXPECT_TRUE(log->Has("121"));
  EXPECT_TRUE(log->Has("294"));
}

}  // namespace
