// Every built-in that takes an expression answers alike whether its argument is written out
// or reaches it through names: random expressions are given once through names defined from
// their parts and once with the values of those names written out (one to three levels deep, scalar, vector and
// matrix names, a name of constants with values), with SetAutoZee OFF and ON, and the two
// answers are compared as numbers at random points, names and z variables followed to their
// values by an evaluator that shares no code with the program.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "support/numeric_eval.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"

namespace {

using Point = std::map<std::string, double>;

// An expression tree whose inner nodes may be named: the text of a named node is its name,
// defined from its own text with the names of its named parts.
struct Tree {
  char op = 0;  // 0 leaf, '+', '-', '*', '/', '^' (whole power), 's' sin, 'c' cos
  std::string leaf;
  double power = 2;
  std::unique_ptr<Tree> a, b;
  std::string name;  // empty: not named

  std::string Text(bool self = true) const {
    if (self && !name.empty()) return name;
    if (op == 0) return leaf;
    const std::string x = a->Text();
    switch (op) {
      case 's': return "sin(" + x + ")";
      case 'c': return "cos(" + x + ")";
      case '^': return "(" + x + ")^" + std::to_string(static_cast<int>(power));
      default: return "(" + x + ")" + op + "(" + b->Text() + ")";
    }
  }
  // The definitions of the named parts, the innermost first.
  void Definitions(std::vector<std::string>& out) const {
    if (a) a->Definitions(out);
    if (b) b->Definitions(out);
    if (!name.empty()) out.push_back(name + " = " + Text(false));
  }
};

class BuiltinsThroughNamesTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().autoOverwrite = kOn;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("Variable", "x', y', u1', u2'"), 1);
    ASSERT_EQ(Declare("Constant", "a, b"), 1);
    ASSERT_EQ(Declare("Constant", "k = 2"), 1);
    RunAll({"c = 3*k", "SetGeneralizedSpeed(u1, u2)"});
    // The values of the names are written out with every digit.
    GetSettings().digits = 17;
    ASSERT_NE(Line("Input x = 0.7, y = -0.4, a = 1.3, b = 0.6, x' = 0.5, y' = -0.3, u1 = 0.2, u2 = 0.9"), 0);
  }

  std::mt19937 random{std::getenv("KINETRA_PROPERTY_SEED")
                          ? static_cast<unsigned>(std::atoi(std::getenv("KINETRA_PROPERTY_SEED")))
                          : 20261216u};
  int names = 0;

  // Sums, products, quotients by constants, whole powers, sin and cos of x, y, a, b, k, c,
  // u1 and small numbers; inner nodes named at random, at most three deep.
  std::unique_ptr<Tree> Make(int depth, int namedAbove) {
    auto t = std::make_unique<Tree>();
    if (depth == 0 || random() % 5 == 0) {
      static const char* const leaves[] = {"x", "x", "y", "a", "b", "k", "c", "u1", "2", "3", "0.5"};
      t->leaf = leaves[random() % std::size(leaves)];
      return t;
    }
    const int pick = static_cast<int>(random() % 9);
    t->op = "++-**/^sc"[pick];
    if (t->op == '^') t->power = random() % 2 ? 2 : 3;
    const bool name = namedAbove < 3 && random() % 3 == 0;
    t->a = Make(depth - 1, namedAbove + name);
    if (t->op == '/') {
      t->b = std::make_unique<Tree>();
      t->b->leaf = random() % 2 ? "a" : "(b+2)";
    } else if (t->op != '^' && t->op != 's' && t->op != 'c') {
      t->b = Make(depth - 1, namedAbove + name);
    }
    if (name) t->name = "nm" + std::to_string(++names);
    return t;
  }
  void Define(const Tree& t) {
    std::vector<std::string> definitions;
    t.Definitions(definitions);
    for (const std::string& d : definitions) ASSERT_NE(Run(d.c_str()), 0) << d << "\n" << console_.Take();
  }

  // The text with every name (and c) replaced by its value as the program holds it, written
  // out to the bottom: the same argument in its primitives. A name holds its value
  // simplified, so (x + y) - (y + x) is 0 in both forms.
  static std::string WrittenOut(const std::string& text) {
    static const std::regex name(R"(\b(nm[0-9]+|c)\b)");
    std::string out = text;
    for (int depth = 0; depth < 8 && std::regex_search(out, name); ++depth) {
      std::string next;
      auto from = out.cbegin();
      for (std::sregex_iterator m(out.begin(), out.end(), name), end; m != end; ++m) {
        next.append(from, (*m)[0].first);
        const Symbol* s = FindSymbol((*m)[0].str().c_str(), false, false);
        const ExprNode* value = s ? GetSymbolValue(*s) : nullptr;
        next += "(" + (value ? (IsZeroSentinel(value) ? std::string("0") : ExpressionToText(value)) : (*m)[0].str()) + ")";
        from = (*m)[0].second;
      }
      next.append(from, out.cend());
      out = next;
    }
    return out;
  }

  Point RandomPoint() {
    std::uniform_real_distribution<double> magnitude(0.4, 1.6);
    Point at;
    for (const char* n : {"x", "y", "a", "b", "u1", "u2", "x'", "y'", "u1'", "u2'", "Nx>", "Ny>", "Nz>"}) {
      at[n] = (random() % 2 ? 1.0 : -1.0) * magnitude(random);
    }
    at["k"] = 2;
    return at;
  }

  // The answer's cells as numbers at each point (truth values as 1 and 0), read at once:
  // the z variables of an answer may be replaced by the next one's. Empty when refused.
  std::vector<std::vector<double>> Answer(const std::string& call, const std::vector<Point>& points,
                                          std::string* text) {
    const ExprNode* list = Eval(call.c_str());
    *text = Text(list);
    if (!list) return {};
    std::vector<const ExprNode*> cells{list};
    if (const Symbol* m = MatrixOf(list)) {
      cells.clear();
      for (uint64_t i = 0; i < CountMatrixCells(*m); ++i) cells.push_back(m->value.cells[i]);
    }
    std::vector<std::vector<double>> out;
    for (const Point& p : points) {
      std::vector<double> row;
      for (const ExprNode* cell : cells) {
        if (!cell || IsZeroSentinel(cell)) {
          row.push_back(0);
        } else if (!cell->next && (IsTrueNode(cell) || IsFalseNode(cell))) {
          row.push_back(IsTrueNode(cell) ? 1 : 0);
        } else {
          Point values = p;
          const Complex z = EvaluateTokensThroughValues(cell, values);
          row.push_back(std::fabs(z.imag()) < 1e-9 * std::max(1.0, std::fabs(z.real())) ? z.real() : std::nan(""));
        }
      }
      out.push_back(row);
    }
    return out;
  }

  // The call with the argument written out and through names: the same numbers (where they
  // are numbers) at the points, or both refused. A name holds its value simplified, so only
  // the written-out form may be refused alone (numerator(x + x) is two terms as typed).
  void Compare(const std::string& form, const std::string& written, const std::string& through,
               const std::vector<Point>& points) {
    auto call = [&form](const std::string& argument) {
      std::string text = form;
      for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + argument.size())) {
        text.replace(at, 1, argument);
      }
      return text;
    };
    std::string writtenText, throughText;
    const auto want = Answer(call(written), points, &writtenText);
    const auto got = Answer(call(through), points, &throughText);
    const std::string what = call(through) + "\n  gives " + throughText + "\n  written out " + call(written) +
                             "\n  gives " + writtenText;
    if (!got.empty() && want.empty()) return;
    ASSERT_EQ(got.empty(), want.empty()) << what;
    if (got.empty()) return;
    ++compared_;
    for (size_t p = 0; p < points.size(); ++p) {
      ASSERT_EQ(got[p].size(), want[p].size()) << what;
      for (size_t i = 0; i < want[p].size(); ++i) {
        const double w = want[p][i];
        const double g = got[p][i];
        if (!std::isfinite(w) && !std::isfinite(g)) continue;
        if (std::fabs(w) > 1e8) continue;
        EXPECT_NEAR(g, w, 1e-8 * std::max(1.0, std::fabs(w))) << what << "\n  cell " << i << " at point " << p;
      }
    }
  }
  int compared_ = 0;
};

