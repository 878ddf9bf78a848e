// Mass, charge and inertia, and the kinematics of points: the forms of SetInertia with their
// checks, the parallel-axis rule against a hand result, and velocities and accelerations by
// the two-point and one-point theorems against finite differences of the positions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "frames_fixture.h"
#include "interpreter/settings/settings.h"

namespace {

// q(t) = 0.3 + 0.8 t + 0.5 sin 1.3t and x(t) = 1.1 - 0.4 t + 0.9 sin 0.7t with derivatives.
std::map<std::string, double> MotionAt(double t) {
  return {{"q", 0.3 + 0.8 * t + 0.5 * std::sin(1.3 * t)},
          {"q'", 0.8 + 0.65 * std::cos(1.3 * t)},
          {"q''", -0.845 * std::sin(1.3 * t)},
          {"x", 1.1 - 0.4 * t + 0.9 * std::sin(0.7 * t)},
          {"x'", -0.4 + 0.63 * std::cos(0.7 * t)},
          {"x''", -0.441 * std::sin(0.7 * t)},
          {"L", 0.7},
          {"m", 2.5}};
}

class PointsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("Point", "P, Q"), 1);
    ASSERT_EQ(Declare("Variable", "q'', x''"), 1);
    ASSERT_EQ(Declare("Constant", "L, m"), 1);
  }
  // The N component of a vector text at time t.
  double Component(const std::string& vector, const char* unit, double t) {
    const std::string text = "Dot(" + vector + ", " + unit + ")";
    return Value(Eval(text.c_str()), MotionAt(t));
  }
};

TEST_F(PointsTest, InertiaFormsAndTheirChecks) {
  struct Case {
    const char* statement;
    const char* shown;    // I_B_Bcm>> afterwards (null: unchanged check skipped)
    const char* message;  // a message the statement gives, or null
  };
  const Case cases[] = {
      {"B.SetInertia(Bcm, J, J, J)", "J*1>>", nullptr},
      {"B.SetInertia(Bcm, A, A, C)", "A*1>> + (C-A)*Bz>*Bz>", "608"},
      {"B.SetInertia(Bcm, 1, 2, 5)", "Bx>*Bx> + 2*By>*By> + 5*Bz>*Bz>", "813"},
      {"B.SetInertia(Bcm, -1, 2, 2)", nullptr, "812"},
      {"B.SetInertia(Bcm, 0, 0, 3)", nullptr, "820"},
      {"B.SetInertia(Bcm, 2, 2, 2, 1.5, 0, 0)", nullptr, "815"},
      {"B.SetInertia(Bcm, 2, 3, 4, 0.5, 0, 0)", "2*Bx>*Bx> + 0.5*Bx>*By> + 0.5*By>*Bx> + 3*By>*By> + 4*Bz>*Bz>",
       nullptr},
      {"B.SetInertia(Bcm, N, 1, 2, 3)", "Nx>*Nx> + 2*Ny>*Ny> + 3*Nz>*Nz>", nullptr},
      {"B.SetInertia(Bcm, [1; 2; 3])", "Bx>*Bx> + 2*By>*By> + 3*Bz>*Bz>", nullptr},
      {"B.SetInertia(Bcm, Nope, 1, 2, 3)", nullptr, "811"},
      {"B.SetInertia(Bcm, 1, 2)", nullptr, "187"},
      {"P.SetInertia(Bcm, 1, 2, 3)", nullptr, "798"},
  };
  for (const Case& c : cases) {
    log().Clear();
    Run(c.statement);
    if (c.message) {
      EXPECT_TRUE(log().Has(c.message)) << c.statement;
    }
    if (c.shown) {
      EXPECT_EQ(Show("I_B_Bcm>>"), c.shown) << c.statement;
    }
  }
  // Within the tolerance the products pass: 2*|Ixy| = Izz + 1e-9.
  log().Clear();
  Run("B.SetInertia(Bcm, 3, 3, 2, 1.0000000005, 0, 0)");
  EXPECT_FALSE(log().Has("815"));
  // Mass and charge.
  log().Clear();
  Run("Bcm.SetMass(-1)");
  EXPECT_TRUE(log().Has("819"));
  EXPECT_EQ(Eval("P.GetCharge()"), nullptr);
  EXPECT_TRUE(log().Has("257"));
  Run("P.SetCharge(e)");
  EXPECT_EQ(Show("P.GetCharge()"), "e");
}

