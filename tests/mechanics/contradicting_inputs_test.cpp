// Inputs that would make the model another one are refused with a message and leave what was
// filed before; the sound forms next to them are taken. A table of refusals, then the forms
// that look alike but hold: a symmetric inertia written in other words, zero inertia as the
// zero dyadic, an angular velocity set to 0> that takes its old angular acceleration along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

class ContradictingInputsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    GetSettings().autoOverwrite = kOn;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("RigidFrame", "K"), 1);
    ASSERT_EQ(Declare("Constant", "th, al, Ixx, Iyy, Izz, Ixy, Iyx, k"), 1);
    ASSERT_EQ(Declare("Variable", "q'', y'"), 1);
    RunAll({"B.SetRotationMatrixZ(N, q)", "B.SetInertia(Bcm, 1, 2, 3)", "K.RotateY(N, th)"});
  }
  std::string Numbers() const {
    std::string out;
    for (const LoggedMessage& m : log_->messages()) out += (out.empty() ? "" : " ") + m.number;
    return out;
  }
};

TEST_F(ContradictingInputsTest, RefusedWithTheirMessageAndNothingChanged) {
  const struct {
    const char* statement;
    const char* message;
    const char* kept;   // an expression that still shows what was filed before
    const char* shown;  // its text
  } cases[] = {
      // The form from the rotation matrix takes its value from the matrix alone.
      {"B.SetAngularVelocityFromRotationMatrix(N, 5*q'*Bz>)", "187", "B.GetAngularVelocity(N)", "q'*Bz>"},
      // Inertia is symmetric: numbers, names and a dyadic given as it is.
      {"B.SetInertia(Bcm, [3, 0.1, 0; 0.5, 3, 0; 0, 0, 4])", "583", "I_B_Bcm>>",
       "Bx>*Bx> + 2*By>*By> + 3*Bz>*Bz>"},
      {"B.SetInertia(Bcm, [Ixx, Ixy, 0; Iyx, Iyy, 0; 0, 0, Izz])", "583", "I_B_Bcm>>",
       "Bx>*Bx> + 2*By>*By> + 3*Bz>*Bz>"},
      {"B.SetInertia(Bcm, 2*1>> + 0.2*Bx>*By>)", "583", "I_B_Bcm>>", "Bx>*Bx> + 2*By>*By> + 3*Bz>*Bz>"},
      {"B.SetInertia(Bcm, [1, 0, 0; 0, 2, 0; 1e-3, 0, 3])", "583", "I_B_Bcm>>", "Bx>*Bx> + 2*By>*By> + 3*Bz>*Bz>"},
      // A frame turned by a constant angle does not turn: no angular acceleration, whichever
      // way it is given.
      {"K.SetAngularAcceleration(N, th*Ky>)", "943", "K.GetAngularAcceleration(N)", "0>"},
      {"alf_K_N> = al*Kx>", "943", "alf_K_N>", "0>"},
      // A System named as an object could never be reached: the object is found first.
      {"System B(K)", "111", "B.GetMass()", "(null)"},
      {"System Bo(K)", "112", "Bo.GetPosition(Bo)", "0>"},
      // Mass and inertia are real: the imaginary unit, as typed or through a name, is refused.
      {"B.SetMass(sqrt(-1))", "664", "B.GetMass()", "(null)"},
      {"B.SetMass(2 + imaginary)", "664", "B.GetMass()", "(null)"},
      {"B.SetInertia(Bcm, sqrt(-1), 1, 1)", "664", "I_B_Bcm>>", "Bx>*Bx> + 2*By>*By> + 3*Bz>*Bz>"},
      {"B.SetInertia(Bcm, 1, 2, 3*imaginary)", "664", "I_B_Bcm>>", "Bx>*Bx> + 2*By>*By> + 3*Bz>*Bz>"},
  };
  for (const auto& c : cases) {
    log().Clear();
    const uint8_t result = Line(c.statement);
    EXPECT_TRUE(result == 0 || result == 253) << c.statement << "\n" << console_.Text();
    EXPECT_TRUE(log().Has(c.message)) << c.statement << ": " << Numbers();
    if (std::string(c.shown) != "(null)") {
      EXPECT_EQ(Show(c.kept), c.shown) << c.statement;
    }
  }
  // A value text longer than the limit is refused with the limit named.
  log().Clear();
  std::string sum = "1";
  while (sum.size() <= 200) sum += "+1";
  EXPECT_EQ(Line(("B.SetMass(" + sum + ")").c_str()), 0);
  EXPECT_EQ(log().ArgumentsOf("665"), std::vector<std::string>{"SetMass"}) << Numbers();
}

