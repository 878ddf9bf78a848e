// Equations of motion of models whose equations are known in closed form, derived by Kane's
// and Lagrange's methods and compared numerically at random states.
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "frames_fixture.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/numeric_eval.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"

namespace {

class EquationsTest : public FramesTest {
 protected:
  // Sets a particle's mass from a text (the mass methods of the objects come separately).
  void SetMass(const char* particle, const char* text) {
    PointObject* p = FindPointOrParticle(particle);
    ASSERT_NE(p, nullptr) << particle;
    const NodeArenaMarkGuard mark;
    ExprNode* value = Eval(text);
    ASSERT_NE(value, nullptr) << text;
    p->mass = MakePersistentExpression(value);
  }
  // A free rigid body A with the body-axis angular velocity measures u1, u2, u3 as speeds
  // and coordinates q1, q2, q3 whose rates the kinematics statement gives (or not).
  void DeclareFreeBody(const char* constants, const char* kinematics) {
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "A"), 1);
    ASSERT_EQ(Declare("Constant", constants), 1);
    ASSERT_EQ(Declare("Variable", "q1', q2', q3', u1', u2', u3'"), 1);
    RunAll({"SetGeneralizedSpeed(u1, u2, u3)", "SetGeneralizedCoordinate(q1, q2, q3)", "A.SetInertia(Acm, I1, I2, I3)",
            "A.SetMass(1)", "Acm.SetVelocityAcceleration(N, 0>)", "A.SetAngularVelocity(N, u1*Ax> + u2*Ay> + u3*Az>)",
            kinematics});
  }
  // A matrix result of the text.
  Symbol* Matrix(const char* text) {
    ExprNode* node = Eval(text);
    Symbol* m = MatrixOf(node);
    EXPECT_NE(m, nullptr) << text << "\n" << console_.Text();
    return m;
  }
};

std::map<std::string, double> RandomState(std::mt19937& rng, std::initializer_list<const char*> names) {
  std::uniform_real_distribution<double> d(-1.5, 1.5);
  std::map<std::string, double> v;
  for (const char* n : names) v[n] = d(rng);
  return v;
}

// A pendulum on a cart with named speeds u = x' and w = phi': the accelerations bring in
// phi'^2, and both methods write their rows in the declared speeds. The rows against the
// closed form written here, at random states in which phi' holds a value unlike w's, so a
// row that still held phi' would miss.
TEST_F(EquationsTest, KaneAndLagrangeRowsAreInTheDeclaredSpeeds) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidFrame", "A"), 1);
  ASSERT_EQ(Declare("Particle", "C, Q"), 1);
  ASSERT_EQ(Declare("Constant", "m, L"), 1);
  ASSERT_EQ(Declare("Variable", "x'', phi'', u', w'"), 1);
  RunAll({"C.SetMass(m)", "Q.SetMass(m)", "SetGeneralizedSpeed(u, w)", "SetGeneralizedCoordinate(x, phi)", "x' = u",
          "phi' = w", "A.RotateZ(N, phi)", "C.Translate(No, x*Nx>)", "Q.Translate(C, L*Ax>)"});
  Symbol* kane = Matrix("System.GetDynamicsKane()");
  Symbol* lagrange = Matrix("System.GetDynamicsLagrange()");
  ASSERT_NE(kane, nullptr);
  ASSERT_NE(lagrange, nullptr);
  ASSERT_EQ(kane->rows, 2u);
  ASSERT_EQ(lagrange->rows, 2u);
  std::mt19937 rng(68);
  for (int i = 0; i < 4; ++i) {
    auto v = RandomState(rng, {"m", "L", "phi", "x", "u", "w", "u'", "w'"});
    v["phi'"] = v["w"] + 7.0;
    v["x'"] = v["u"] - 5.0;
    const double c = std::cos(v["phi"]), sn = std::sin(v["phi"]);
    const double row1 = v["m"] * (2 * v["u'"] - v["L"] * c * v["w"] * v["w"] - v["L"] * sn * v["w'"]);
    const double row2 = v["L"] * v["m"] * (v["L"] * v["w'"] - sn * v["u'"]);
    for (const Symbol* rows : {kane, lagrange}) {
      EXPECT_NEAR(Cell(*rows, 0, 0, v), row1, 1e-10) << Text(GetMatrixCellAt(*rows, 0, 0));
      EXPECT_NEAR(Cell(*rows, 1, 0, v), row2, 1e-10) << Text(GetMatrixCellAt(*rows, 1, 0));
    }
  }
}

TEST_F(EquationsTest, SimplePendulumKaneAndLagrangeMatchTheClosedForm) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("Point", "O(N)"), 1);
  ASSERT_EQ(Declare("Particle", "Q"), 1);
  ASSERT_EQ(Declare("Constant", "L, m, g"), 1);
  ASSERT_EQ(Declare("Variable", "q'', u'"), 1);
  RunAll({"x = SetGeneralizedSpeed(u)", "y = SetGeneralizedCoordinate(q)", "q' = u",
          "p_O_Q> = L*(sin(q)*Nx> - cos(q)*Ny>)", "v_Q_N> = L*u*(cos(q)*Nx> + sin(q)*Ny>)",
          "a_Q_N> = Dt(v_Q_N>, N)", "Force_Q> = -m*g*Ny>"});
  SetMass("Q", "m");
  Symbol* kane = Matrix("GetDynamicsKane()");
  ASSERT_NE(kane, nullptr);
  ASSERT_EQ(kane->rows, 1u);
  std::mt19937 rng(7);
  for (int i = 0; i < 5; ++i) {
    auto v = RandomState(rng, {"q", "u", "u'", "L", "m", "g"});
    const double expected = v["m"] * v["L"] * v["L"] * v["u'"] + v["m"] * v["g"] * v["L"] * std::sin(v["q"]);
    EXPECT_NEAR(Cell(*kane, 0, 0, v), expected, 1e-9) << Text(GetMatrixCellAt(*kane, 0, 0));
  }
}

}  // namespace