TEST_F(PointsTest, ParallelAxisRuleAgainstAHandResult) {
  Run("B.RotateZ(N, q)");
  Run("Bcm.SetPosition(Bo, L*Bx> + 2*L*By>)");
  Run("B.SetMass(m)");
  Run("B.SetInertia(Bcm, 1, 2, 3)");
  // I about Bo = I_cm + m*(|r|^2 1 - r r), r = (L, 2L, 0) in B.
  const std::map<std::string, double> v = MotionAt(0.4);
  const double l = v.at("L"), mass = v.at("m");
  const double r[3] = {l, 2 * l, 0};
  const double central[3] = {1, 2, 3};
  const char* axes[3] = {"Bx>", "By>", "Bz>"};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double hand = (i == j ? central[i] : 0) +
                          mass * ((i == j ? r[0] * r[0] + r[1] * r[1] + r[2] * r[2] : 0) - r[i] * r[j]);
      const std::string text = std::string("Dot(") + axes[i] + ", Dot(I_B_Bo>>, " + axes[j] + "))";
      EXPECT_NEAR(Value(Eval(text.c_str()), v), hand, 1e-12) << i << j;
    }
  }
  EXPECT_TRUE(log().Has("239"));
  // Moved back to the mass centre from a dyadic given about another point.
  ASSERT_EQ(Declare("RigidBody", "C"), 1);
  Run("Ccm.SetPosition(Co, L*Cx>)");
  Run("C.SetMass(m)");
  Run("C.SetInertia(Co, 5, 6, 7)");
  const std::string ccm = Show("I_C_Ccm>>");
  EXPECT_NEAR(Value(Eval("Dot(Cy>, Dot(I_C_Ccm>>, Cy>))"), v), 6 - mass * l * l, 1e-12) << ccm;
}

TEST_F(PointsTest, VelocitiesAndAccelerationsAgainstFiniteDifferences) {
  // B turns about Nz by q; P moves along Bx at x from Bcm, which sits at L*By> from Bo = No.
  Run("B.RotateZ(N, q)");
  Run("Bo.SetPosition(No, 0>)");
  Run("Bo.SetVelocity(N, 0>)");
  Run("Bo.SetAcceleration(N, 0>)");
  Run("Bcm.SetPosition(Bo, L*By>)");
  Run("P.SetPosition(Bcm, x*Bx>)");
  struct Case {
    const char* velocity;
    const char* acceleration;
    const char* position;  // from No
  };
  const Case cases[] = {
      // two-point theorem: Bcm fixed on B
      {"Bcm.GetVelocity(N)", "Bcm.GetAcceleration(N)", "Bcm.GetPosition(No)"},
      // one-point theorem with the Coriolis term: P moves on B, Q is B's point where P is
      {"P.GetVelocity(N, Bcm, B, Q)", "P.GetAcceleration(N, Bcm, B, Q)", "P.GetPosition(No)"},
      // differentiation of a position in N
      {"P.GetVelocity(N, No)", "P.GetAcceleration(N, No)", "P.GetPosition(No)"},
  };
  const double t = 0.6, h = 1e-4;
  for (const Case& c : cases) {
    for (const char* unit : {"Nx>", "Ny>"}) {
      const double rm = Component(c.position, unit, t - h), r0 = Component(c.position, unit, t);
      const double rp = Component(c.position, unit, t + h);
      EXPECT_NEAR(Component(c.velocity, unit, t), (rp - rm) / (2 * h), 1e-7) << c.velocity << unit;
      EXPECT_NEAR(Component(c.acceleration, unit, t), (rp - 2 * r0 + rm) / (h * h), 1e-5) << c.acceleration << unit;
    }
  }
  // A stored velocity is used as it is, and the acceleration is its derivative in N.
  Run("Q.SetVelocity(N, x*Ny>)");
  EXPECT_EQ(Show("Q.GetVelocity(N)"), "x*Ny>");
  EXPECT_EQ(Show("Q.GetAcceleration(N)"), "x'*Ny>");
  EXPECT_TRUE(log().Has("011"));
  // The Coriolis term vanishes when B does not turn.
  Run("B.SetAngularVelocity(N, 0>)");
  EXPECT_EQ(Show("P.GetAcceleration(N, Bcm, B, Q)"), "x''*Bx>");
}