// Frames whose angular velocity is 0>: a new angular acceleration is refused, and one given
// before goes to 0> when the angular velocity does, so that alf_E_N> and E's angular
// acceleration are the same quantity.
TEST_F(ContradictingInputsTest, AFrameThatDoesNotTurnHasOneAngularAcceleration) {
  ASSERT_EQ(Declare("RigidFrame", "E"), 1);
  RunAll({"E.RotateZ(N, q)"});
  EXPECT_EQ(Show("alf_E_N>"), "q''*Ez>");
  log().Clear();
  RunAll({"E.SetAngularVelocity(N, 0>)"});
  EXPECT_EQ(log().ArgumentsOf("944"), (std::vector<std::string>{"alf_E_N>", "w_E_N>"}));
  EXPECT_EQ(Show("alf_E_N>"), "0>");
  EXPECT_EQ(Show("E.GetAngularAcceleration(N)"), "0>");
  log().Clear();
  EXPECT_EQ(Run("E.SetAngularAcceleration(N, al*Ez>)"), 0);
  EXPECT_EQ(log().ArgumentsOf("941"), (std::vector<std::string>{"E", "N", "w_E_N>"}));
  EXPECT_EQ(Show("alf_E_N>"), "0>");
  // Turning again, it takes an angular acceleration.
  RunAll({"E.SetAngularVelocity(N, q'*Ez>)", "E.SetAngularAcceleration(N, al*Ez>)"});
  EXPECT_EQ(Show("E.GetAngularAcceleration(N)"), "al*Ez>");
  EXPECT_EQ(Show("alf_E_N>"), "al*Ez>");
}

// Symmetric inertia in other words is taken, and zero inertia is the zero dyadic that adds
// to dyadics, from three measures, six, a matrix or a dyadic.
TEST_F(ContradictingInputsTest, SymmetricAndZeroInertiaAreTaken) {
  ASSERT_EQ(Declare("Constant", "a, b, c"), 1);
  for (const char* statement : {"B.SetInertia(Bcm, [Ixx, a*b, 0; b*a, Iyy, 0; 0, 0, Izz])",
                                "B.SetInertia(Bcm, [Ixx, (a+b)*c, 0; a*c+b*c, Iyy, 0; 0, 0, Izz])",
                                "B.SetInertia(Bcm, [1, 0.1, 0; 0.1000000000000001, 2, 0; 0, 0, 3])",
                                "B.SetInertia(Bcm, Ixx*1>> + k*(Bx>*By> + By>*Bx>))"}) {
    log().Clear();
    EXPECT_EQ(Run(statement), 1) << statement << "\n" << console_.Text();
    EXPECT_FALSE(log().Has("583")) << statement;
  }
  for (const char* statement : {"B.SetInertia(Bcm, 0, 0, 0)", "B.SetInertia(Bcm, 0, 0, 0, 0, 0, 0)",
                                "B.SetInertia(Bcm, [0, 0, 0])", "B.SetInertia(Bcm, [0,0,0; 0,0,0; 0,0,0])",
                                "B.SetMassInertia(0, 0, 0, 0)"}) {
    RunAll({"B.SetInertia(Bcm, 1, 2, 3)", statement});
    EXPECT_EQ(Show("I_B_Bcm>>"), "0>>") << statement;
    EXPECT_EQ(Show("I_B_Bcm>> + Nx>*Nx>"), "Nx>*Nx>") << statement;
  }
}

// A System of the Newtonian frame alone: the frame adds nothing (527), and the mass it has
// not is zero (a note, since a value follows); where no value follows it is an error.
TEST_F(ContradictingInputsTest, ASystemOfTheNewtonianFrameAlone) {
  ASSERT_EQ(Declare("System", "S4(N)"), 1);
  log().Clear();
  EXPECT_EQ(Show("S4.GetMass()"), "0");
  EXPECT_EQ(Numbers(), "527 942");
  log().Clear();
  EXPECT_EQ(Eval("S4.GetKineticEnergy()"), nullptr);
  EXPECT_EQ(Numbers().substr(0, 7), "527 804") << Numbers();
}

// Lagrange's statics from a potential differentiate by the coordinates: one that has a
// value is no free variable (085), and no rows are formed.
TEST_F(ContradictingInputsTest, APotentialIsNotDifferentiatedByACoordinateWithAValue) {
  RunAll({"SetGeneralizedCoordinate(q, y)", "y = 3"});
  log().Clear();
  EXPECT_EQ(Eval("System.GetStaticsLagrange(SystemPotential = k*y^2/2 + k*q^2)"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("085"), std::vector<std::string>{"y"});
  EXPECT_EQ(Eval("System.GetStaticsLagrange(AddPotential = k*y^2)"), nullptr);
}

}  // namespace

namespace {

// The rules of a physically possible inertia hold at every scale: the same measures times
// 1e-300, 1, 1e300 and near the end of the number range give the same warnings.
TEST_F(ContradictingInputsTest, InertiaRulesHoldAtEveryScale) {
  GetSettings().autoOverwrite = kAll;
  for (const char* scale : {"1e-300", "1", "1e300", "1e307"}) {
    const struct {
      const char* measures;  // each times the scale
      const char* warning;   // null: none
    } cases[] = {{"3, 1, 1", "813"}, {"2, 1, 1", nullptr}, {"10, 10, 10, 6, 0, 0", "815"}, {"4, 4, 4, 1, 0, 0", nullptr}};
    for (const auto& c : cases) {
      std::string args;
      std::string item;
      for (const char* p = c.measures;; ++p) {
        if (*p == ',' || *p == '\0') {
          args += (args.empty() ? "" : ", ") + item + "*" + scale;
          item.clear();
          if (*p == '\0') break;
        } else if (*p != ' ') {
          item += *p;
        }
      }
      log().Clear();
      const std::string statement = "B.SetInertia(Bcm, " + args + ")";
      ASSERT_NE(Line(statement.c_str()), 0) << statement << "\n" << console_.Text();
      for (const char* w : {"813", "815"}) {
        EXPECT_EQ(log().Has(w), c.warning && std::string(c.warning) == w) << statement << ": " << Numbers();
      }
    }
  }
}

}  // namespace