namespace {

TEST_F(EquationsTest, PendulumByLagrangeWithForcesAndWithAPotential) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("Particle", "Q"), 1);
  ASSERT_EQ(Declare("Constant", "L, m, g"), 1);
  ASSERT_EQ(Declare("Variable", "q''"), 1);
  RunAll({"y = SetGeneralizedCoordinate(q)", "v_Q_N> = L*q'*(cos(q)*Nx> + sin(q)*Ny>)", "Force_Q> = -m*g*Ny>"});
  SetMass("Q", "m");
  Symbol* withForces = Matrix("GetDynamicsLagrange()");
  Symbol* withPotential = Matrix("GetDynamicsLagrange(SystemPotential = -m*g*L*cos(q))");
  Symbol* statics = Matrix("GetStaticsLagrange(AddPotential = 0)");
  ASSERT_TRUE(withForces && withPotential && statics);
  std::mt19937 rng(11);
  for (int i = 0; i < 5; ++i) {
    auto v = RandomState(rng, {"q", "q'", "q''", "L", "m", "g"});
    const double expected = v["m"] * v["L"] * v["L"] * v["q''"] + v["m"] * v["g"] * v["L"] * std::sin(v["q"]);
    EXPECT_NEAR(Cell(*withForces, 0, 0, v), expected, 1e-9) << Text(GetMatrixCellAt(*withForces, 0, 0));
    EXPECT_NEAR(Cell(*withPotential, 0, 0, v), expected, 1e-9) << Text(GetMatrixCellAt(*withPotential, 0, 0));
    EXPECT_NEAR(Cell(*statics, 0, 0, v), -v["m"] * v["g"] * v["L"] * std::sin(v["q"]), 1e-9);
  }
}

}  // namespace

#include "interpreter/assignment/assignment_state.h"
#include "interpreter/names/find_symbol.h"
#include "mechanics/equations/speed_constraints.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

class ConstraintsTest : public EquationsTest {
 protected:
  // Two particles on a line, driven by a force on the first; speeds u1, u2 and their
  // derivatives registered.
  void DeclareTwoParticles() {
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("Particle", "P1, P2"), 1);
    ASSERT_EQ(Declare("Constant", "m1, m2, F"), 1);
    ASSERT_EQ(Declare("Variable", "u1', u2'"), 1);
    RunAll({"x = SetGeneralizedSpeed(u1, u2)", "v_P1_N> = u1*Nx>", "v_P2_N> = u2*Nx>", "a_P1_N> = u1'*Nx>",
            "a_P2_N> = u2'*Nx>", "Force_P1> = F*Nx>"});
    SetMass("P1", "m1");
    SetMass("P2", "m2");
  }
  // A disk of radius R rolling on a line, pushed by F and turned by Tq, with the coordinate
  // rates x', th' as speeds (or, named, the speeds u, w declared equal to them: x' = u,
  // th' = w) and the rolling constraint x' + R*th' = 0 in Dependent.
  void DeclareDiskOnALine(const char* constants, bool named = false) {
    GetSettings().autoZee = kOff;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "U"), 1);
    ASSERT_EQ(Declare("Constant", constants), 1);
    ASSERT_EQ(Declare("Variable", named ? "x', th', u', w'" : "x'', th''"), 1);
    const std::string x = named ? "u" : "x'", th = named ? "w" : "th'";
    const std::string speeds = "SetGeneralizedSpeed(" + x + ", " + th + ")";
    const std::string spin = "U.SetAngularVelocity(N, " + th + "*Nz>)";
    const std::string velocity = "Ucm.SetVelocity(N, " + x + "*Nx>)";
    const std::string rolling = "Dependent = [" + x + " + R*" + th + "]";
    RunAll({"SetGeneralizedCoordinate(x, th)", speeds.c_str(), "U.SetMass(m)", "U.SetInertia(Ucm, J, J, J)",
            spin.c_str(), velocity.c_str(), "Ucm.AddForce(F*Nx>)", "U.AddTorque(Tq*Nz>)", rolling.c_str()});
    if (named) RunAll({"x' = u", "th' = w"});
  }
  uint8_t Constrain(const char* text) {
    std::string copy(text);
    return ExecuteConstrainLists(copy.data());
  }
};

// The Constrain statement forms its equations with the equation-forming flag: the stale
// derivatives are dropped per set of solutions instead of per assignment, with the same
// solutions, coefficients and equations, and nothing is left pending afterwards.
TEST_F(ConstraintsTest, TheStatementFormsTheSameEquations) {
  DeclareTwoParticles();
  RunAll({"Dependent = [u1 + 2*u2]"});
  ASSERT_EQ(Run("Constrain(Dependent[u2])"), 1) << console_.Text();
  EXPECT_FALSE(GetAssignmentState().formingEquations);
  EXPECT_EQ(GetAssignmentState().pendingDerivativeReset, 0);
  EXPECT_EQ(Text(GetDynamicSystem().dependentCoefficients[0]), "-0.5");
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("u2'", false, false))), "-0.5*u1'");
  Symbol* kane = Matrix("GetDynamicsKane()");
  ASSERT_NE(kane, nullptr);
  ASSERT_EQ(kane->rows, 1u);
  std::map<std::string, double> v{{"m1", 2.0}, {"m2", 3.0}, {"F", 5.0}, {"u1'", 0.8}, {"u2'", -0.4}};
  // m1*u1' + m2*u2'*(-1/2) - F with u2' = -u1'/2.
  EXPECT_NEAR(Cell(*kane, 0, 0, v), 2.0 * 0.8 + 3.0 * 0.4 * 0.5 - 5.0, 1e-12) << Text(GetMatrixCellAt(*kane, 0, 0));
}

TEST_F(ConstraintsTest, DependentSpeedIsFoldedIntoTheIndependentOne) {
  DeclareTwoParticles();
  RunAll({"Dependent = [u1 + u2]"});
  ASSERT_EQ(Constrain("Dependent[u2]"), 1) << console_.Text();
  const DynamicSystem& d = GetDynamicSystem();
  ASSERT_NE(d.dependentCoefficients, nullptr);
  EXPECT_EQ(Text(d.dependentCoefficients[0]), "-1");
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("u2", false, false))), "-u1");
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("u2'", false, false))), "-u1'");
  Symbol* kane = Matrix("GetDynamicsKane()");
  ASSERT_NE(kane, nullptr);
  EXPECT_EQ(kane->rows, 1u);  // one equation per independent speed
  std::map<std::string, double> v{{"m1", 2.0}, {"m2", 3.0}, {"F", 5.0}, {"u1'", 0.7}, {"u2'", -0.7}};
  EXPECT_NEAR(Cell(*kane, 0, 0, v), (2.0 + 3.0) * 0.7 - 5.0, 1e-12) << Text(GetMatrixCellAt(*kane, 0, 0));
  EXPECT_FALSE(log().Has("624"));
  // Constrain succeeds once.
  EXPECT_EQ(Constrain("Dependent[u2]"), 0);
  EXPECT_TRUE(log().Has("393"));
}

