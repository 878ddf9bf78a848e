// Partial angular velocities against central differences of the angular velocity with respect
// to each generalized speed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "frames_fixture.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/kinematics/partial_angular_velocity.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

class AngularPartialsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidFrame", "A, B, C"), 1);
    ASSERT_EQ(Declare("Variable", "q1', q2', u1', u2'"), 1);
    ASSERT_NE(Eval("SetGeneralizedSpeed(u1,u2)"), nullptr);
  }
  // The rates q1' and q2' the speeds give (w is written with the rates).
  static void WithRates(std::map<std::string, double>& v) {
    v["q1'"] = v["u1"] + v["u2"] * std::sin(v["q2"]);
    v["q2'"] = v["u1"] * v["u2"] + std::cos(v["q1"]) * v["u2"] * v["u2"];
  }
  // The components of a vector in B's basis at the values.
  std::array<double, 3> InB(const ExprNode* v, const std::map<std::string, double>& values) {
    std::array<double, 3> c{};
    for (unsigned k = 0; k < 3; ++k) {
      ExprNode* dot = DotVectors(NewSymbolNode(&Frame("B").basis[k]), v);
      c[k] = dot ? Value(dot, values) : NAN;
    }
    return c;
  }
};

TEST_F(AngularPartialsTest, EachPartialIsTheDerivativeWithRespectToItsSpeed) {
  ASSERT_EQ(Run("A.RotateZ(N,q1)"), 1);
  ASSERT_EQ(Run("B.RotateX(A,q2)"), 1);
  // Speeds that enter the rates nonlinearly, so that the partials depend on them.
  ASSERT_EQ(Run("q1'=u1+u2*sin(q2)"), 1);
  ASSERT_EQ(Run("q2'=u1*u2+cos(q1)*u2^2"), 1);
  Symbol* partials = MatrixOf(GetPartialAngularVelocityMatrix(Frame("B"), Frame("N"), "GetPartialAngularVelocity", nullptr));
  ASSERT_NE(partials, nullptr);
  ASSERT_EQ(CountMatrixCells(*partials), 2u);
  ExprNode* w = ComposeAngularVelocityBetween(Frame("B"), Frame("N"));
  ASSERT_NE(w, nullptr);
  std::map<std::string, double> values{{"q1", 0.4}, {"q2", -1.1}, {"u1", 0.7}, {"u2", -0.3}};
  const double h = 1e-6;
  for (unsigned k = 0; k < 2; ++k) {
    const std::string speed = k == 0 ? "u1" : "u2";
    auto up = values, down = values;
    up[speed] += h;
    down[speed] -= h;
    WithRates(up);
    WithRates(down);
    const auto wUp = InB(w, up), wDown = InB(w, down);
    const auto partial = InB(partials->value.cells[k], values);
    for (unsigned axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(partial[axis], (wUp[axis] - wDown[axis]) / (2 * h), 1e-7) << speed << " axis " << axis;
    }
  }
  // One speed named: a single partial, equal to the second of the whole row.
  Symbol* second = MatrixOf(GetPartialAngularVelocityMatrix(Frame("B"), Frame("N"), "GetPartialAngularVelocity", "u2"));
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(CountMatrixCells(*second), 1u);
  EXPECT_EQ(Text(second->value.cells[0]), Text(partials->value.cells[1]));
}

TEST_F(AngularPartialsTest, UnrelatedFramesAndNonSpeedsAreReported) {
  EXPECT_EQ(GetPartialAngularVelocityMatrix(Frame("C"), Frame("N"), "GetPartialAngularVelocity", nullptr), nullptr);
  EXPECT_EQ(log().Count("335"), 1u);
  ASSERT_EQ(Run("A.RotateZ(N,q1)"), 1);
  EXPECT_EQ(GetPartialAngularVelocityMatrix(Frame("A"), Frame("N"), "GetPartialAngularVelocity", "q1"), nullptr);
  EXPECT_EQ(log().Count("180"), 1u);
  // A frame fixed in the other has no partials but zeros.
  ASSERT_EQ(Run("q1'=u1"), 1);
  Symbol* zero = MatrixOf(GetPartialAngularVelocityMatrix(Frame("N"), Frame("N"), "GetPartialAngularVelocity", nullptr));
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(Text(zero->value.cells[0]), "0>");
}

}  // namespace
