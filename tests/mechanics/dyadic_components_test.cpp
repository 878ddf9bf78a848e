// Dyadics through their component matrices: the determinant and the trace of a dyadic equal
// those of its components in any frame (written in one frame or in several), and the
// older dialect's Represent turns component matrices into vectors, dyadics and triadics and
// back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/vectors/vector_products.h"

namespace {

std::vector<std::string> Numbers(const MessageLog& log) {
  std::vector<std::string> out;
  for (const LoggedMessage& m : log.messages()) out.push_back(m.number);
  return out;
}

class DyadicComponentsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidFrame", "A, B, C"), 1);
    ASSERT_EQ(Declare("Variable", "q, p"), 1);
    ASSERT_EQ(Declare("Constant", "a, b, c"), 1);
    ASSERT_EQ(Run("B.RotateZ(N, q)"), 1);
    ASSERT_EQ(Run("A.RotateX(B, p)"), 1);
  }
  // The trace of the numeric components of the dyadic in the frame.
  double ComponentTrace(const char* dyadic, const char* frame) {
    Symbol* m = MatrixOf(VectorToComponentMatrix(Eval(dyadic), Frame(frame)));
    EXPECT_NE(m, nullptr) << dyadic;
    return m ? Cell(*m, 0, 0, values_) + Cell(*m, 1, 1, values_) + Cell(*m, 2, 2, values_) : 0.0;
  }
  // The determinant of the numeric 3x3 components of the dyadic in the frame, by the rule of
  // Sarrus.
  double ComponentDeterminant(const char* dyadic, const char* frame) {
    Symbol* m = MatrixOf(VectorToComponentMatrix(Eval(dyadic), Frame(frame)));
    EXPECT_NE(m, nullptr) << dyadic;
    if (!m) return 0.0;
    auto e = [&](unsigned r, unsigned col) { return Cell(*m, r, col, values_); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
  }
  double Evaluated(const std::string& call) { return Value(Eval(call.c_str()), values_); }

  const std::map<std::string, double> values_{{"q", 0.7}, {"p", -1.3}, {"a", 2.0}, {"b", -0.5}, {"c", 3.0}};
};

TEST_F(DyadicComponentsTest, TheDeterminantAndTraceOfADyadicDoNotDependOnItsFrame) {
  const char* dyadics[] = {
      "a*Bx>*Bx> + b*By>*By> + c*Bz>*Bz> + a*Bx>*By> + Bz>*Bx>",  // one frame, off-diagonal terms
      "a*Bx>*Nx> + b*Ny>*By> + c*Bz>*Nz>",                         // two frames joined by B_N
      "Ax>*Nx> + Ay>*Ny> + Az>*Nz>",                               // a rotation, composed through B
      "2*1>> + a*Ax>*Nx> + b*Ny>*Bz>",                             // the unit dyadic and three frames
  };
  for (const char* d : dyadics) {
    const double inN = ComponentDeterminant(d, "N");
    EXPECT_NEAR(inN, ComponentDeterminant(d, "A"), 1e-12) << d;
    EXPECT_NEAR(Evaluated(std::string("GetDeterminant(") + d + ")"), inN, 1e-12) << d;
    EXPECT_NEAR(Evaluated(std::string("GetDeterminant(Minors, Express(") + d + ", B))"), inN, 1e-12) << d;
    const double traceInN = ComponentTrace(d, "N");
    EXPECT_NEAR(traceInN, ComponentTrace(d, "A"), 1e-12) << d;
    EXPECT_NEAR(Evaluated(std::string("GetTrace(") + d + ")"), traceInN, 1e-12) << d;
  }
  EXPECT_NEAR(Evaluated("GetDeterminant(Ax>*Nx> + Ay>*Ny> + Az>*Nz>)"), 1.0, 1e-12);
  EXPECT_EQ(Show("GetDeterminant(3*a*1>>)"), "27*a^3");
  EXPECT_EQ(Show("GetDeterminant(0>>)"), "0");
  EXPECT_EQ(Show("GetDeterminant(a*Bx>*Nx> + Ny>*By>)"), "0");  // rank two
  EXPECT_TRUE(log().messages().empty());
}

TEST_F(DyadicComponentsTest, ADyadicOfUnrelatedFramesHasNoDeterminant) {
  ASSERT_EQ(Declare("RigidFrame", "K"), 1);
  EXPECT_EQ(Eval("GetDeterminant(Kx>*Nx> + Ky>*Ny>)"), nullptr);
  EXPECT_EQ(Numbers(log()), (std::vector<std::string>{"331", "077", "156"}));
  EXPECT_EQ(Eval("GetDeterminant(Nx>)"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("180"), (std::vector<std::string>{"Nx>", "GetDeterminant"}));
}

TEST_F(DyadicComponentsTest, RepresentConvertsBetweenComponentsAndVectors) {
  GetSettings().legacyDefaults = true;
  EXPECT_EQ(Show("Represent([a, b, c], N)"), "a*Nx> + b*Ny> + c*Nz>");
  EXPECT_EQ(Show("Represent([0, 0, 0], N)"), "0>");
  EXPECT_EQ(Show("Represent([a, 0, 0; 0, b, 0; 0, 0, c], B)"), "a*Bx>*Bx> + b*By>*By> + c*Bz>*Bz>");
  EXPECT_EQ(Show("Represent(GetZeroMatrix(9, 1), B)"), "0>>");
  // A triadic's 27 components, in the order of the digits of the element number.
  EXPECT_EQ(Show("Represent(Represent(Nx>*Ny>*Nz>, N), N)"), "Nx>*Ny>*Nz>");
  // Components of a vector of N in B, checked against the rotation B_N.
  Symbol* m = MatrixOf(Eval("Represent(a*Nx> + b*Ny>, B)"));
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(Cell(*m, 0, 0, values_), 2.0 * std::cos(0.7) - 0.5 * std::sin(0.7), 1e-12);
  EXPECT_NEAR(Cell(*m, 1, 0, values_), -2.0 * std::sin(0.7) - 0.5 * std::cos(0.7), 1e-12);
  EXPECT_NEAR(Cell(*m, 2, 0, values_), 0.0, 1e-12);
  EXPECT_EQ(Show("Represent(Represent(a*Bx>*Ny> + Bz>*Bz>, B), B)"), Show("Express(a*Bx>*Ny> + Bz>*Bz>, B)"));
  EXPECT_TRUE(log().messages().empty());

  struct Refusal {
    const char* call;
    std::vector<std::string> numbers;
  };
  for (const Refusal& r : std::initializer_list<Refusal>{
           {"Represent([1, 2], N)", {"247", "077", "156"}},
           {"Represent(a, N)", {"520", "180", "077", "156"}},
           {"Represent(Nx>, Q)", {"797", "077", "156"}},
           {"Represent([1, 2, 3])", {"187", "077", "156"}},
       }) {
    log().Clear();
    EXPECT_EQ(Eval(r.call), nullptr) << r.call;
    EXPECT_EQ(Numbers(log()), r.numbers) << r.call;
  }
  // Outside the older dialect the word is refused with the names that replaced it.
  GetSettings().legacyDefaults = false;
  log().Clear();
  EXPECT_EQ(Eval("Represent([a, b, c], N)"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("030"), (std::vector<std::string>{"Represent", "Matrix, Vector, and Dyadic"}));
}

}  // namespace