TEST_F(ConstraintsTest, RefusedConstrainsLeaveNothingBehind) {
  DeclareTwoParticles();
  GetSettings().autoOverwrite = kAll;
  EXPECT_EQ(Constrain("Dependent[u2]"), 0);
  EXPECT_TRUE(log().Has("062"));
  EXPECT_EQ(Constrain("Dependent[u2], Auxiliary[u1], Dependent[u1]"), 0);
  EXPECT_TRUE(log().Has("187"));
  EXPECT_EQ(Constrain("Dependent[u2], Dependent[u1]"), 0);
  EXPECT_TRUE(log().Has("180"));
  // Not linear in the listed speed: not solved, and nothing stays constrained.
  RunAll({"Dependent = [u2^2 - u1]"});
  EXPECT_EQ(Constrain("Dependent[u2]"), 0);
  EXPECT_TRUE(log().Has("099"));
  EXPECT_FALSE(HasConstrainedSpeeds());
  EXPECT_EQ(GetSymbolValue(*FindSymbol("u2", false, false)), nullptr);
  // Repeated after the failures, it succeeds.
  RunAll({"Dependent = [u2 + u1]"});
  EXPECT_EQ(Constrain("Dependent[u2]"), 1) << console_.Text();
  EXPECT_TRUE(HasConstrainedSpeeds());
}

// A Constrain that fails at any step, from the solve to a dependent speed that is not linear
// in the others (whose partial velocities Kane's method takes from its coefficients), leaves
// nothing constrained: Kane's equations still hold both particles and both forces, as the
// reference written here says, and the command can be repeated until a linear constraint
// u2 = a*u1 + b succeeds; its one row is then the reference's rows folded by a.
TEST_F(ConstraintsTest, AFailedConstrainKeepsEveryBodyAndMayBeRepeated) {
  DeclareTwoParticles();
  ASSERT_EQ(Declare("Constant", "G"), 1);
  RunAll({"Force_P2> = G*Nx>"});
  GetSettings().autoOverwrite = kAll;
  const struct {
    const char* equation;
    const char* message;  // besides 099 when the solve ran
  } failures[] = {
      {"u2^2 - u1", "230"},           {"u2 + u1*u2 - 3", "662"}, {"u2 - u1^2", "662"},
      {"u2*u1 - 1", "662"},           {"u2 - sin(u1) + 2*u1", "662"}, {"u2 - abs(u1)", "662"},
  };
  std::mt19937 rng(72);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  for (const auto& f : failures) {
    log().Clear();
    const std::string statement = std::string("Dependent = [") + f.equation + "]";
    RunAll({statement.c_str()});
    EXPECT_EQ(Constrain("Dependent[u2]"), 0) << f.equation;
    EXPECT_TRUE(log().Has("099")) << f.equation << "\n" << console_.Text();
    EXPECT_TRUE(log().Has(f.message)) << f.equation << "\n" << console_.Text();
    EXPECT_FALSE(log().Has("121")) << f.equation;
    EXPECT_FALSE(HasConstrainedSpeeds()) << f.equation;
    for (const char* name : {"u2", "u2'"}) EXPECT_EQ(GetSymbolValue(*FindSymbol(name, false, false)), nullptr) << name;
    Symbol* kane = Matrix("GetDynamicsKane()");
    ASSERT_NE(kane, nullptr) << f.equation << "\n" << console_.Text();
    ASSERT_EQ(kane->rows, 2u) << f.equation;
    std::map<std::string, double> v{{"m1", value(rng)}, {"m2", value(rng)}, {"F", value(rng)},
                                    {"G", value(rng)},  {"u1'", value(rng)}, {"u2'", value(rng)}};
    // Each particle's row: m*a - force, whatever the sign convention, by magnitude and sum.
    const double r1 = v["m1"] * v["u1'"] - v["F"], r2 = v["m2"] * v["u2'"] - v["G"];
    EXPECT_NEAR(std::fabs(Cell(*kane, 0, 0, v)), std::fabs(r1), 1e-12) << f.equation;
    EXPECT_NEAR(std::fabs(Cell(*kane, 1, 0, v)), std::fabs(r2), 1e-12) << f.equation;
  }
  const double a = value(rng), b = value(rng);
  const std::string linear = "Dependent = [u2 - (" + std::to_string(a) + ")*u1 - (" + std::to_string(b) + ")]";
  RunAll({linear.c_str()});
  ASSERT_EQ(Constrain("Dependent[u2]"), 1) << console_.Text();
  Symbol* kane = Matrix("GetDynamicsKane()");
  ASSERT_NE(kane, nullptr);
  ASSERT_EQ(kane->rows, 1u);
  const double aa = std::stod(std::to_string(a));
  std::map<std::string, double> v{{"m1", 1.3}, {"m2", 0.7}, {"F", 2.1}, {"G", -0.9}, {"u1'", 0.4}};
  v["u2'"] = aa * v["u1'"];
  const double expected = (v["m1"] * v["u1'"] - v["F"]) + aa * (v["m2"] * v["u2'"] - v["G"]);
  EXPECT_NEAR(std::fabs(Cell(*kane, 0, 0, v)), std::fabs(expected), 1e-9) << Text(GetMatrixCellAt(*kane, 0, 0));
}

// A constraint among positions holds no speed: one message says to write it at the velocity
// level, and its time derivative is then solved.
TEST_F(ConstraintsTest, PositionLevelConstraintsAreRefusedWithTheirRemedy) {
  DeclareTwoParticles();
  ASSERT_EQ(Declare("Variable", "x1', x2'"), 1);
  ASSERT_EQ(Declare("Constant", "L"), 1);
  GetSettings().autoOverwrite = kAll;
  RunAll({"x1' = u1", "x2' = u2", "Dependent = [x2 - x1 - L]"});
  log().Clear();
  EXPECT_EQ(Constrain("Dependent[u2]"), 0);
  EXPECT_EQ(log().ArgumentsOf("623"), (std::vector<std::string>{"Constrain", "1", "Dependent"}));
  EXPECT_EQ(log().messages().size(), 1u);  // nothing about unknowns or right sides
  EXPECT_FALSE(HasConstrainedSpeeds());
  RunAll({"Dependent = [Dt(x2 - x1 - L)]"});
  ASSERT_EQ(Constrain("Dependent[u2]"), 1) << console_.Text();
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("u2", false, false))), "u1");
}

