// The inverse of a dyadic: dotted with the dyadic on either side it gives the unit dyadic,
// checked numerically through the components in another frame.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "frames_fixture.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/mass/dyadic_inverse.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/vectors/vector_products.h"

namespace {

class DyadicInverseTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidFrame", "B"), 1);
    ASSERT_EQ(Declare("Variable", "q"), 1);
    ASSERT_EQ(Declare("Constant", "a, b, c"), 1);
  }
  // The components in N of the dyadic at the values must be the identity.
  void ExpectUnitDyadic(const ExprNode* dyadic, const std::map<std::string, double>& values, const std::string& what) {
    ASSERT_NE(dyadic, nullptr) << what;
    Symbol* m = MatrixOf(VectorToComponentMatrix(dyadic, Frame("N")));
    ASSERT_NE(m, nullptr) << what;
    for (unsigned r = 0; r < 3; ++r) {
      for (unsigned col = 0; col < 3; ++col) {
        EXPECT_NEAR(Cell(*m, r, col, values), r == col ? 1.0 : 0.0, 1e-12) << what << " " << r << col;
      }
    }
  }
};

TEST_F(DyadicInverseTest, TheInverseTimesTheDyadicIsTheUnitDyadic) {
  ASSERT_EQ(Run("B.RotateY(N,q)"), 1);
  const std::map<std::string, double> values{{"q", 0.9}, {"a", 2.0}, {"b", -0.5}, {"c", 3.0}};
  // A symbolic dyadic in B with an off-diagonal term, and one given in N that is expressed
  // in B by the Dot products.
  for (const char* text : {"a*Bx>*Bx>+b*By>*By>+c*Bz>*Bz>+a*Bx>*By>", "a*Nx>*Nx>+Ny>*Ny>+b*Nz>*Nz>+c*Nz>*Nx>"}) {
    ExprNode* d = Eval(text);
    ASSERT_NE(d, nullptr) << text;
    ExprNode* inverse = InvertDyadic(d, 4);
    ASSERT_NE(inverse, nullptr) << text;
    ExpectUnitDyadic(DotVectors(inverse, d), values, std::string(text) + " left");
    ExpectUnitDyadic(DotVectors(d, inverse), values, std::string(text) + " right");
  }
  // Through the evaluator, by either method word.
  for (const char* call : {"GetInverse(a*Bx>*Bx>+b*By>*By>+c*Bz>*Bz>+Bx>*Bz>)",
                           "GetInverse(Minors,a*Bx>*Bx>+b*By>*By>+c*Bz>*Bz>+Bx>*Bz>)"}) {
    ExprNode* inverse = Eval(call);
    ExprNode* d = Eval("a*Bx>*Bx>+b*By>*By>+c*Bz>*Bz>+Bx>*Bz>");
    ExpectUnitDyadic(DotVectors(inverse, d), values, call);
  }
}

TEST_F(DyadicInverseTest, UnitZeroSingularAndMixedDyadics) {
  EXPECT_EQ(Text(InvertDyadic(Eval("4*a*1>>"), 4)), "0.25/a*1>>");
  EXPECT_EQ(InvertDyadic(Eval("0*Nx>*Ny>"), 4), nullptr);
  EXPECT_EQ(log().Count("330"), 1u);
  EXPECT_EQ(log().ArgumentsOf("330"), std::vector<std::string>{"dyadic"});
  EXPECT_EQ(Text(InvertDyadic(Eval("0*Nx>*Ny>"), 8)), "0>>");
  EXPECT_EQ(InvertDyadic(Eval("Nx>*Nx>+Ny>*Ny>"), 4), nullptr);
  EXPECT_EQ(log().ArgumentsOf("332"), std::vector<std::string>{"N"});
  // Unit vectors of two frames that nothing relates: no one frame holds the components.
  EXPECT_EQ(InvertDyadic(Eval("Nx>*Bx>+Ny>*By>+Nz>*Bz>"), 4), nullptr);
  EXPECT_EQ(log().ArgumentsOf("331"), std::vector<std::string>{"Nx>*Bx> + Ny>*By> + Nz>*Bz>"});
  // The trace and transpose of a dyadic through the evaluator.
  EXPECT_EQ(Show("GetTrace(a*Nx>*Nx>+b*Ny>*Nx>+c*Nz>*Nz>)"), "a + c");
  EXPECT_EQ(Show("GetTranspose(a*Nx>*Ny>+b*Ny>*Nz>)"), "a*Ny>*Nx> + b*Nz>*Ny>");
}

// A dyadic written across frames that rotations relate is worked on in one frame that holds
// it all: its inverse, and its eigenvectors as vectors of that frame.
TEST_F(DyadicInverseTest, ADyadicAcrossRelatedFramesHasAnInverseAndEigenvectors) {
  ASSERT_EQ(Run("B.RotateY(N, q)"), 1);
  const std::map<std::string, double> values{{"q", 0.9}, {"a", 2.0}, {"b", -0.5}, {"c", 3.0}};
  const char* mixed = "a*Bx>*Bx>+b*Ny>*Ny>+c*Nz>*Nz>+Bx>*Nz>";
  ExprNode* d = Eval(mixed);
  ExprNode* inverse = Eval((std::string("GetInverse(") + mixed + ")").c_str());
  ASSERT_NE(inverse, nullptr) << console_.Text();
  ExpectUnitDyadic(DotVectors(inverse, d), values, "left");
  ExpectUnitDyadic(DotVectors(d, inverse), values, "right");
  // Eigenvectors of a numeric one: D . v = lambda v for each pair.
  ASSERT_EQ(Declare("RigidFrame", "C"), 1);
  ASSERT_EQ(Run("C.RotateZ(N, 0.4)"), 1);
  ASSERT_EQ(Run("D>> = 2*Cx>*Cx> + 3*Ny>*Ny> + Nz>*Nz> + Cx>*Ny> + Ny>*Cx>"), 1) << console_.Text();
  ASSERT_EQ(Run("e = GetEigen(D>>, V)"), 1) << console_.Text();
  for (int k = 1; k <= 3; ++k) {
    const std::string residual = "GetMagnitude(Dot(D>>, V[" + std::to_string(k) + "]) - e[" + std::to_string(k) +
                                 "]*V[" + std::to_string(k) + "])";
    EXPECT_NEAR(Value(Eval(residual.c_str()), {}), 0.0, 1e-12) << residual;
    EXPECT_NEAR(Value(Eval(("GetMagnitude(V[" + std::to_string(k) + "])").c_str()), {}), 1.0, 1e-12) << k;
  }
}

// A singular dyadic is refused with the dyadic's own message, without the components'
// messages or a line holding a zero element; a diagonal matrix names its zero element only.
TEST_F(DyadicInverseTest, SingularDyadicsAndMatricesSayWhyOnce) {
  const struct {
    const char* call;
    const char* message;
  } cases[] = {{"GetInverse(Nx>*Nx> + Ny>*Ny>)", "332"}, {"GetInverse([2, 0; 0, 0])", "338"}};
  for (const auto& c : cases) {
    log().Clear();
    console_.Take();
    EXPECT_EQ(Eval(c.call), nullptr) << c.call;
    EXPECT_TRUE(log().Has(c.message)) << c.call;
    EXPECT_EQ(log().Has("338"), std::string(c.message) == "338") << c.call;
    EXPECT_EQ(console_.Text().find("Error: 0"), std::string::npos) << console_.Text();
  }
}

}  // namespace
