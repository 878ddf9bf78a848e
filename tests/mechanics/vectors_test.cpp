// Vectors, dyadics and triadics of basis unit vectors: the normal form of vector arithmetic,
// Dot, Cross and Express within a frame and across frames, and the component services.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/vectors/vector_products.h"
#include "support/expr_builder.h"
#include "symbolic/expr/expr_helpers.h"

namespace {

class VectorsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidFrame", "A, B, C"), 1);
    ASSERT_EQ(Declare("Variable", "q, p"), 1);
    ASSERT_EQ(Declare("Constant", "L, a, x"), 1);
  }
  std::string Dot(const char* a, const char* b) { return Text(DotVectors(Eval(a), Eval(b))); }
  std::string Cross(const char* a, const char* b) { return Text(CrossVectors(Eval(a), Eval(b))); }
  std::string Express(const char* v, const char* frame) { return Text(ExpressVectorInFrame(Eval(v), Frame(frame))); }
  // The components of a vector in frame N at the given values.
  void Components(const ExprNode* v, const std::map<std::string, double>& values, double out[3]) {
    Symbol* m = MatrixOf(VectorToComponentMatrix(v, Frame("N")));
    ASSERT_NE(m, nullptr);
    for (unsigned k = 0; k < 3; ++k) out[k] = Cell(*m, k, 0, values);
  }
};

TEST_F(VectorsTest, VectorArithmeticReachesItsNormalForm) {
  ASSERT_EQ(Run("v> = L*cos(q)*Nx> + L*sin(q)*Ny>"), 1);
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"v> - v>", "0>"},
      {"3*v>", "3*L*cos(q)*Nx> + 3*L*sin(q)*Ny>"},
      {"Nx>/a", "1/a*Nx>"},
      {"0*(Nx> + Ny>)", "0>"},
      {"0*Nx>*Ny>", "0>>"},
      {"Nx>*Ny> - Nx>*Ny>", "0>>"},
      {"2*Nx> + 3*Ny> - Nx>", "Nx> + 3*Ny>"},
      {"x*Nx>*L^(-1)", "x/L*Nx>"},
      {"(Nx> + Ny>)*(Nx> - Ny>)", "Nx>*Nx> - Nx>*Ny> + Ny>*Nx> - Ny>*Ny>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(c.text), c.expected) << c.text;
  EXPECT_TRUE(log().messages().empty());
}

TEST_F(VectorsTest, KindErrorsAreReportedAndNothingIsStored) {
  const struct {
    const char* statement;
    const char* message;
  } cases[] = {
      {"f> = Nx> + a", "899"},
      {"f> = a + Nx>", "899"},
      {"f> = a/Nx>", "988"},
      {"f> = Nx>^2", "988"},
      {"f> = Nx> + Nx>*Ny>", "900"},
      {"f> = cos(Nx>)", "988"},
      {"f>> = Nx>*Ny> + Nz>", "904"},
  };
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_EQ(Run(c.statement), 0) << c.statement;
    EXPECT_TRUE(log().Has(c.message)) << c.statement;
    const Symbol* f = FindSymbol("f>", false, false);
    EXPECT_TRUE(!f || !GetSymbolValue(*f)) << c.statement;
  }
  EXPECT_NE(console_.Text().find("Cannot add expressions of different types"), std::string::npos);
}