// A speed that a Solve writes in other speeds stays a speed: the equations are those of the
// free model, and a warning says so, once for each speed and method; a speed made dependent
// by Constrain says nothing.
TEST_F(ConstraintsTest, ASpeedSolvedFromOthersIsNamedWhenTheEquationsAreFormed) {
  DeclareTwoParticles();
  RunAll({"Solve([u1 + u2], u2)"});
  ASSERT_NE(GetSymbolValue(*FindSymbol("u2", false, false)), nullptr);
  for (const char* method : {"GetDynamicsKane()", "GetStaticsKane()", "GetGeneralizedEffectiveForce()"}) {
    log().Clear();
    ASSERT_NE(Matrix(method), nullptr) << method;
    EXPECT_EQ(log().Count("624"), 1u) << method;
    const std::vector<std::string> arguments = log().ArgumentsOf("624");
    ASSERT_EQ(arguments.size(), 3u) << method;
    EXPECT_EQ(arguments[0], "u2");
    EXPECT_EQ(arguments[1], "u1");
  }
}

TEST_F(ConstraintsTest, EquationsWithoutTheirListAreRefused) {
  DeclareTwoParticles();
  RunAll({"Auxiliary = [u1 - u2]", "Dependent = [u1 + u2]"});
  EXPECT_EQ(Constrain("Dependent[u2]"), 0);
  EXPECT_TRUE(log().Has("061"));
  EXPECT_FALSE(HasConstrainedSpeeds());
}

}  // namespace

