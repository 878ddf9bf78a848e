// The built-in expression operations: expansion, factoring, term selection, substitution,
// and their lifting to matrices.
#include <cmath>
#include <string>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/builtin_operations.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"
#include "workspace_fixture.h"

namespace {

class ExpressionOperationsTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    Line("Variable a, b, c, e, x, y, q");
    Line("SetAutoOverwrite(ON)");
  }
  ExprNode* E(const char* text) { return EvaluateExpressionCopy(text, true, nullptr, 0, ReportMode::kFull); }
  ExprNode* Raw(const char* text) { return EvaluateExpressionCopy(text, false, nullptr, 0, ReportMode::kFull); }
  // A matrix as [a, b; c, e], anything else as the display writes it.
  static std::string Text(const ExprNode* list) {
    if (!list) return "(failed)";
    if (const Symbol* m = list->next ? nullptr : GetMatrixSymbolOfNode(list)) {
      std::string out = "[";
      for (uint32_t r = 0; r < m->rows; ++r) {
        for (uint32_t c = 0; c < m->cols; ++c) {
          if (c > 0) out += ", ";
          out += Text(m->value.cells[uint64_t{r} * m->cols + c]);
        }
        if (r + 1 < m->rows) out += "; ";
      }
      return out + "]";
    }
    return GetScreenSyntaxWriter().WriteExpressionToText(const_cast<ExprNode*>(list));
  }
  // The operation on typed operands (symbols: a matrix text such as "[x, y]").
  std::string Op(BuiltinOperation code, const char* text, const char* other = nullptr, const char* symbols = nullptr,
                 long low = 1, long high = 1000) {
    ExprNode* list = Raw(text);
    ExprNode* o = other ? E(other) : nullptr;
    const Symbol* s = symbols ? GetMatrixSymbolOfNode(E(symbols)) : nullptr;
    return Text(ApplyBuiltinOperation(list, "Op", code, o, s, nullptr, low, high));
  }
};