TEST_F(VectorsTest, AMatrixAmongVectorsIsReportedByHowItStandsThere) {
  ASSERT_EQ(Run("M = [1, 2; 3, 4]"), 1);
  ASSERT_EQ(Run("D>> = Nx>*Ny>"), 1);
  const struct {
    const char* statement;
    const char* message;
    const char* kind;  // the first argument, when the message names a kind
    const char* text;  // the expression the message shows
  } cases[] = {
      {"f> = Nx> + M", "902", nullptr, "Nx> + [1, 2;  3, 4]"},
      {"f> = Nx>*M", "643", "vector", "Nx>*[1, 2;  3, 4]"},
      {"f> = Nx>/M", "644", "vector", "Nx>/[1, 2;  3, 4]"},
      {"f> = Nx>*M*Ny>", "643", "vector", "Nx>*[1, 2;  3, 4]*Ny>"},
      {"f> = Nx> + M*Nx>", "902", nullptr, "Nx> + [1, 2;  3, 4]*Nx>"},
      {"f>> = D>> + M", "905", nullptr, "(Nx>*Ny>) + [1, 2;  3, 4]"},
      {"f>> = D>>*M", "643", "dyadic", "(Nx>*Ny>)*[1, 2;  3, 4]"},
      {"f>> = D>>/M", "644", "dyadic", "(Nx>*Ny>)/[1, 2;  3, 4]"},
      {"f>> = Nx>*Ny>*Nz>*[5]", "643", "triadic", "Nx>*Ny>*Nz>*[5]"},
      {"f> = Nx>^M", "988", nullptr, "Nx>^[1, 2;  3, 4]"},
      {"f> = Nx>*sin(M)", "198", nullptr, nullptr},
      {"f> = M - D>>", "645", "dyadic", nullptr},
      {"f> = M + Nx>", "908", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    log().Clear();
    console_.Take();
    EXPECT_EQ(Run(c.statement), 0) << c.statement;
    ASSERT_TRUE(log().Has(c.message)) << c.statement;
    const std::vector<std::string> arguments = log().ArgumentsOf(c.message);
    if (c.kind) {
      ASSERT_GE(arguments.size(), 1u) << c.statement;
      EXPECT_EQ(arguments[0], c.kind) << c.statement;
    }
    if (c.text) {
      ASSERT_FALSE(arguments.empty()) << c.statement;
      EXPECT_EQ(arguments.back(), c.text) << c.statement;
    }
    const std::string shown = console_.Text();
    EXPECT_EQ(shown.find("[Matrix]"), std::string::npos) << c.statement;
    const bool sum = std::string_view(c.message) == "902" || std::string_view(c.message) == "905";
    EXPECT_EQ(shown.find("Cannot add") != std::string::npos, sum) << c.statement << "\n" << shown;
  }
  // A matrix written first takes the vectors into its cells, each on the side it was written:
  // a dyad keeps the order of its vectors.
  log().Clear();
  const struct {
    const char* text;
    const char* cells;
  } products[] = {
      {"M*Nx>", "[Nx>, 2*Nx>;  3*Nx>, 4*Nx>]"},
      {"(M*Nx>)*Ny>", "[Nx>*Ny>, 2*Nx>*Ny>;  3*Nx>*Ny>, 4*Nx>*Ny>]"},
      {"M*Nx>*Ny>", "[Nx>*Ny>, 2*Nx>*Ny>;  3*Nx>*Ny>, 4*Nx>*Ny>]"},
      {"[Nx>, Ny>]*Nz>", "[Nx>*Nz>, Ny>*Nz>]"},
      {"2*[Nx>, Ny>]*a*Nz>", "[2*a*Nx>*Nz>, 2*a*Ny>*Nz>]"},
  };
  for (const auto& p : products) EXPECT_EQ(Show(p.text), p.cells) << p.text;
  EXPECT_TRUE(log().messages().empty());
}

TEST_F(VectorsTest, SameFrameProducts) {
  const struct {
    const char* a;
    const char* b;
    const char* dot;
    const char* cross;
  } cases[] = {
      {"Nx>", "Ny>", "0", "Nz>"},
      {"Ny>", "Nx>", "0", "-Nz>"},
      {"Nx>", "Nx>", "1", "0>"},
      {"Nz>", "Nx>", "0", "Ny>"},
      {"2*Nx> + 3*Ny>", "Nx> - Ny>", "-1", "-5*Nz>"},
      {"1>>", "L*Ny>", "L*Ny>", "L*Nx>*Nz> - L*Nz>*Nx>"},
      {"Ny>", "1>>", "Ny>", "Nx>*Nz> - Nz>*Nx>"},
      {"Nx>*Ny>", "Ny>", "Nx>", "0>>"},
      {"Ny>", "Nx>*Ny>", "0>", "-Nz>*Ny>"},
      {"1>>", "1>>", "1>>", "(null)"},
      {"0>", "Nx>", "0", "0>"},
      // The zero vector is tested before the unit dyadic.
      {"1>>", "0>", "0>", "0>>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dot(c.a, c.b), c.dot) << c.a << " . " << c.b;
    EXPECT_EQ(Cross(c.a, c.b), c.cross) << c.a << " x " << c.b;
  }
  EXPECT_TRUE(log().Has("165"));
}

TEST_F(VectorsTest, EveryScalarFactorOfTheLeftTermIsKept) {
  TestSymbols symbols;
  symbols.Add("x", FindSymbol("x"));
  symbols.Add("L", FindSymbol("L"));
  symbols.Add("Nx>", FindSymbol("Nx>"));
  symbols.Add("Ny>", FindSymbol("Ny>"));
  ExprNode* left = BuildExpression("x * Nx> * L ^ -1", symbols);
  EXPECT_EQ(Text(DotVectors(left, BuildExpression("Nx>", symbols))), "x/L");
  EXPECT_EQ(Text(CrossVectors(left, BuildExpression("L * Ny>", symbols))), "x*Nz>");
}

TEST_F(VectorsTest, CrossFrameProductsThroughTheStoredMatrix) {
  ASSERT_EQ(Run("B_N = [1,0,0;0,cos(q),sin(q);0,-sin(q),cos(q)]"), 1);
  EXPECT_EQ(Dot("By>", "Ny>"), "cos(q)");
  EXPECT_EQ(Dot("Ny>", "By>"), "cos(q)");  // read transposed from B's store
  EXPECT_EQ(Dot("Nz>", "By>"), "sin(q)");
  EXPECT_EQ(Dot("Bz>", "Ny>"), "-sin(q)");
  EXPECT_EQ(Cross("Bx>", "Ny>"), "Nz>");
  EXPECT_EQ(Cross("Ny>", "By>"), "sin(q)*Bx>");  // equal zero counts: in B
  EXPECT_EQ(Express("By>", "N"), "cos(q)*Ny> + sin(q)*Nz>");
  EXPECT_EQ(Express("L*Nz>", "B"), "L*sin(q)*By> + L*cos(q)*Bz>");
  EXPECT_EQ(Express("Bx>*By>", "N"), "cos(q)*Nx>*Ny> + sin(q)*Nx>*Nz>");
  EXPECT_TRUE(CanExpressVectorInFrame(Eval("By> + Nx>"), Frame("N")));
  EXPECT_FALSE(CanExpressVectorInFrame(Eval("Ax>"), Frame("N")));
  EXPECT_EQ(DotVectors(Eval("Ax>"), Eval("Nx>")), nullptr);
  EXPECT_EQ(log().ArgumentsOf("159"), (std::vector<std::string>{"A", "N"}));
  EXPECT_EQ(log().ArgumentsOf("160"), (std::vector<std::string>{"Dot", "Ax>", "Nx>"}));
}

// Cross and Dot across frames against the same products formed after expressing both
// factors in N, at random angles.
TEST_F(VectorsTest, CrossFrameProductsAgreeWithProductsInOneFrame) {
  ASSERT_EQ(Run("B_N = [cos(q),sin(q),0;-sin(q),cos(q),0;0,0,1]"), 1);
  ASSERT_EQ(Run("C_B = [1,0,0;0,cos(p),sin(p);0,-sin(p),cos(p)]"), 1);
  const char* vectors[] = {"Bx>", "By>", "Bz>", "Cx>", "Cy>", "Cz>", "Nx>", "L*Cy> + Bz>"};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> angle(-3.0, 3.0);
  for (const char* a : vectors) {
    for (const char* b : vectors) {
      ExprNode* cross = CrossVectors(Eval(a), Eval(b));
      ASSERT_NE(cross, nullptr) << a << " x " << b;
      ExprNode* inN = CrossVectors(ExpressVectorInFrame(Eval(a), Frame("N")), ExpressVectorInFrame(Eval(b), Frame("N")));
      ExprNode* dot = DotVectors(Eval(a), Eval(b));
      ExprNode* dotInN = DotVectors(ExpressVectorInFrame(Eval(a), Frame("N")), ExpressVectorInFrame(Eval(b), Frame("N")));
      for (int trial = 0; trial < 3; ++trial) {
        const std::map<std::string, double> values{{"q", angle(random)}, {"p", angle(random)}, {"L", 1.7}};
        double u[3], w[3];
        Components(cross, values, u);
        Components(inN, values, w);
        for (unsigned k = 0; k < 3; ++k) EXPECT_NEAR(u[k], w[k], 1e-12) << a << " x " << b;
        EXPECT_NEAR(Value(dot, values), Value(dotInN, values), 1e-12) << a << " . " << b;
      }
    }
  }
}

// The numbers and arguments of the messages logged so far, in order.
std::vector<std::string> Logged(const MessageLog& log) {
  std::vector<std::string> out;
  for (const LoggedMessage& m : log.messages()) {
    std::string line = m.number;
    for (const std::string& a : m.arguments) line += "|" + a;
    out.push_back(line);
  }
  return out;
}

// One left operand split once and multiplied with many right operands gives, token for
// token and message for message, what the products of the whole operands give: random
// vectors and dyadics across frames, with groups, named vectors and zeros among them.
TEST_F(VectorsTest, ASplitOperandGivesTheProductsOfTheWholeOperand) {
  ASSERT_EQ(Run("B_N = [cos(q),sin(q),0;-sin(q),cos(q),0;0,0,1]"), 1);
  ASSERT_EQ(Run("C_B = [1,0,0;0,cos(p),sin(p);0,-sin(p),cos(p)]"), 1);
  ASSERT_EQ(Run("w> = p*Cz> + q*Bx>"), 1);
  const char* units[] = {"Nx>", "Ny>", "Nz>", "Bx>", "By>", "Bz>", "Cx>", "Cy>", "Cz>", "w>", "0>"};
  const char* coefficients[] = {"1", "L", "-2*q", "(L+a*x)", "cos(q)", "0", "(p-q)*a"};
  std::mt19937 random(11);
  auto pick = [&random](const auto& table) { return table[random() % std::size(table)]; };
  auto randomVector = [&](bool dyadic) {
    std::string text;
    const unsigned terms = 1 + random() % 4;
    for (unsigned t = 0; t < terms; ++t) {
      if (t) text += " + ";
      text += std::string(pick(coefficients)) + "*" + pick(units);
      if (dyadic) text += std::string("*") + pick(units);
    }
    return random() % 3 == 0 ? "a*(" + text + ")" : text;
  };
  int formed = 0;
  for (int left = 0; left < 12; ++left) {
    const std::string a = randomVector(left % 3 == 2);
    for (VectorProductCode code : {VectorProductCode::kDot, VectorProductCode::kCross}) {
      ExprNode* operand = Eval(a.c_str());
      ASSERT_NE(operand, nullptr) << a;
      SplitVectorOperand split(operand);
      for (int right = 0; right < 8; ++right) {
        const std::string b = randomVector(right % 4 == 3);
        ExprNode* factor = Eval(b.c_str());
        ASSERT_NE(factor, nullptr) << b;
        log().Clear();
        const std::string whole = Text(DotOrCrossVectors(operand, factor, code));
        const std::vector<std::string> wholeMessages = Logged(log());
        log().Clear();
        const std::string fromSplit = Text(DotOrCrossWithSplitOperand(split, factor, code));
        formed += whole != "(null)" ? 1 : 0;
        EXPECT_EQ(fromSplit, whole) << a << (code == VectorProductCode::kDot ? " . " : " x ") << b;
        EXPECT_EQ(Logged(log()), wholeMessages) << a << " with " << b;
      }
    }
  }
  EXPECT_GT(formed, 150);  // the products were formed, not refused
  // Operands that are refused are refused the same way, each time they are used.
  const struct {
    const char* left;
    const char* right;
  } refused[] = {{"L", "Nx>"}, {"Nx>", "L"}, {"Nx>^2", "Ny>"}, {"Ax>", "Nx>"}};
  for (const auto& c : refused) {
    ExprNode* operand = Eval(c.left);
    ExprNode* factor = Eval(c.right);
    SplitVectorOperand split(operand);
    for (int again = 0; again < 2; ++again) {
      log().Clear();
      EXPECT_EQ(DotOrCrossVectors(operand, factor, VectorProductCode::kDot), nullptr) << c.left;
      const std::vector<std::string> wholeMessages = Logged(log());
      log().Clear();
      EXPECT_EQ(DotOrCrossWithSplitOperand(split, factor, VectorProductCode::kDot), nullptr) << c.left;
      EXPECT_EQ(Logged(log()), wholeMessages) << c.left << " . " << c.right;
    }
  }
}

// Whether a vector can be written in a frame does not depend on how often, or in what order,
// each frame's basis vectors appear in it.
TEST_F(VectorsTest, ExpressibilityIsDecidedPerFrameMet) {
  ASSERT_EQ(Run("B_N = [cos(q),sin(q),0;-sin(q),cos(q),0;0,0,1]"), 1);
  const struct {
    const char* vector;
    const char* frame;
    bool expressible;
  } cases[] = {
      {"Bx> + L*By> + Bz>", "N", true},      {"Bx> + By> + Ax>", "N", false},
      {"Ax> + Bx> + By>", "N", false},       {"By> + Nx> + Bz> + Ny>", "N", true},
      {"Nx>*By> + Bx>*Ny>", "B", true},      {"Bx> + Ay> + Ax>", "B", false},
      {"0> + Nx>", "N", true},               {"Ax> + Ay>", "A", true},
  };
  for (const auto& c : cases) {
    ExprNode* v = Eval(c.vector);
    ASSERT_NE(v, nullptr) << c.vector;
    EXPECT_EQ(CanExpressVectorInFrame(v, Frame(c.frame)), c.expressible) << c.vector << " in " << c.frame;
  }
}

TEST_F(VectorsTest, MagnitudesUnitVectorsAndAngles) {
  EXPECT_EQ(Text(GetMagnitudeSquared(Eval("3*Nx> + 4*Ny>"), false)), "25");
  EXPECT_EQ(Text(GetMagnitudeToPower(Eval("3*Nx> + 4*Ny>"), 1.0, false)), "5");
  EXPECT_EQ(Text(GetMagnitudeToPower(Eval("3*Nx>"), 0.0, false)), "1");
  EXPECT_EQ(Text(MakeUnitVector(Eval("3*Nx> + 4*Ny>"), nullptr)), "0.6*Nx> + 0.8*Ny>");
  ExprNode* opposite = GetAngleBetweenVectors(Eval("Nx>"), Eval("-Nx>"), nullptr, false);
  ASSERT_NE(opposite, nullptr);
  EXPECT_NEAR(opposite->Number(), M_PI, 1e-15);
  ExprNode* right = GetAngleBetweenVectors(Eval("2*Nx>"), Eval("Ny>"), Eval("-Nz>"), false);
  ASSERT_NE(right, nullptr);
  EXPECT_NEAR(right->Number(), -M_PI / 2, 1e-15);
  // A zero cross product takes the sign +1.
  ExprNode* along = GetAngleBetweenVectors(Eval("Nx>"), Eval("-Nx>"), Eval("Nz>"), false);
  ASSERT_NE(along, nullptr);
  EXPECT_NEAR(along->Number(), M_PI, 1e-15);
  // In degrees, with the whole warning, once for the line.
  console_.Take();
  log().Clear();
  ExprNode* degrees = Eval("GetAngleBetweenVectorsDegrees(Nx>, Ny>) + GetAngleBetweenVectorsDegrees(Nx>, -Nx>)");
  ASSERT_NE(degrees, nullptr);
  EXPECT_NEAR(degrees->Number(), 270, 1e-12);
  EXPECT_EQ(log().Count("464"), 1u);
  const char* warning = "Warning: The angle is computed in  radians  and converted to  degrees  (times 180/pi).";
  EXPECT_NE(console_.Text().find(warning), std::string::npos) << console_.Text();
}

// The vector words at every scale from 1e-300 to 1e300, against closed forms held here: the
// magnitude scales with the vector, the unit vector and the angle do not change with it, and
// a dot or cross product is the product of the scales times that of the directions: a number
// when one can hold it, refused with message 367 (too large) or 368 (too small) when none
// can, never 0 and never numbers kept as written.
TEST_F(VectorsTest, VectorWordsAtEveryScale) {
  const double scales[] = {1e-300, 3.7e-250, 1e-200, 1e-160, 1e-100, 0.3, 1, 1e100, 1e160, 1e200, 0x1p1000, 1e300};
  const long double a[3] = {3, 4, 12};  // |a| = 13
  const long double b[3] = {-2, 1, 2};  // |b| = 3, a.b = 22, a x b = (-4, -30, 11)
  const long double cross[3] = {-4, -30, 11};
  auto vector = [](double s, const long double* v) {
    char text[200];
    std::snprintf(text, sizeof text, "%.17g*Nx> + %.17g*Ny> + %.17g*Nz>", static_cast<double>(s * v[0]),
                  static_cast<double>(s * v[1]), static_cast<double>(s * v[2]));
    return std::string(text);
  };
  auto fits = [](long double v) {
    const double d = static_cast<double>(v);
    return std::fabs(d) >= DBL_MIN && std::fabs(d) <= DBL_MAX;
  };
  // A number within a few roundings of want, or, when no number holds want, the message.
  auto expectNumber = [&](const std::string& text, long double want) {
    log().Clear();
    const ExprNode* r = Eval(text.c_str());
    if (!fits(want)) {
      EXPECT_EQ(r, nullptr) << text << " = " << Text(r);
      EXPECT_TRUE(log().Has(std::fabs(want) > 1 ? "367" : "368")) << text;
      return;
    }
    ASSERT_TRUE(r && r->kind == kNodeNumber && !r->next) << text << " = " << Text(r);
    EXPECT_NEAR(r->Number() / static_cast<double>(want), 1.0, 1e-15) << text;
  };
  auto expectComponents = [&](const std::string& text, long double scale, const long double* want) {
    log().Clear();
    const ExprNode* r = Eval(text.c_str());
    bool allFit = true;
    for (int k = 0; k < 3; ++k) allFit = allFit && fits(scale * want[k]);
    if (!allFit) {
      EXPECT_EQ(r, nullptr) << text << " = " << Text(r);
      EXPECT_TRUE(log().Has("367") || log().Has("368")) << text;
      return;
    }
    ASSERT_NE(r, nullptr) << text;
    double got[3];
    Components(r, {}, got);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(got[k] / static_cast<double>(scale * want[k]), 1.0, 1e-15) << text << " = " << Text(r);
    }
  };
  const long double unit[3] = {a[0] / 13, a[1] / 13, a[2] / 13};
  for (double s : scales) {
    const std::string va = vector(s, a);
    expectNumber("GetMagnitude(" + va + ")", 13.0L * s);
    expectNumber("GetMagnitudeSquared(" + va + ")", 169.0L * s * s);
    expectComponents("GetUnitVector(" + va + ")", 1, unit);
    for (double t : scales) {
      const std::string vb = vector(t, b);
      expectNumber("GetAngleBetweenVectors(" + va + ", " + vb + ")", std::acos(22.0L / 39.0L));
      expectNumber("Dot(" + va + ", " + vb + ")", 22.0L * s * t);
      expectComponents("Cross(" + va + ", " + vb + ")", static_cast<long double>(s) * t, cross);
    }
  }
  // One vector of two scales: the small part is lost in the magnitude, as in any sum, and
  // the unit vector's small component is too small for any number.
  expectNumber("GetMagnitude(1e300*Nx> + 1e-300*Ny>)", 1e300L);
  expectNumber("GetAngleBetweenVectors(1e300*Nx> + 1e-300*Ny>, Ny>)", std::acos(1e-600L));
  log().Clear();
  EXPECT_EQ(Eval("GetUnitVector(1e300*Nx> + 1e-300*Ny>)"), nullptr);
  EXPECT_TRUE(log().Has("368"));
}

// A vector that is zero up to rounding, written across frames (a dyadic times its inverse
// times Nx>, less Nx>), has a real magnitude near 0, and parallel vectors written across
// frames have the angle 0 (or pi): the square is a sum of squares and the cosine within
// [-1, 1] whatever the rounding.
TEST_F(VectorsTest, RoundingNeverMakesMagnitudesOrAnglesComplex) {
  ASSERT_NE(Run("SetAutoOverwrite(ALL)"), 0);
  const double angles[] = {0.3, 1.1, 1.3, 2.1};
  const double couplings[] = {0.9, 1.7};
  for (double angle : angles) {
    for (double coupling : couplings) {
      char text[200];
      std::snprintf(text, sizeof text, "B.RotateZ(N, %.17g)", angle);
      ASSERT_NE(Run(text), 0) << text;
      std::snprintf(text, sizeof text, "D>> = 2*Bx>*Bx> + 3*Ny>*Ny> + %.17g*Bx>*Ny> + 5*Nz>*Bz> + 1.3*By>*Nx>",
                    coupling);
      ASSERT_NE(Run(text), 0) << text;
      RunAll({"Di>> = GetInverse(D>>)", "r> = Dot(D>>, Dot(Di>>, Nx>)) - Nx>", "a> = 0.1*Nx> + 0.7*Ny> - 0.3*Bx>"});
      const std::string where = "angle " + std::to_string(angle) + ", coupling " + std::to_string(coupling);
      for (const char* magnitude : {"GetMagnitude(r>)", "GetMagnitudeSquared(r>)"}) {
        const ExprNode* m = Eval(magnitude);
        ASSERT_NE(m, nullptr) << magnitude;
        ASSERT_TRUE(m->kind == kNodeNumber && !m->next) << magnitude << " = " << Text(m) << ", " << where;
        EXPECT_GE(m->Number(), 0.0) << magnitude << ", " << where;
        EXPECT_LT(m->Number(), 1e-7) << magnitude << ", " << where;
      }
      for (const char* pair : {"GetAngleBetweenVectors(a>, a>)", "GetAngleBetweenVectors(a>, -2*a>)"}) {
        const ExprNode* a = Eval(pair);
        ASSERT_NE(a, nullptr) << pair;
        ASSERT_TRUE(a->kind == kNodeNumber && !a->next) << pair << " = " << Text(a) << ", " << where;
        EXPECT_EQ(a->Number(), pair[27] == '-' ? M_PI : 0.0) << pair << ", " << where;
      }
    }
  }
}

TEST_F(VectorsTest, ComponentMatricesAndVectorsFromThem) {
  Symbol* v = MatrixOf(VectorToComponentMatrix(Eval("L*Nx> - 2*Nz>"), Frame("N")));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->rows, 3u);
  EXPECT_EQ(Text(v->value.cells[0]) + "," + Text(v->value.cells[1]) + "," + Text(v->value.cells[2]), "L,0,-2");
  Symbol* d = MatrixOf(VectorToComponentMatrix(Eval("a*Nx>*Ny> + 1>>"), Frame("N")));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->rows * d->cols, 9u);
  EXPECT_EQ(Text(d->value.cells[1]), "a");  // row x, column y
  EXPECT_EQ(Text(d->value.cells[3]), "0");
  EXPECT_EQ(Text(d->value.cells[4]), "1");
  Symbol* zero = MatrixOf(Eval("[0,0,0;0,0,0;0,0,0]"));
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(Text(MakeDyadicFromMatrix(Frame("N"), *zero, "[...]", "Dyadic")), "0>>");
  Symbol* diagonal = MatrixOf(Eval("[0,0,0]"));
  EXPECT_EQ(Text(MakeDiagonalDyadicFromMatrix(Frame("N"), *diagonal, "[0,0,0]", "Dyadic")), "0>>");
  Symbol* column = MatrixOf(Eval("[1;L;0]"));
  EXPECT_EQ(Text(MakeVectorFromColumnMatrix(Frame("B"), *column, "[1;L;0]", "Vector")), "Bx> + L*By>");
  Symbol* two = MatrixOf(Eval("[1;2]"));
  EXPECT_EQ(MakeVectorFromColumnMatrix(Frame("B"), *two, "[1;2]", "Vector"), nullptr);
  EXPECT_TRUE(log().Has("194"));
  Symbol* skew = MatrixOf(MakeSkewMatrixOfVector(Eval("Nx> + 2*Ny> + 3*Nz>"), Frame("N")));
  ASSERT_NE(skew, nullptr);
  std::string cells;
  for (unsigned k = 0; k < 9; ++k) cells += Text(skew->value.cells[k]) + (k < 8 ? "," : "");
  EXPECT_EQ(cells, "0,-3,2,3,0,-1,-2,1,0");
  EXPECT_EQ(Text(TransposeDyadic(Eval("a*Nx>*Ny> + 1>>"))), "1>> + a*Ny>*Nx>");
  EXPECT_EQ(Text(GetTraceOfDyadic(Eval("a*Nx>*Nx> + 2*1>>"))), "6 + a");
  EXPECT_EQ(GetAxisOfAxisymmetricDyadic(Eval("2*1>> + 3*Nz>*Nz>")), FindSymbol("Nz>"));
  EXPECT_EQ(GetAxisOfAxisymmetricDyadic(Eval("2*1>> + 3*Nz>*Ny>")), nullptr);
}

TEST_F(VectorsTest, SoleFrameOfAVector) {
  uint32_t count = 0;
  EXPECT_EQ(GetSoleFrameOfVector(Eval("Bx> + 2*By> + 0>"), &count), &Frame("B"));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(GetSoleFrameOfVector(Eval("Bx> + Nx>"), &count), nullptr);
}

}  // namespace