namespace {

// An upright disk rolling without slipping: the centre's speeds u1, u2 depend on the spin
// speed u4 and the heading psi. Folded, (m*r^2 + J)*u4' = 0 and Id*u3' = 0.
TEST_F(ConstraintsTest, RollingDiskGivesOneEquationPerIndependentSpeed) {
  GetSettings().autoZee = kOff;
  ASSERT_NO_FATAL_FAILURE(DeclareRollingDisk());
  ASSERT_EQ(Constrain("Dependent[u1, u2]"), 1) << console_.Text();
  EXPECT_EQ(CountIndependentSpeeds(true), 2u);
  Symbol* kane = Matrix("GetDynamicsKane()");
  ASSERT_NE(kane, nullptr);
  ASSERT_EQ(kane->rows, 2u);
  std::mt19937 rng(3);
  for (int i = 0; i < 4; ++i) {
    auto v = RandomState(rng, {"psi", "u3", "u4", "u3'", "u4'", "r", "m", "J", "Id"});
    v["u1'"] = v["r"] * (v["u4'"] * std::cos(v["psi"]) - v["u4"] * v["u3"] * std::sin(v["psi"]));
    v["u2'"] = v["r"] * (v["u4'"] * std::sin(v["psi"]) + v["u4"] * v["u3"] * std::cos(v["psi"]));
    EXPECT_NEAR(Cell(*kane, 0, 0, v), v["Id"] * v["u3'"], 1e-9) << Text(GetMatrixCellAt(*kane, 0, 0));
    EXPECT_NEAR(Cell(*kane, 1, 0, v), (v["m"] * v["r"] * v["r"] + v["J"]) * v["u4'"], 1e-9)
        << Text(GetMatrixCellAt(*kane, 1, 0));
  }
}

// Lagrange's method after Constrain, with the coordinate rates as speeds: the rows of the
// free coordinates combined as the constraint lets them move. A disk rolling on a line
// (x' = -R*th') gives F*R + (J + m*R^2)*th'' - Tq; a disk rolling on a plane, whose centre's
// rates depend on its heading, gives Kane's equations.
TEST_F(ConstraintsTest, LagrangeAfterConstrainFoldsTheRowsOfTheDependentSpeeds) {
  DeclareDiskOnALine("R, m, J, F, Tq");
  ASSERT_EQ(Constrain("Dependent[x']"), 1) << console_.Text();
  Symbol* lagrange = Matrix("GetDynamicsLagrange()");
  ASSERT_NE(lagrange, nullptr);
  ASSERT_EQ(CountMatrixCells(*lagrange), 1u) << Text(GetMatrixCellAt(*lagrange, 0, 0));
  std::map<std::string, double> v{{"R", 0.5}, {"m", 2}, {"J", 0.3}, {"F", 1}, {"Tq", 3}, {"th''", 0.7}};
  EXPECT_NEAR(Cell(*lagrange, 0, 0, v), 1 * 0.5 + (0.3 + 2 * 0.25) * 0.7 - 3, 1e-12)
      << Text(GetMatrixCellAt(*lagrange, 0, 0));
}

// The statics of Lagrange's method after Constrain are those its dynamics subtract: the row of
// x folded into the row of th, as a virtual displacement dx = -R*dth carries it. For the
// rolling disk the generalized force of th is Tq - F*R; a potential V(x) adds R*dV/dx.
TEST_F(ConstraintsTest, LagrangeStaticsAfterConstrainAgreeWithTheDynamicsAndWithKane) {
  DeclareDiskOnALine("R, m, J, F, Tq, k");
  // Before Constrain: one row per coordinate.
  Symbol* free = Matrix("GetStaticsLagrange(AddPotential = 0)");
  ASSERT_NE(free, nullptr);
  ASSERT_EQ(CountMatrixCells(*free), 2u);
  ASSERT_EQ(Constrain("Dependent[x']"), 1) << console_.Text();
  Symbol* statics = Matrix("GetStaticsLagrange(AddPotential = 0)");
  Symbol* withSpring = Matrix("GetStaticsLagrange(AddPotential = k*x^2/2)");
  Symbol* spring = Matrix("GetStaticsLagrange(SystemPotential = k*x^2/2)");
  Symbol* kane = Matrix("GetStaticsKane()");
  Symbol* dynamics = Matrix("GetDynamicsLagrange(AddPotential = k*x^2/2)");
  ASSERT_TRUE(statics && withSpring && spring && kane && dynamics);
  for (const Symbol* m : {statics, withSpring, spring, kane, dynamics}) {
    ASSERT_EQ(CountMatrixCells(*m), 1u) << Text(GetMatrixCellAt(*m, 0, 0));
  }
  std::mt19937 rng(17);
  for (int i = 0; i < 3; ++i) {
    auto v = RandomState(rng, {"R", "m", "J", "F", "Tq", "k", "x", "th", "th'", "th''"});
    const double q = v["Tq"] - v["F"] * v["R"];
    const double springForce = -v["k"] * v["x"] * -v["R"];
    EXPECT_NEAR(Cell(*statics, 0, 0, v), q, 1e-12) << Text(GetMatrixCellAt(*statics, 0, 0));
    EXPECT_NEAR(Cell(*kane, 0, 0, v), q, 1e-12) << Text(GetMatrixCellAt(*kane, 0, 0));
    EXPECT_NEAR(Cell(*withSpring, 0, 0, v), q + springForce, 1e-12) << Text(GetMatrixCellAt(*withSpring, 0, 0));
    EXPECT_NEAR(Cell(*spring, 0, 0, v), springForce, 1e-12) << Text(GetMatrixCellAt(*spring, 0, 0));
    // The dynamics are the inertia terms minus these very statics.
    const double inertia = (v["J"] + v["m"] * v["R"] * v["R"]) * v["th''"];
    EXPECT_NEAR(Cell(*dynamics, 0, 0, v), inertia - (q + springForce), 1e-12) << Text(GetMatrixCellAt(*dynamics, 0, 0));
  }
}

TEST_F(ConstraintsTest, LagrangeAfterConstrainGivesKanesEquationsOfADiskOnAPlane) {
  GetSettings().autoZee = kOff;
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidFrame", "A, B"), 1);
  ASSERT_EQ(Declare("RigidBody", "U"), 1);
  ASSERT_EQ(Declare("Constant", "R, m, g, It, Ia"), 1);
  ASSERT_EQ(Declare("Variable", "q1'', q2'', q3'', x'', y''"), 1);
  RunAll({"SetGeneralizedCoordinate(q1, q2, q3, x, y)", "SetGeneralizedSpeed(q1', q2', q3', x', y')",
          "A.RotateZ(N, q1)", "B.RotateX(A, q2)", "U.RotateY(B, q3)", "U.SetMass(m)", "U.SetInertia(Ucm, B, It, Ia, It)",
          "Ucm.SetPosition(No, x*Nx> + y*Ny> + R*Bz>)", "Ucm.SetVelocityAcceleration(N, Dt(Ucm.GetPosition(No), N))",
          "vC> = Ucm.GetVelocity(N) + Cross(U.GetAngularVelocity(N), -R*Bz>)",
          "Dependent = [Dot(vC>, Nx>), Dot(vC>, Ny>)]"});
  ASSERT_EQ(Constrain("Dependent[x', y']"), 1) << console_.Text();
  RunAll({"System.AddForceGravity(-g*Nz>)"});
  Symbol* kane = Matrix("GetDynamicsKane()");
  Symbol* lagrange = Matrix("GetDynamicsLagrange()");
  Symbol* kaneStatics = Matrix("GetStaticsKane()");
  Symbol* lagrangeStatics = Matrix("GetStaticsLagrange(AddPotential = 0)");
  ASSERT_TRUE(kane && lagrange && kaneStatics && lagrangeStatics);
  ASSERT_EQ(CountMatrixCells(*kane), 3u);
  ASSERT_EQ(CountMatrixCells(*lagrange), 3u);
  ASSERT_EQ(CountMatrixCells(*lagrangeStatics), 3u);
  std::mt19937 rng(13);
  for (int i = 0; i < 3; ++i) {
    auto v = RandomState(rng, {"R", "m", "g", "It", "Ia", "q1", "q2", "q3", "q1'", "q2'", "q3'", "q1''", "q2''", "q3''"});
    for (unsigned r = 0; r < 3; ++r) {
      const double expected = Cell(*kane, r, 0, v);
      EXPECT_NEAR(Cell(*lagrange, r, 0, v), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
          << "row " << r + 1 << ": " << Text(GetMatrixCellAt(*lagrange, r, 0));
      const double force = Cell(*kaneStatics, r, 0, v);
      EXPECT_NEAR(Cell(*lagrangeStatics, r, 0, v), force, 1e-9 * std::max(1.0, std::fabs(force)))
          << "statics row " << r + 1 << ": " << Text(GetMatrixCellAt(*lagrangeStatics, r, 0));
    }
  }
}

// An auxiliary speed has no coordinate whose virtual displacement would carry it: Lagrange's
// method refuses and names Kane's.
TEST_F(ConstraintsTest, LagrangeRefusesAuxiliarySpeeds) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidBody", "U"), 1);
  ASSERT_EQ(Declare("Constant", "R, m, J"), 1);
  ASSERT_EQ(Declare("Variable", "x'', y'', th''"), 1);
  RunAll({"SetGeneralizedCoordinate(x, y, th)", "SetGeneralizedSpeed(x', y', th')", "U.SetMass(m)",
          "U.SetInertia(Ucm, J, J, J)", "U.SetAngularVelocity(N, th'*Nz>)", "Ucm.SetVelocity(N, x'*Nx> + y'*Ny>)",
          "Dependent = [x' + R*th']", "Auxiliary = [y']"});
  ASSERT_EQ(Constrain("Dependent[x'], Auxiliary[y']"), 1) << console_.Text();
  log().Clear();
  EXPECT_EQ(Eval("GetDynamicsLagrange()"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("633"), (std::vector<std::string>{"GetDynamicsLagrange"}));
  // The statics are refused alike, not given one unfolded row per coordinate.
  log().Clear();
  EXPECT_EQ(Eval("GetStaticsLagrange(AddPotential = 0)"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("633"), (std::vector<std::string>{"GetStaticsLagrange"}));
}

}  // namespace

#include "mechanics/systems/system_statements.h"

namespace {

TEST_F(EquationsTest, GravityKaneStatementAndWorkEquation) {
  GetSettings().autoZee = kOff;
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("Particle", "P, R"), 1);
  ASSERT_EQ(Declare("Constant", "m, g, k"), 1);
  ASSERT_EQ(Declare("Variable", "x', u'"), 1);
  RunAll({"s = SetGeneralizedSpeed(u)", "x' = u", "P.SetMass(m)", "R.SetMass(2*m)", "P.SetPosition(No, x*Nx>)",
          "P.SetVelocityAcceleration(N, No)", "v_R_N> = 0>", "a_R_N> = 0>"});
  const char* onlyP[] = {"P"};
  ASSERT_EQ(ApplyGravityToSystem("-g*Nx>", onlyP, 1), 1) << console_.Text();
  EXPECT_EQ(Show("Force_P>"), "-g*m*Nx>");
  const PointObject* r = FindPointOrParticle("R");
  EXPECT_TRUE(!r->ownForce || !GetSymbolValue(*r->ownForce));
  ASSERT_EQ(ApplyGravityToSystem("-g*Ny>", nullptr, 0), 1);
  EXPECT_EQ(Show("Force_R>"), "-2*g*m*Ny>");
  std::string solveFor = "u'";
  ASSERT_EQ(ExecuteKaneCommand(solveFor.data()), 1) << console_.Text();
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("u'", false, false))), "-g");
  std::string tooMany = "u', x'";
  EXPECT_EQ(ExecuteKaneCommand(tooMany.data()), 0);
  EXPECT_TRUE(log().Has("072"));
  std::string work = "W, k*x^2";
  ASSERT_EQ(ExecuteSetWorkOde(work.data()), 1) << console_.Text();
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("W'", false, false))), "k*x^2");
  std::string one = "W";
  EXPECT_EQ(ExecuteSetWorkOde(one.data()), 0);
  EXPECT_TRUE(log().Has("187"));
}

}  // namespace