TEST_F(ExpressionOperationsTest, ExpandMultipliesOutInTheNormalForm) {
  struct Case {
    const char* text;
    long low, high;
    const char* expected;
  } cases[] = {
      {"(a+b)*(c+e)", 1, 1000, "a*c + a*e + b*c + b*e"},
      {"(a+b)^2", 1, 1000, "a^2 + b^2 + 2*a*b"},
      {"(a+b)^2", 3, 1000, "(a+b)^2"},
      {"(a+b)^3", 1, 1000, "a^3 + b^3 + 3*a*b^2 + 3*b*a^2"},
      {"(a+b+c)^2", 1, 1000, "a^2 + b^2 + c^2 + 2*a*b + 2*a*c + 2*b*c"},
      {"(a+b)^0.5*(c+e)", 1, 1000, "c*sqrt(a+b) + e*sqrt(a+b)"},
      {"(a+b)^x", 1, 1000, "(a+b)^x"},
      {"sin(x*(a+b))", 1, 1000, "sin(a*x+b*x)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Op(BuiltinOperation::kExpand, c.text, nullptr, nullptr, c.low, c.high), c.expected) << c.text;
  }
  // Only the sums that involve the listed Symbols.
  EXPECT_EQ(Op(BuiltinOperation::kExpand, "(a+b)*(c+e)*(x+y)", nullptr, "[x]"), "x*(a+b)*(c+e) + y*(a+b)*(c+e)");
}

TEST_F(ExpressionOperationsTest, FactorTables) {
  EXPECT_EQ(Op(BuiltinOperation::kFactorLinear, "a*x+b*x+c", nullptr, "[x]"), "c + x*(a+b)");
  EXPECT_EQ(Op(BuiltinOperation::kFactorQuadratic, "a*x^2+b*x*y+c", nullptr, "[x,y]"), "c + a*x^2 + b*x*y");
  EXPECT_EQ(Op(BuiltinOperation::kFactor, "a*x+b*x^2+c", "x"), "x*(a+b*x) + c");
  EXPECT_EQ(Op(BuiltinOperation::kFactor, "a*sin(y)^2+b*sin(y)^2+c", "sin(y)^2"), "sin(y)^2*(a+b) + c");
  EXPECT_EQ(Numbers(), "");
  EXPECT_EQ(Op(BuiltinOperation::kFactorLinear, "x^2+x", nullptr, "[x]"), "(failed)");
  EXPECT_EQ(Numbers(), "121 294");
  log->Clear();
  // Several symbols: groups shared by them, the symbols in another order than they occur,
  // and the first symbol that cannot be split named.
  EXPECT_EQ(Op(BuiltinOperation::kFactorLinear, "a*x+b*y+c*(x+y)+e", nullptr, "[x,y]"), "e + x*(a+c) + y*(b+c)");
  EXPECT_EQ(Op(BuiltinOperation::kFactorLinear, "a*(b*(x+y*c)+e*x)+y", nullptr, "[y,x]"), "a*x*(b+e) + y*(1+a*b*c)");
  EXPECT_EQ(Numbers(), "");
  EXPECT_EQ(Op(BuiltinOperation::kFactorLinear, "a*x+b*y+x*(c+e*y)", nullptr, "[x,y]"), "(failed)");
  EXPECT_EQ(Numbers(), "025 294");
  EXPECT_EQ(log->ArgumentsOf("294"), (std::vector<std::string>{"x"}));
  log->Clear();
  EXPECT_EQ(Op(BuiltinOperation::kFactorLinear, "a*x+b*y^2+c", nullptr, "[x,y]"), "(failed)");
  EXPECT_EQ(Numbers(), "121 294");
  EXPECT_EQ(log->ArgumentsOf("294"), (std::vector<std::string>{"y"}));
  log->Clear();
  EXPECT_EQ(Op(BuiltinOperation::kFactorQuadratic, "a*x^3+y", nullptr, "[x,y]"), "(failed)");
  EXPECT_EQ(Numbers(), "292");
}

TEST_F(ExpressionOperationsTest, TermSelectionAndExclusion) {
  EXPECT_EQ(Op(BuiltinOperation::kTermsWithSymbols, "a*x+b*y+c+e*(x+c)", nullptr, "[x]"), "a*x + e*(x)");
  EXPECT_EQ(Op(BuiltinOperation::kTermsWithSymbols, "a+b", nullptr, "[x]"), "0");
  EXPECT_EQ(Op(BuiltinOperation::kTermsWithSymbols, "a*x*y+b", nullptr, "[x,y]"), "a*x*y");
  EXPECT_EQ(Numbers(), "511");
  EXPECT_EQ(Op(BuiltinOperation::kExclude, "a*x+b*y+c", nullptr, "[x]"), "b*y + c");
}

TEST_F(ExpressionOperationsTest, SubstitutionModes) {
  Line("w = q^2");
  Line("v = a*b");
  ASSERT_NE(FindOrCreateZeeVariable(E("c+e"), nullptr), nullptr);
  // Mostly groups inserted: the result is left as it is.
  EXPECT_EQ(Op(BuiltinOperation::kSubstituteInvolving, "w+v", nullptr, "[q]"), "(q^2) + v");
  EXPECT_EQ(Op(BuiltinOperation::kSubstituteZee, "z1*x+w"), "(c+e)*x + w");
  EXPECT_EQ(Op(BuiltinOperation::kDependsOn, "w+v", "q"), "true");
  EXPECT_EQ(Op(BuiltinOperation::kDependsOn, "v", "q"), "false");
  // Listed Symbols are replaced once and all at the same time.
  Symbol* xs = Find("x");
  Symbol* ys = Find("y");
  ExprNode* swapped = SubstituteListedSymbols(E("x+2*y"), {xs, ys}, {E("y"), E("x")});
  EXPECT_EQ(Text(swapped), "y + 2*x");
  ExprNode* shifted = SubstituteListedSymbols(E("x^2"), {xs}, {E("x+a")});
  EXPECT_EQ(Text(shifted), "(a+x)^2");
}

// EvaluateAtInput and EvaluateToNumber both take a Symbol's numeric value or its Input
// value; they differ in the defined values they insert (EvaluateToNumber only complex
// constants).
TEST_F(ExpressionOperationsTest, EvaluateAtInputAndEvaluateToNumber) {
  Line("Input x = 2, a = 0.5");
  Line("Constant k = 3");
  Line("w = b*x");
  Line("v = k + 2");
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {"EvaluateToNumber(x^2 + 1)", "5"},    {"EvaluateAtInput(x^2 + 1)", "5"},
      {"EvaluateToNumber(k*x + a)", "6.5"},  {"EvaluateAtInput(k*x + a)", "6.5"},
      {"EvaluateToNumber(w + x)", "2 + w"},  {"EvaluateAtInput(w + x)", "2 + 2*b"},
      {"EvaluateAtInput(v*y)", "5*y"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "e" + std::to_string(++n);
    EXPECT_EQ(Line((name + " = " + c.call).c_str()), 1) << c.call << " " << Numbers();
    EXPECT_EQ(ValueOf(name.c_str()), c.expected) << c.call;
  }
}

// The name = value items of EvaluateAtInput and EvaluateToNumber mean what they mean to
// Evaluate: the listed Symbols take the listed values, before any numeric or Input value, and
// defined values that involve them see them too. A name listed without a value stays.
TEST_F(ExpressionOperationsTest, TheNumericEvaluateWordsTakeTheirListedValues) {
  Line("Input x = 2, a = 0.5");
  Line("w = b*x");
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {"EvaluateToNumber(x^2 + 1, x = 3)", "10"},
      {"EvaluateToNumber(x^2 + a*y, x = 2, y = 3, a = 1)", "7"},
      {"EvaluateAtInput(x^2 + a*y, x = 3, y = 4)", "11"},
      {"EvaluateAtInput(w + x, x = 1)", "1 + b"},
      {"EvaluateAtInput(w, b = 2, x = 5)", "10"},
      {"EvaluateAtInput(x^2 + a, x)", "0.5 + x^2"},
      {"EvaluateAtInput(x^2, x = a + 1)", "2.25"},
      {"EvaluateToNumber(x*y, y = x)", "4"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "l" + std::to_string(++n);
    EXPECT_EQ(Line((name + " = " + c.call).c_str()), 1) << c.call << " " << Numbers();
    EXPECT_EQ(ValueOf(name.c_str()), c.expected) << c.call;
  }
  // A central difference written with them is the derivative at the Input point.
  for (const char* word : {"EvaluateAtInput", "EvaluateToNumber"}) {
    const std::string f = std::string(word) + "(a*sin(x)*x, x = ";
    Line(("fPlus = " + f + "2.001)").c_str());
    Line(("fMinus = " + f + "1.999)").c_str());
    Line("slope = (fPlus - fMinus)/0.002");
    const double slope = std::stod(ValueOf("slope"));
    EXPECT_NEAR(slope, 0.5 * (std::sin(2.0) + 2.0 * std::cos(2.0)), 1e-5) << word;
  }
}

// Input values typed in other units are numbers in the unit system here, as the numeric
// evaluation of an Input value, the runs and the generated programs take them.
TEST_F(ExpressionOperationsTest, TheNumericEvaluateWordsTakeInputValuesInTheUnitSystem) {
  Line("Constant L, M");  // c and q are the fixture's variables
  Line("Input L = 50 cm, q = 30 deg, M = 3 lbm");
  Line("Input c = L*sin(q)");  // evaluated numerically when it is stored
  struct Case {
    const char* call;
    double expected;
  } cases[] = {
      {"EvaluateAtInput(L)", 0.5},
      {"EvaluateToNumber(sin(q))", 0.5},
      {"EvaluateAtInput(L*cos(q))", 0.5 * std::cos(M_PI / 6)},
      {"EvaluateAtInput(M*L^2)", 3 * 0.45359237 * 0.25},
      {"EvaluateAtInput(c)", 0.25},
      {"EvaluateAtInput(x*L, x = 2)", 1.0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "u" + std::to_string(++n);
    EXPECT_EQ(Line((name + " = " + c.call).c_str()), 1) << c.call << " " << Numbers();
    EXPECT_NEAR(std::stod(ValueOf(name.c_str())), c.expected, 1e-6) << c.call;
  }
}

// Numeric evaluation finds each defined value once: in the chain a1 = x + 1, a_i =
// a_(i-1)*a_(i-1) - a_(i-1)/2 every definition uses the one before twice (every value is
// 1.5), and the evaluation's nodes grow with the number of definitions, not with the
// number of paths through them. Results that keep names copy the numbers only.
TEST_F(ExpressionOperationsTest, SharedDefinitionsAreEvaluatedOnceEach) {
  Line("SetAutoOverwrite ALL");
  Line("Variable y");
  Line("Input x = 0.5");
  Line("a1 = x + 1");
  for (int i = 2; i <= 64; ++i) {
    const std::string a = "a" + std::to_string(i - 1);
    ASSERT_EQ(Line(("a" + std::to_string(i) + " = " + a + "*" + a + " - " + a + "/2").c_str()), 1) << Numbers();
  }
  const struct Case {
    const char* call;  // # is the chain's last link
    const char* expected;
  } cases[] = {
      {"EvaluateAtInput(a#)", "1.5"},
      {"EvaluateAtInput(a#, x = 0.5)", "1.5"},
      {"Evaluate(a#, x = 0.5)", "1.5"},
      {"EvaluateAtInput(a#*y + a#)", "1.5 + 1.5*y"},
      {"EvaluateAtInput([a#; a#/3])", "[1.5, 0.5]"},
  };
  // Sixteen links first: without the sharing they already take millions of nodes.
  for (int n : {16, 64}) {
    for (const Case& c : cases) {
      std::string call = c.call;
      for (size_t at = call.find('#'); at != std::string::npos; at = call.find('#', at)) {
        call.replace(at, 1, std::to_string(n));
      }
      const std::string name = "r" + std::to_string(&c - cases);
      ASSERT_EQ(Line((name + " = " + call).c_str()), 1) << call << " " << Numbers();
      const SegmentedArray& nodes = GetMemoryPools().exprNodeArena;
      ASSERT_LE((nodes.blockCount - 1) * nodes.perBlock, 64u * n) << call;  // the first block stays
      EXPECT_EQ(ValueOf(name.c_str()), c.expected) << call;
    }
  }
}

TEST_F(ExpressionOperationsTest, MatricesCellByCellAndAsProducts) {
  Line("M = [x^2, x*y; y, 3]");
  EXPECT_EQ(Op(BuiltinOperation::kFirstDerivative, "M", "x"), "[2*x, y; 0, 0]");
  Line("RowX = [x, y]");
  EXPECT_EQ(Op(BuiltinOperation::kCoefficient, "RowX", "x"), "[1, 0]");
  // Both operands matrices: the pattern of a matrix product, sizes checked.
  Line("RowY = [a*x, b*x]");
  Line("ColY = [x; y]");
  EXPECT_EQ(Op(BuiltinOperation::kCoefficient, "RowY", "ColY"), "[a]");
  log->Clear();
  EXPECT_EQ(Op(BuiltinOperation::kCoefficient, "RowY", "RowX"), "(failed)");
  EXPECT_EQ(Numbers().substr(0, 7), "259 260");
  log->Clear();
  Line("F1 = [x, floor(x)]");
  EXPECT_EQ(Op(BuiltinOperation::kFirstDerivative, "F1", "x"), "(failed)");
  EXPECT_EQ(Numbers(), "184 505");
  EXPECT_EQ(log->ArgumentsOf("505"), (std::vector<std::string>{"Op", "2"}));
}

TEST_F(ExpressionOperationsTest, ACoefficientInsideAFunctionIsReported) {
  EXPECT_EQ(Op(BuiltinOperation::kCoefficient, "a*sin(x)+x", "x"), "(failed)");
  EXPECT_EQ(Numbers().substr(0, 3), "121");
}

TEST_F(ExpressionOperationsTest, WrongOperandsAreReported) {
  EXPECT_EQ(Op(BuiltinOperation::kCoefficient, "a*x", "x+y"), "(failed)");
  EXPECT_EQ(Numbers(), "181");
  log->Clear();
  EXPECT_EQ(Op(BuiltinOperation::kDot, "a", "Nx>"), "(failed)");
  EXPECT_EQ(log->ArgumentsOf("229"), (std::vector<std::string>{"Op", "first"}));
  log->Clear();
  EXPECT_EQ(Op(BuiltinOperation::kDot, "Nx>", "a"), "(failed)");
  EXPECT_EQ(log->ArgumentsOf("229"), (std::vector<std::string>{"Op", "second"}));
}

}  // namespace