// The built-ins that take an expression, # the argument. Left out are the ones that work on
// the argument as it is written, by design: GetRhs (one level), ReplaceString (the text)
// and IsContainsSymbol (which reads the argument unsimplified, so that a written-out x that
// cancels is contained while a name, simplified when assigned, no longer holds it).
const char* const kScalarForms[] = {
    "Evaluate(#, x = 0.3)", "Evaluate(#, x = y + 1, a = 2)", "EvaluateAtInput(#)", "EvaluateAtInput(#, y = 0.25)",
    "EvaluateToNumber(#)", "EvaluateToNumber(#, x = 1.5)", "D(#, x)", "D(#, a)", "Dt(#)",
    "GetTaylorSeries(#, 0:2, x = 0.5)", "Linearize(#, x = 0.1, y = 0.2)", "GetCoefficient(#, x)", "Expand(#)",
    "ExpandDeep(#, x)", "Factor(#, x)", "FactorLinear(#, x)", "FactorQuadratic(#, x)", "Exclude(#, x)",
    "Include(#, x)", "Include(#, x, a)", "Exclude(#, a)", "IncludeV(#)", "ExcludeV(#)", "Explicit(#)",
    "Explicit(#, x)", "GetPolynomial(#, x, 3)", "GetQuadraticRoots(#, x)", "numerator(#)/denominator(#)", "Zee(#)", "Squared(#)", "pow(#, 2)", "Epsilon(#, 1e-12)",
};
const char* const kVectorForms[] = {
    "Dot(#, Nx>)", "Dot(#, #)", "Cross(#, Nz>)", "GetMagnitudeSquared(#)", "D(#, x, N)", "Dt(#, N)",
    "Exclude(#, x)", "Include(#, x)", "EvaluateToNumber(#)", "EvaluateAtInput(#)", "Express(#, N)",
    "Evaluate(#, x = 2)", "GetTaylorSeries(#, 0:1, x = 0.5)", "Explicit(#)",
};
const char* const kMatrixForms[] = {
    "GetTranspose(#)", "GetDeterminant(#)", "GetTrace(#)", "D(#, x)", "EvaluateToNumber(#)", "EvaluateAtInput(#)",
    "Include(#, x)", "Exclude(#, x)", "GetCoefficient(#, x)", "Expand(#)", "Explicit(#)", "#*#",
};