namespace {

// A compound pendulum whose inertia is given about its pivot only: the inertia moment about
// the mass centre comes from the parallel-axis rule, so the equation keeps J (about the
// pivot) and does not count m*L^2 twice: J*u' + m*g*L*sin(q) = 0.
TEST_F(EquationsTest, PendulumBodyWithInertiaAboutThePivot) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Constant", "L, m, g, J, K"), 1);
  ASSERT_EQ(Declare("Variable", "q'', u'"), 1);
  RunAll({"x = SetGeneralizedSpeed(u)", "y = SetGeneralizedCoordinate(q)", "q' = u", "B.RotateZ(N, q)",
          "Bo.Translate(No, 0>)", "Bcm.Translate(Bo, -L*By>)", "B.SetMass(m)", "B.SetInertia(Bo, K, K, J)",
          "Force_Bcm> = -m*g*Ny>"});
  Symbol* kane = Matrix("GetDynamicsKane()");
  Symbol* lagrange = Matrix("GetDynamicsLagrange()");
  ASSERT_NE(kane, nullptr);
  ASSERT_NE(lagrange, nullptr);
  ASSERT_EQ(kane->rows, 1u);
  ASSERT_EQ(lagrange->rows, 1u);
  std::mt19937 rng(11);
  for (int i = 0; i < 5; ++i) {
    auto v = RandomState(rng, {"q", "u", "u'", "L", "m", "g", "J", "K"});
    v["q'"] = v["u"];
    v["q''"] = v["u'"];
    const double expected = v["J"] * v["u'"] + v["m"] * v["g"] * v["L"] * std::sin(v["q"]);
    EXPECT_NEAR(Cell(*kane, 0, 0, v), expected, 1e-9) << Text(GetMatrixCellAt(*kane, 0, 0));
    EXPECT_NEAR(Cell(*lagrange, 0, 0, v), expected, 1e-9) << Text(GetMatrixCellAt(*lagrange, 0, 0));
  }
  // The kinetic energy, J*q'^2/2 with the pivot standing for the body.
  for (const char* text : {"System.GetKineticEnergy()"}) {
    const NodeArenaMarkGuard mark;
    ExprNode* energy = Eval(text);
    ASSERT_NE(energy, nullptr) << text << "\n" << console_.Text();
    auto v = RandomState(rng, {"q", "q'", "L", "m", "g", "J", "K"});
    EXPECT_NEAR(Value(energy, v), 0.5 * v["J"] * v["q'"] * v["q'"], 1e-9) << text << ": " << Text(energy);
  }
}

}  // namespace

#include <array>
#include <functional>
#include <vector>

#include "lagrange_by_differences.h"

namespace {

using Vector = std::vector<double>;

// A planar body B whose speeds are the body-frame velocity components u1, u2 of a point P and
// the heading rate psi', with x' and y' given by the kinematical equations. The mass centre is
// b ahead of P along Bx>; a force Fx*Bx> + Fy*By> acts there and a torque Tq*Bz> on B.
class PlanarBodyTest : public EquationsTest {
 protected:
  void DeclarePlanarBody() {
    GetSettings().autoZee = kOff;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("Point", "P"), 1);
    ASSERT_EQ(Declare("Constant", "m, I, b, Fx, Fy, Tq"), 1);
    ASSERT_EQ(Declare("Variable", "x', y', psi'', u1', u2'"), 1);
    RunAll({"SetGeneralizedCoordinate(x, y, psi)", "SetGeneralizedSpeed(u1, u2, psi')", "B.SetMass(m)",
            "B.SetInertia(Bcm, I, I, I)", "B.RotateZ(N, psi)", "x' = u1*cos(psi) - u2*sin(psi)",
            "y' = u1*sin(psi) + u2*cos(psi)", "P.SetVelocityAcceleration(N, u1*Bx> + u2*By>)",
            "Bcm.SetPosition(P, b*Bx>)", "Bcm.SetVelocityAcceleration(N, P, B)", "Bcm.AddForce(Fx*Bx> + Fy*By>)",
            "B.AddTorque(Tq*Bz>)"});
  }
  // A random state: the coordinates, their rates and second rates, and the speeds and their
  // rates that go with them.
  std::map<std::string, double> State(std::mt19937& rng) {
    auto v = RandomState(rng, {"m", "I", "b", "Fx", "Fy", "Tq", "x", "y", "psi", "x'", "y'", "psi'", "x''", "y''", "psi''"});
    const double c = std::cos(v["psi"]), s = std::sin(v["psi"]);
    v["u1"] = c * v["x'"] + s * v["y'"];
    v["u2"] = -s * v["x'"] + c * v["y'"];
    v["u1'"] = c * v["x''"] + s * v["y''"] + v["psi'"] * v["u2"];
    v["u2'"] = -s * v["x''"] + c * v["y''"] - v["psi'"] * v["u1"];
    return v;
  }
  // The generalized forces by virtual work: the force at the mass centre (x + b*cos(psi),
  // y + b*sin(psi)) and the torque through psi.
  static Vector Forces(std::map<std::string, double>& v) {
    const double c = std::cos(v["psi"]), s = std::sin(v["psi"]);
    const double fx = v["Fx"] * c - v["Fy"] * s, fy = v["Fx"] * s + v["Fy"] * c;
    const double h = 1e-6;
    auto centre = [&](double psi) { return std::array<double, 2>{v["b"] * std::cos(psi), v["b"] * std::sin(psi)}; };
    const auto ahead = centre(v["psi"] + h), behind = centre(v["psi"] - h);
    const double work = fx * (ahead[0] - behind[0]) / (2 * h) + fy * (ahead[1] - behind[1]) / (2 * h);
    return {fx, fy, work + v["Tq"]};
  }
};