TEST_F(PointsTest, TheInertiaDeclarationNotesOnlyNamesDefinedBefore) {
  // The declaration belongs to the older dialect.
  GetSettings().legacyDefaults = true;
  ASSERT_EQ(Declare("Constant", "J"), 1);
  log().Clear();
  // I1 is new, J was declared, 2 and 3*m are values: only J was defined before.
  ASSERT_EQ(Declare("Inertia", "B, I1, J, 2, 3*m, 0, 0"), 1) << console_.Text();
  EXPECT_EQ(log().Count("612"), 1u);
  EXPECT_EQ(log().ArgumentsOf("612"), (std::vector<std::string>{"J", "B"}));
}

TEST_F(PointsTest, NoticesOfZeroInertiaAxesAndForcesOnLoosePoints) {
  // A body turning about an axis of zero inertia: notice 816, once.
  Run("B.SetInertia(Bcm, 0, 0, 3)");
  log().Clear();
  Run("B.SetAngularVelocity(N, q'*Bx>)");
  Run("B.SetAngularVelocity(N, 2*q'*Bx>)");
  EXPECT_EQ(log().Count("816"), 1u);
  // The zero is found whatever the other moments and products hold: a symbolic moment
  // decides nothing but its own axis.
  ASSERT_EQ(Declare("Constant", "J, K"), 1);
  const struct {
    const char* body;
    const char* measures;
    const char* axis;
    bool notice;
  } cases[] = {
      {"D1", "0, 0, J", "y", true},  {"D2", "0, 0, J", "z", false},         {"D3", "J, K, J", "y", false},
      {"D4", "J, 0, K, J, 0, 0", "y", true}, {"D5", "J - J, K, K", "x", true}, {"D6", "K, J, 0", "z", true},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Declare("RigidBody", c.body), 1) << c.body;
    RunAll({(std::string(c.body) + ".SetInertia(" + c.body + "cm, " + c.measures + ")").c_str()});
    log().Clear();
    RunAll({(std::string(c.body) + ".SetAngularVelocity(N, q'*" + c.body + c.axis + ">)").c_str()});
    EXPECT_EQ(log().Has("816"), c.notice) << c.body << ": " << c.measures << " about " << c.axis;
  }
  // A force on a point fixed in nothing, whose velocity holds variables: notice 765, once.
  Run("P.SetVelocity(N, x*Nx>)");
  log().Clear();
  Run("P.AddForce(Nx>)");
  Run("P.AddForce(Nx>)");
  EXPECT_EQ(log().Count("765"), 1u);
  // A velocity of constants only says nothing.
  Run("Q.SetVelocity(N, L*Nx>)");
  log().Clear();
  Run("Q.AddForce(Nx>)");
  EXPECT_FALSE(log().Has("765"));
}

TEST_F(PointsTest, RotationDyadicHoldsTheMatrixInOneBasis) {
  Run("B.RotateZ(N, q)");
  // Sum of R[i][j]*Bi>*Bj>: not the unit dyadic, and its B components are those of B_N.
  EXPECT_EQ(Show("B.GetRotationDyadic(N)"),
            "cos(q)*Bx>*Bx> + sin(q)*Bx>*By> - sin(q)*By>*Bx> + cos(q)*By>*By> + Bz>*Bz>");
  const std::map<std::string, double> v = MotionAt(0.3);
  EXPECT_NEAR(Value(Eval("Dot(Bx>, Dot(B.GetRotationDyadic(N), By>))"), v), std::sin(v.at("q")), 1e-12);
}