TEST_F(BuiltinsThroughNamesTest, EveryExpressionBuiltinAnswersAsForTheWrittenOutExpression) {
  const int rounds = std::getenv("KINETRA_PROPERTY_ROUNDS") ? std::atoi(std::getenv("KINETRA_PROPERTY_ROUNDS")) : 6;
  for (const char* zee : {"SetAutoZee OFF", "SetAutoZee ON"}) {
    ASSERT_NE(Line(zee), 0);
    for (int round = 0; round < rounds; ++round) {
      const std::vector<Point> points{RandomPoint(), RandomPoint()};
      std::unique_ptr<Tree> parts[3];
      for (auto& p : parts) {
        p = Make(1 + static_cast<int>(random() % 3), 0);
        Define(*p);
        if (HasFatalFailure()) return;
      }
      const Tree& t = *parts[0];
      for (const char* form : kScalarForms) {
        Compare(form, WrittenOut(t.Text()), t.Text(), points);
        if (HasFatalFailure()) return;
      }
      // A vector and a matrix name of the same parts.
      const std::string v = "vm" + std::to_string(++names) + ">";
      const std::string m = "mm" + std::to_string(++names);
      const std::string vector = "(" + parts[1]->Text() + ")*Nx> + (" + parts[2]->Text() + ")*Ny> + (" + t.Text() + ")*Nz>";
      const std::string matrix = "[" + t.Text() + ", " + parts[1]->Text() + "; " + parts[2]->Text() + ", 1]";
      ASSERT_NE(Run((v + " = " + vector).c_str()), 0) << v << "\n" << console_.Take();
      ASSERT_NE(Run((m + " = " + matrix).c_str()), 0) << m << "\n" << console_.Take();
      for (const char* form : kVectorForms) {
        Compare(form, WrittenOut(vector), v, points);
        if (HasFatalFailure()) return;
      }
      for (const char* form : kMatrixForms) {
        Compare(form, WrittenOut(matrix), m, points);
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(compared_, rounds * 20);
}

}  // namespace