// Speeds that are not coordinate rates: the loads' generalized forces are formed through the
// partial velocities with respect to the rates (the speeds written in the rates by the
// kinematical equations), and the energy is differentiated with q and q' independent: the
// statics, the equations from the System's energy, from the same energy given in the rates,
// and from a part of it given in the rates (whose psi-derivative must not be taken through
// the value of x') all agree with Lagrange's equations formed by differences.
TEST_F(PlanarBodyTest, LagrangeWithSpeedsThatAreNotRatesAgreesWithTheEquationsByDifferences) {
  ASSERT_NO_FATAL_FAILURE(DeclarePlanarBody());
  using Energy = std::function<double(const Vector&, const Vector&, std::map<std::string, double>&)>;
  const Energy whole = [](const Vector& q, const Vector& r, std::map<std::string, double>& v) {
    const double vx = r[0] - v["b"] * r[2] * std::sin(q[2]), vy = r[1] + v["b"] * r[2] * std::cos(q[2]);
    return v["m"] * (vx * vx + vy * vy) / 2 + v["I"] * r[2] * r[2] / 2;
  };
  const Energy part = [](const Vector&, const Vector& r, std::map<std::string, double>& v) {
    return v["m"] * r[0] * r[0] / 2 + v["I"] * r[2] * r[2] / 2;
  };
  const Energy none = [](const Vector&, const Vector&, std::map<std::string, double>&) { return 0.0; };
  struct Case {
    const char* method;
    const Energy* energy;
    double sign;  // the statics are the forces themselves: -(rows without energy)
  };
  const Case cases[] = {
      {"GetStaticsLagrange(AddPotential = 0)", &none, -1},
      {"GetDynamicsLagrange()", &whole, 1},
      {"GetDynamicsLagrange(KineticEnergy = m*((x' - b*psi'*sin(psi))^2 + (y' + b*psi'*cos(psi))^2)/2 + I*psi'^2/2)",
       &whole, 1},
      {"GetDynamicsLagrange(KineticEnergy = m*x'^2/2 + I*psi'^2/2)", &part, 1},
  };
  std::mt19937 rng(23);
  for (const Case& c : cases) {
    Symbol* rows = Matrix(c.method);
    ASSERT_NE(rows, nullptr) << c.method;
    ASSERT_EQ(CountMatrixCells(*rows), 3u) << c.method;
    for (int i = 0; i < 3; ++i) {
      auto v = State(rng);
      const auto energy = [&](const Vector& q, const Vector& r) { return (*c.energy)(q, r, v); };
      const Vector expected = LagrangeRowsByDifferences(energy, Forces(v), {v["x"], v["y"], v["psi"]},
                                                        {v["x'"], v["y'"], v["psi'"]}, {v["x''"], v["y''"], v["psi''"]});
      for (unsigned r = 0; r < 3; ++r) {
        EXPECT_NEAR(Cell(*rows, r, 0, v), c.sign * expected[r], 1e-6)
            << c.method << " row " << r + 1 << ": " << Text(GetMatrixCellAt(*rows, r, 0));
      }
    }
  }
}

// Without kinematical equations the speeds cannot be written in the rates: the dynamics
// refuse (622) and so do the statics (945, naming the load whose velocity holds them),
// instead of rows without those speeds.
TEST_F(EquationsTest, LagrangeRefusesSpeedsThatTheKinematicalEquationsDoNotGive) {
  ASSERT_NO_FATAL_FAILURE(DeclareFreeBody("I1, I2, I3, T1", "q3' = u3"));
  log().Clear();
  EXPECT_EQ(Eval("GetDynamicsLagrange()"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("622"), (std::vector<std::string>{"GetDynamicsLagrange", "u1, u2"}));
  RunAll({"A.AddTorque(T1*Ax>)"});
  log().Clear();
  EXPECT_EQ(Eval("GetStaticsLagrange(AddPotential = 0)"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("945"), (std::vector<std::string>{"Torque_A>", "u1, u2"}));
}

// A free rigid body whose speeds are its body-fixed angular velocity components, with the
// kinematical equations of BODY123 angles: Lagrange's equations are Kane's (Euler's)
// transformed by the partial angular velocities with respect to the rates, L = M^T K with
// w = M q' in closed form.
TEST_F(EquationsTest, LagrangeOfARigidBodyInBodyAxisSpeedsIsEulersTransformed) {
  ASSERT_NO_FATAL_FAILURE(DeclareFreeBody("I1, I2, I3", "A.SetRotationMatrixODE(N, BODY123, q1, q2, q3)"));
  Symbol* lagrange = Matrix("GetDynamicsLagrange()");
  ASSERT_NE(lagrange, nullptr);
  ASSERT_EQ(CountMatrixCells(*lagrange), 3u);
  std::mt19937 rng(5);
  for (int i = 0; i < 3; ++i) {
    auto v = RandomState(rng, {"u1", "u2", "u3", "u1'", "u2'", "u3'", "I1", "I2", "I3", "q1", "q2", "q3"});
    const double c2 = std::cos(v["q2"]), s2 = std::sin(v["q2"]), c3 = std::cos(v["q3"]), s3 = std::sin(v["q3"]);
    // Body-axis 1-2-3 angles: w1 = c2*c3*q1' + s3*q2', w2 = -c2*s3*q1' + c3*q2', w3 = s2*q1' + q3'.
    const double m[3][3] = {{c2 * c3, s3, 0}, {-c2 * s3, c3, 0}, {s2, 0, 1}};
    v["q1'"] = (c3 * v["u1"] - s3 * v["u2"]) / c2;
    v["q2'"] = s3 * v["u1"] + c3 * v["u2"];
    v["q3'"] = v["u3"] - s2 * v["q1'"];
    const double euler[3] = {v["I1"] * v["u1'"] - (v["I2"] - v["I3"]) * v["u2"] * v["u3"],
                             v["I2"] * v["u2'"] - (v["I3"] - v["I1"]) * v["u3"] * v["u1"],
                             v["I3"] * v["u3'"] - (v["I1"] - v["I2"]) * v["u1"] * v["u2"]};
    for (unsigned j = 0; j < 3; ++j) {
      const double expected = m[0][j] * euler[0] + m[1][j] * euler[1] + m[2][j] * euler[2];
      EXPECT_NEAR(Cell(*lagrange, j, 0, v), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
          << "row " << j + 1 << ": " << Text(GetMatrixCellAt(*lagrange, j, 0));
    }
  }
}

// Speeds declared equal to the rates (x' = u, phi' = w) are the rates under other names: a
// cart with a pendulum whose angular velocity is written -w*Nz> gives the closed-form
// equations, written in the declared speeds (the rates have no value in the test's
// evaluation), and after Constrain a dependent speed that is such a rate is folded as one.
TEST_F(EquationsTest, LagrangeTakesASpeedDeclaredEqualToARateAsThatRate) {
  for (const char* zee : {kOff, kOn}) {
    SCOPED_TRACE(zee);
    TearDown();
    SetUp();
    GetSettings().autoZee = zee;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "C, B"), 1);
    ASSERT_EQ(Declare("Constant", "mc, m, J, L, g"), 1);
    ASSERT_EQ(Declare("Variable", "x', phi', u', w'"), 1);
    RunAll({"SetGeneralizedCoordinate(x, phi)", "SetGeneralizedSpeed(u, w)", "x' = u", "phi' = w", "C.SetMass(mc)",
            "C.SetInertia(Ccm, 0, 0, 0)", "C.SetAngularVelocity(N, 0>)", "Ccm.SetVelocity(N, u*Nx>)", "B.SetMass(m)",
            "B.SetInertia(Bcm, J, J, J)", "B.SetAngularVelocity(N, -w*Nz>)",
            "Bcm.SetVelocity(N, (u - L*w*cos(phi))*Nx> + L*w*sin(phi)*Ny>)", "System.AddForceGravity(-g*Ny>)"});
    Symbol* lagrange = Matrix("GetDynamicsLagrange()");
    Symbol* statics = Matrix("GetStaticsLagrange(AddPotential = 0)");
    ASSERT_TRUE(lagrange && statics);
    ASSERT_EQ(CountMatrixCells(*lagrange), 2u);
    // Intermediate names are read through their values.
    auto cell = [](const Symbol& m, unsigned row, std::map<std::string, double> v) {
      const Complex z = EvaluateTokensThroughValues(GetMatrixCellAt(m, row, 0), v);
      return std::fabs(z.imag()) < 1e-12 ? z.real() : std::nan("");
    };
    std::mt19937 rng(29);
    for (int i = 0; i < 3; ++i) {
      auto v = RandomState(rng, {"mc", "m", "J", "L", "g", "x", "phi", "u", "w", "u'", "w'"});
      const double c = std::cos(v["phi"]), s = std::sin(v["phi"]);
      const double rowX = (v["mc"] + v["m"]) * v["u'"] - v["m"] * v["L"] * (v["w'"] * c - v["w"] * v["w"] * s);
      const double rowPhi = -v["m"] * v["L"] * c * v["u'"] + (v["m"] * v["L"] * v["L"] + v["J"]) * v["w'"] +
                            v["m"] * v["g"] * v["L"] * s;
      EXPECT_NEAR(cell(*lagrange, 0, v), rowX, 1e-9) << Text(GetMatrixCellAt(*lagrange, 0, 0));
      EXPECT_NEAR(cell(*lagrange, 1, v), rowPhi, 1e-9) << Text(GetMatrixCellAt(*lagrange, 1, 0));
      EXPECT_NEAR(cell(*statics, 1, v), -v["m"] * v["g"] * v["L"] * s, 1e-9) << Text(GetMatrixCellAt(*statics, 1, 0));
    }
  }
}

}  // namespace

