// Partial velocities formed once per derivation of Kane's equations: what is handed out again
// is what forming them anew gives, and only for exactly the same expression and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "frames_fixture.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "mechanics/forces/generalized_forces.h"
#include "mechanics/kinematics/partial_velocity_reuse.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/paren_links.h"

namespace {

class PartialVelocityReuseTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidFrame", "A"), 1);
    ASSERT_EQ(Declare("Constant", "L, m, g"), 1);
    ASSERT_EQ(Declare("Variable", "q1', q2', u1', u2'"), 1);
    ASSERT_EQ(Run("speeds = SetGeneralizedSpeed(u1, u2)"), 1) << console_.Text();
    ASSERT_EQ(Run("A.RotateZ(N, q1)"), 1) << console_.Text();
  }
  // The texts of the partial velocities of the expression's text with respect to u1, u2.
  std::string Partials(const char* text) {
    ExprNode* v = Eval(text);
    if (!v) return "(no expression)";
    ExprNode** p = GetPartialsWithRespectToSpeeds(v, 2);
    return p ? Text(p[0]) + " | " + Text(p[1]) : "(failed)";
  }
};

TEST_F(PartialVelocityReuseTest, TheSameExpressionGetsWhatFormingThemAnewGives) {
  const std::string velocity = "L*u1*Ax> + (L + 2*L*cos(q2))*u2*(Ay> + Nx>) + u1*u2*Nz>";
  const std::string formed = Partials(velocity.c_str());
  ASSERT_EQ(formed.find("failed"), std::string::npos) << console_.Text();
  {
    const PartialVelocityReuse reuse;
    ASSERT_EQ(PartialVelocityReuse::Active(), &reuse);
    EXPECT_EQ(Partials(velocity.c_str()), formed);  // formed and remembered
    ExprNode* v = Eval(velocity.c_str());
    ASSERT_TRUE(reuse.Knows(v, 2));
    EXPECT_FALSE(reuse.Knows(v, 1));  // another count is another question
    EXPECT_EQ(Partials(velocity.c_str()), formed);  // handed out again
    // A copy handed out is a list of its own, its parentheses linked.
    ExprNode** p = GetPartialsWithRespectToSpeeds(v, 2);
    ASSERT_NE(p, nullptr);
    for (ExprNode* n = p[1]; n; n = n->next) {
      if (n->kind == kNodeOpen) {
        ASSERT_NE(n->value.partner, nullptr);
        EXPECT_EQ(n->value.partner->value.partner, n);
      }
    }
    // One token different, a number's bits or a referent, and it is not the same expression.
    for (const char* other : {"L*u1*Ax> + (L + 2.0000001*L*cos(q2))*u2*(Ay> + Nx>) + u1*u2*Nz>",
                              "L*u1*Ax> + (L + 2*L*cos(q1))*u2*(Ay> + Nx>) + u1*u2*Nz>",
                              "L*u1*Ax> + (L + 2*L*cos(q2))*u2*(Ay> + Nx>) + u1*u2*Ny>"}) {
      EXPECT_FALSE(reuse.Knows(Eval(other), 2)) << other;
    }
    // Nor under other settings that the forming reads.
    const auto autoZee = GetSettings().autoZee;
    GetSettings().autoZee = autoZee == kOn ? kOff : kOn;
    EXPECT_FALSE(reuse.Knows(v, 2));
    GetSettings().autoZee = autoZee;
    EXPECT_TRUE(reuse.Knows(v, 2));
  }
  EXPECT_EQ(PartialVelocityReuse::Active(), nullptr);
}

// A partial that is the zero node comes back as the zero node, one that is a zero vector
// as that vector.
TEST_F(PartialVelocityReuseTest, ZeroPartialsComeBackAsTheyWere) {
  const PartialVelocityReuse reuse;
  for (const char* text : {"L*u1*Ax>", "u1"}) {
    ExprNode** first = GetPartialsWithRespectToSpeeds(Eval(text), 2);
    ASSERT_NE(first, nullptr) << text;
    const bool sentinel[2] = {IsZeroSentinel(first[0]), IsZeroSentinel(first[1])};
    const std::string texts[2] = {Text(first[0]), Text(first[1])};
    ExprNode* v = Eval(text);
    ASSERT_TRUE(reuse.Knows(v, 2)) << text;
    ExprNode** again = GetPartialsWithRespectToSpeeds(v, 2);
    ASSERT_NE(again, nullptr) << text;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(IsZeroSentinel(again[i]), sentinel[i]) << text << " " << i;
      EXPECT_EQ(Text(again[i]), texts[i]) << text << " " << i;
    }
  }
}

// The derivation itself: gravity on the mass centres asks again for the partial velocities
// the inertia forces formed; the equations are those of the two-link pendulum either way.
TEST_F(PartialVelocityReuseTest, KanesEquationsWithGravityAreTheSameWithAndWithoutTheScope) {
  ASSERT_EQ(Declare("Particle", "P1, P2"), 1);
  RunAll({"q1' = u1", "q2' = u2", "P1.SetMass(m)", "P2.SetMass(m)",
          "p_No_P1> = L*(sin(q1)*Nx> - cos(q1)*Ny>)", "p_P1_P2> = L*(sin(q2)*Nx> - cos(q2)*Ny>)",
          "v_P1_N> = Dt(p_No_P1>, N)", "v_P2_N> = v_P1_N> + Dt(p_P1_P2>, N)", "a_P1_N> = Dt(v_P1_N>, N)",
          "a_P2_N> = Dt(v_P2_N>, N)", "System.AddForceGravity(-g*Ny>)", "k = GetDynamicsKane()"});
  EXPECT_EQ(PartialVelocityReuse::Active(), nullptr);
  // Without the scope: the inertia and active forces formed on their own.
  RunAll({"fs = System.GetGeneralizedEffectiveForce()", "frs = System.GetGeneralizedForce()"});
  Symbol* k = MatrixOf(Eval("k"));
  Symbol* fs = MatrixOf(Eval("fs"));
  Symbol* fr = MatrixOf(Eval("frs"));
  ASSERT_TRUE(k && fs && fr) << console_.Text();
  const std::map<std::string, double> at = {{"q1", 0.3}, {"q2", -1.1}, {"u1", 0.7}, {"u2", 1.9}, {"u1'", -0.4},
                                            {"u2'", 0.8}, {"L", 1.3}, {"m", 2.1}, {"g", 9.8}};
  for (unsigned r = 0; r < 2; ++r) {
    EXPECT_NEAR(Cell(*k, r, 0, at), Cell(*fs, r, 0, at) - Cell(*fr, r, 0, at), 1e-9) << r;
  }
  // And the closed form of the first row (both links' gravity on the first angle).
  const double s12 = std::sin(0.3 + 1.1), c12 = std::cos(0.3 + 1.1);
  EXPECT_NEAR(Cell(*k, 0, 0, at), 1.3 * 2.1 * (2 * 9.8 * std::sin(0.3) + 1.3 * s12 * 1.9 * 1.9 + 2 * 1.3 * -0.4 + 1.3 * c12 * 0.8),
              1e-9);
}

}  // namespace