TEST_F(PointsTest, MethodCallMessages) {
  struct Case {
    const char* call;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"B.GetVelocity(N)", "210", "071"},  // not a point: names Bo and Bcm
      {"Z.GetVelocity(N)", "740", "740"},
      {"N.NoSuchWord(N)", "189", "189"},
      {"P.GetVelocity(N)", "335", "071"},
      {"P.GetPosition()", "187", "071"},
      {"Bcm.SetVelocity(Nx>)", "779", "071"},
      {"B.GetAngularVelocity()", "187", "071"},
  };
  for (const Case& c : cases) {
    log().Clear();
    EXPECT_EQ(Eval(c.call), nullptr) << c.call;
    ASSERT_FALSE(log().messages().empty()) << c.call;
    EXPECT_EQ(log().messages().front().number, c.first) << c.call;
    EXPECT_TRUE(log().Has(c.last)) << c.call;
  }
  log().Clear();
  Eval("B.GetVelocity(N)");
  EXPECT_TRUE(log().Has("211"));
}

}  // namespace

namespace {

// A position files no motion: a velocity or acceleration asked for without a theorem, that
// nothing gives, says how to give it and which point to form it from, wherever it is asked
// for (a method, a System sum); the form it names works. From itself a point's motion is its
// own, and its failure is said once.
TEST_F(PointsTest, AMotionThatNothingGivesSaysHowToGiveIt) {
  ASSERT_EQ(Declare("Particle", "R"), 1);
  RunAll({"B.RotateZ(N, q)", "P.SetPosition(No, -L*Bx>)", "R.SetMass(m)", "R.SetPosition(P, L*Nx>)"});
  const struct {
    const char* call;
    std::vector<std::string> note;  // the arguments of 954
  } cases[] = {
      {"P.GetVelocity(N)", {"velocity", "P", "N", "No", "Velocity"}},
      {"P.GetAcceleration(N)", {"acceleration", "P", "N", "No", "Acceleration"}},
      {"Q.GetVelocity(N)", {"velocity", "Q", "N", "No", "Velocity"}},
      {"v_R_N>", {"velocity", "R", "N", "P", "Velocity"}},
      {"R.GetKineticEnergy()", {"velocity", "R", "N", "P", "Velocity"}},
      {"R.GetEffectiveForce()", {"acceleration", "R", "N", "P", "Acceleration"}},
  };
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_EQ(Eval(c.call), nullptr) << c.call;
    EXPECT_EQ(log().ArgumentsOf("954"), c.note) << c.call << "\n" << console_.Text();
    EXPECT_EQ(log().Count("335"), 1u) << c.call;
  }
  // The form named: -L*q'*By>.
  for (const double t : {0.3, 1.7}) {
    EXPECT_NEAR(Component("P.GetVelocity(N, No)", "By>", t), -MotionAt(t).at("L") * MotionAt(t).at("q'"), 1e-12);
    EXPECT_NEAR(Component("P.GetVelocity(N, No)", "Bx>", t), 0, 1e-12);
  }
  log().Clear();
  EXPECT_EQ(Eval("Q.GetVelocity(N, Q)"), nullptr);
  EXPECT_EQ(log().Count("335"), 1u) << console_.Text();
  EXPECT_FALSE(log().Has("954"));
}