namespace {

// The rolling disk on a line with speeds u = x' and w = th': after Constrain(Dependent[u]) the
// row of x folds into the row of th as with the rates themselves as speeds.
TEST_F(ConstraintsTest, LagrangeAfterConstrainTakesADependentSpeedDeclaredEqualToARate) {
  ASSERT_NO_FATAL_FAILURE(DeclareDiskOnALine("R, m, J, F, Tq", true));
  ASSERT_EQ(Constrain("Dependent[u]"), 1) << console_.Text();
  Symbol* lagrange = Matrix("GetDynamicsLagrange()");
  Symbol* statics = Matrix("GetStaticsLagrange(AddPotential = 0)");
  ASSERT_TRUE(lagrange && statics);
  ASSERT_EQ(CountMatrixCells(*lagrange), 1u) << Text(GetMatrixCellAt(*lagrange, 0, 0));
  ASSERT_EQ(CountMatrixCells(*statics), 1u) << Text(GetMatrixCellAt(*statics, 0, 0));
  std::map<std::string, double> v{{"R", 0.5}, {"m", 2}, {"J", 0.3}, {"F", 1}, {"Tq", 3}, {"w'", 0.7}};
  EXPECT_NEAR(Cell(*lagrange, 0, 0, v), 1 * 0.5 + (0.3 + 2 * 0.25) * 0.7 - 3, 1e-12)
      << Text(GetMatrixCellAt(*lagrange, 0, 0));
  EXPECT_NEAR(Cell(*statics, 0, 0, v), 3 - 1 * 0.5, 1e-12) << Text(GetMatrixCellAt(*statics, 0, 0));
}

// The rolling disk on a plane, speeds u1..u4 declared equal to the rates of x, y, psi, phi:
// Lagrange's method after Constrain(Dependent[u1, u2]) gives Kane's equations.
TEST_F(ConstraintsTest, LagrangeAfterConstrainWithSpeedsDeclaredEqualToRatesGivesKanesEquations) {
  GetSettings().autoZee = kOff;
  ASSERT_NO_FATAL_FAILURE(DeclareRollingDisk());
  RunAll({"SetGeneralizedCoordinate(x, y, psi, phi)"});
  ASSERT_EQ(Constrain("Dependent[u1, u2]"), 1) << console_.Text();
  Symbol* kane = Matrix("GetDynamicsKane()");
  Symbol* lagrange = Matrix("GetDynamicsLagrange()");
  ASSERT_TRUE(kane && lagrange);
  ASSERT_EQ(CountMatrixCells(*lagrange), 2u);
  std::mt19937 rng(31);
  for (int i = 0; i < 3; ++i) {
    auto v = RandomState(rng, {"psi", "phi", "x", "y", "u3", "u4", "u3'", "u4'", "r", "m", "J", "Id"});
    v["psi'"] = v["u3"];
    v["phi'"] = v["u4"];
    for (unsigned row = 0; row < 2; ++row) {
      const double expected = Cell(*kane, row, 0, v);
      EXPECT_NEAR(Cell(*lagrange, row, 0, v), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
          << "row " << row + 1 << ": " << Text(GetMatrixCellAt(*lagrange, row, 0));
    }
  }
}

}  // namespace