// The older two-point word becomes the SetVelocity statement: notice 029 once, the velocity
// of the two-point theorem, and a failure of the rewritten statement is reported under the
// words the user typed as well.
TEST_F(PointsTest, OlderTwoPointWordRunsAsTheCurrentStatement) {
  ASSERT_EQ(Declare("Point", "R"), 1);
  ASSERT_EQ(Run("B.RotateZ(N, q)"), 1);
  ASSERT_EQ(Run("v_P_N> = x'*Nx>"), 1);
  ASSERT_EQ(Run("Q.SetPosition(P, L*Bx>)"), 1);
  log().Clear();
  ASSERT_EQ(Run("V2PTS(N, B, P, Q)"), 1) << console_.Text();
  EXPECT_EQ(log().Count("029"), 1u);
  EXPECT_FALSE(log().Has("077"));
  for (double t : {0.0, 0.9}) {
    const auto v = MotionAt(t);
    EXPECT_NEAR(Component("v_Q_N>", "Nx>", t), v.at("x'") - v.at("L") * v.at("q'") * std::sin(v.at("q")), 1e-12);
    EXPECT_NEAR(Component("v_Q_N>", "Ny>", t), v.at("L") * v.at("q'") * std::cos(v.at("q")), 1e-12);
  }
  // R has neither a position nor a velocity: P.SetVelocity(N, R, B) fails.
  log().Clear();
  EXPECT_EQ(Run("V2PTS(N, B, R, P)"), 0);
  EXPECT_EQ(log().ArgumentsOf("077"), std::vector<std::string>{"V2PTS(N,B,R,P)"});
}

}  // namespace

namespace {

// Setting a point's motion by the one-point theorem files the coincident point's position
// (O takes P's place), and the motion filed agrees with differences of P's position.
TEST_F(PointsTest, TheCoincidentPointOfASetMotionIsFiled) {
  RunAll({"B.RotateZ(N, q)", "Bo.SetPosition(No, 0>)", "Bo.SetVelocity(N, 0>)", "Bo.SetAcceleration(N, 0>)",
          "P.SetPositionVelocityAcceleration(Bo, x*Bx>, B, O)"});
  EXPECT_TRUE(log().Has("751"));
  EXPECT_EQ(Show("p_Bo_O>"), "x*Bx>");
  EXPECT_EQ(Show("P.GetPosition(O)"), "0>");
  const double t = 0.6, h = 1e-4;
  for (const char* unit : {"Nx>", "Ny>"}) {
    const double rm = Component("P.GetPosition(No)", unit, t - h), r0 = Component("P.GetPosition(No)", unit, t);
    const double rp = Component("P.GetPosition(No)", unit, t + h);
    EXPECT_NEAR(Component("v_P_N>", unit, t), (rp - rm) / (2 * h), 1e-7) << unit;
    EXPECT_NEAR(Component("a_P_N>", unit, t), (rp - 2 * r0 + rm) / (h * h), 1e-5) << unit;
  }
}

}  // namespace

namespace {

// Measures whose Input values are equal (in the units of the active system) are equal
// measures: notice 846 for a pair, 845 for all three; different values say nothing.
TEST_F(PointsTest, MeasuresWithEqualInputValuesAreNoticed) {
  ASSERT_EQ(Declare("Constant", "Ia = 2, Ib = 2, Ic = 3, Jx = 2 kg*m^2, Jy = 2000 g*m^2, Ka = 5, Kb = 5, Kc = 5"), 1);
  const struct {
    const char* statement;
    const char* notice;  // null: neither 845 nor 846
  } cases[] = {
      {"B.SetInertia(Bcm, Ia, Ib, J)", "846"},
      {"B.SetInertia(Bcm, Jx, Jy, J)", "846"},
      {"B.SetInertia(Bcm, Ka, Kb, Kc)", "845"},
      {"B.SetInertia(Bcm, Ia, Ic, J)", nullptr},
  };
  for (const auto& c : cases) {
    log().Clear();
    RunAll({c.statement});
    EXPECT_EQ(log().Has("845"), c.notice && std::string(c.notice) == "845") << c.statement;
    EXPECT_EQ(log().Has("846"), c.notice && std::string(c.notice) == "846") << c.statement;
  }
  EXPECT_EQ(log().ArgumentsOf("846").size(), 0u);
  log().Clear();
  RunAll({"B.SetInertia(Bcm, Ia, Ib, J)"});
  EXPECT_EQ(log().ArgumentsOf("846"), (std::vector<std::string>{"SetInertia", "B", "Ia", "Ib"}));
}

}  // namespace
