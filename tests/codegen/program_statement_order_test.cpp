// Every generated program computes each quantity before its first use: the specified
// quantities and their rates, the intermediate variables that hold them, the dependent
// speeds of a prescribed motion, then the coupled solve, then what follows from it. Under
// SetAutoZee ON a specified torque or a prescribed angle reaches the coupled equations
// through intermediate variables; a program that computed those after the solve would
// integrate with the previous evaluation's values. Each model is written under SetAutoZee ON
// and OFF in every language, built without warnings, run, and compared with the in-program
// run (which evaluates each quantity when it is needed) and with an independent value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "codegen/languages/c_syntax_writer.h"
#include "codegen/code_command.h"
#include "codegen/codegen_fixture.h"
#include "codegen/generated_program_fixture.h"
#include "codegen/language_writers.h"
#include "codegen/shared_models.h"
#include "program_runner.h"
#include "symbolic/writer/statement_order_check.h"

namespace {

// A language of the fixture with the agreement its programs reach with the in-program run.
struct ProgramLanguage : Language {
  double tolerance;  // relative agreement with the in-program run
};

// The programs integrate with the run's own integrator, so they agree with it to rounding;
// Octave's ode45 agrees to its tolerances (1e-11 in the models).
constexpr ProgramLanguage kC{kLanguages[0], 1e-10};
constexpr ProgramLanguage kCpp{kLanguages[1], 1e-10};
constexpr ProgramLanguage kFixedFortran{kLanguages[2], 1e-10};
constexpr ProgramLanguage kFreeFortran{kLanguages[3], 1e-10};
// A program whose derivatives lag a step behind can keep ode45 refining its step for ever:
// the run is bounded.
constexpr ProgramLanguage kMatlab{
    {"_m", "m", "m", "", "timeout 300 octave-cli --no-gui --norc --quiet --no-window-system --eval '%s;'"}, 1e-8};

using Table = std::vector<std::vector<double>>;

// Whether two tables agree within the tolerance relative to each value, or absolute below 1
// (a column that stays near zero, as an energy balance, carries the integrator's absolute
// error); the first difference is described in why.
bool Agree(const Table& a, const Table& b, double tolerance, std::string* why) {
  return TablesAgree(a, b, tolerance, why, tolerance);
}

// The fixture's parameter is the SetAutoZee setting the model is derived under.
class StatementOrderTest : public GeneratedProgramTest {
 protected:
  // The model's lines after the settings every model shares: files written without asking,
  // 15 digits in every output file.
  void Model(const char* autoZee, const std::vector<const char*>& lines) {
    for (const std::string& line : {std::string("SetAutoOverwrite ALL"), std::string("SetAutoZee ") + autoZee,
                                   std::string("SetDigits 15")}) {
      ASSERT_NE(Line(line.c_str()), 0) << line;
    }
    for (const char* line : lines) ASSERT_NE(Line(line), 0) << line << "\n" << console->Text();
  }
  // Each language's files against those of the in-program run (the ODE run named stem).
  void CompareWithTheRun(const std::string& command, const std::string& stem,
                         const std::vector<ProgramLanguage>& languages, unsigned files = 1) {
    for (const ProgramLanguage& language : languages) {
      const std::string name = stem + language.suffix;
      if (!WriteBuildRun(command, name, language)) continue;
      for (unsigned k = 1; k <= files; ++k) {
        const Table reference = Rows(stem, k);
        ASSERT_FALSE(reference.empty()) << stem << "." << k;
        std::string why;
        EXPECT_TRUE(Agree(Rows(name, k), reference, language.tolerance, &why))
            << name << "." << k << ": " << why << "\n" << ReadTextFile(Path(name + "." + std::to_string(k)));
      }
    }
  }
};

const std::vector<ProgramLanguage> kEveryLanguage = {kC, kCpp, kFixedFortran, kFreeFortran, kMatlab};

// ---- The suite's models ---------------------------------------------------------------------

struct SuiteModel {
  const char* name;
  std::vector<const char*> lines;
  const char* command;  // the problem, its equations and loops, before the file name
  unsigned files;
};

// The models of the generated-program tests, with tolerances that leave the integrators'
// agreement to rounding.
const std::vector<SuiteModel> kSuiteModels = {
    {"decay",
     {"Variable x'", "Constant k", "x' = -k*x",
      "Input k = 42 1/min, x = 2, tFinal = 5, tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11", "Output t, x"},
     "ODE()",
     1},
    {"spring",
     {"Variable x''", "Constant w", "x'' = -w^2*x",
      "Input w = 19.09859317102744 rpm, x = 1, x' = 0, tFinal = 3, tStep = 0.1, absError = 1.0E-11, relError = 1.0E-11",
      "Output t, x, x'", "Output t, x''"},
     "ODE()",
     2},
    {"held",
     {"Variable x', y', v', z', q'', w", "Specified F", "Constant k", "x' = y", "v' = F + k",
      "Input y = 3, F = 2, k = 0.5, w = 7, x = 0, v = 1, z = 1, z' = 4, q = 1, q'' = 2",
      "Input tFinal = 2, tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11", "Output t, x, v, z, q, q', F, w"},
     "ODE()",
     1},
    {"loops",
     {"Variable x'", "Constant k", "x' = -k*x", "Input x = 2, tFinal = 1, tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11",
      "Output t, x, k"},
     "ODE(), [k = 1, 3, 1]",
     1},
    {"coupled",
     {"Variable p', q', r'", "Three = [(1+t)*p' - 1; p' + (1+t)*q' - t; q' + r' - cos(t)]",
      "Input tFinal = 2, tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11", "Output t, p, q, r"},
     "ODE(Three, p', q', r')",
     1},
    {"chain",
     {"NewtonianFrame N", "Point O(N)", "Particle P1, P2", "Constant L1, L2, m1, m2, g", "Variable a1'', b1'', a2'', b2''",
      "SetGeneralizedSpeed(a1', b1', a2', b2')", "SetGeneralizedCoordinate(a1, b1, a2, b2)", "P1.SetMass(m1)",
      "P2.SetMass(m2)", "P1.SetPosition(O, L1*(sin(a1)*cos(b1)*Nx> + sin(a1)*sin(b1)*Ny> - cos(a1)*Nz>))",
      "P2.SetPosition(P1, L2*(sin(a2)*cos(b2)*Nx> + sin(a2)*sin(b2)*Ny> - cos(a2)*Nz>))",
      "P1.SetVelocityAcceleration(N, O)", "P2.SetVelocityAcceleration(N, P1)", "System.AddForceGravity(-g*Nz>)",
      "Chain = GetDynamicsKane()",
      "Energy = GetKineticEnergy() + g*(m1*Dot(P1.GetPosition(O), Nz>) + m2*Dot(P2.GetPosition(O), Nz>))",
      "Input L1 = 100 cm, L2 = 0.7, m1 = 2000 g, m2 = 1, g = 9.81, a1 = 0.8, b1 = 0, a2 = 1.1, b2 = 0.5",
      "Input a1' = 0, b1' = 1.5, a2' = 0.3, b2' = -1, tFinal = 2, tStep = 0.1",
      "Input absError = 1.0E-11, relError = 1.0E-11", "Output t, a1, b1, a2, b2, Energy"},
     "ODE(Chain, a1'', b1'', a2'', b2'')",
     1},
    {"cart",
     {"NewtonianFrame N", "RigidBody C", "Particle Q", "Constant L, mC, mQ, g", "Variable x'', a''",
      "SetGeneralizedSpeed(x', a')", "SetGeneralizedCoordinate(x, a)", "C.SetMass(mC)", "Q.SetMass(mQ)",
      "C.SetInertia(Ccm, 0, 0, 0)", "Ccm.Translate(No, x*Nx>)", "Q.Translate(Ccm, L*(sin(a)*Nx> - cos(a)*Ny>))",
      "System.AddForceGravity(-g*Ny>)", "Ccm.AddForce(2*sin(3*t)*Nx>)", "Cart = GetDynamicsKane()",
      "Input L = 0.5, mC = 2, mQ = 1, g = 9.81, x = 0, a = 0.3, x' = 0, a' = 0, tFinal = 2, tStep = 0.1",
      "Input absError = 1.0E-11, relError = 1.0E-11", "Output t, x, a"},
     "ODE(Cart, x'', a'')",
     1},
    {"disk",
     {"NewtonianFrame N", "RigidBody K", "Constant R, m, J, F, Tq", "Variable x', th', v', w'", "SetGeneralizedSpeed(v, w)",
      "x' = v", "th' = w", "K.SetMass(m)", "K.SetInertia(Kcm, J, J, J)", "K.SetAngularVelocityAcceleration(N, w*Nz>)",
      "Kcm.SetVelocityAcceleration(N, v*Nx>)", "Kcm.AddForce(F*Nx>)", "K.AddTorque(Tq*Nz>)", "Dependent = [v + R*w]",
      "Constrain(Dependent[v])", "KaneEq = GetDynamicsKane()",
      "Input R = 0.5, m = 2, J = 0.3, F = 1, Tq = 3, x = 0, th = 0, w = 0, tFinal = 1, tStep = 0.1",
      "Input absError = 1.0E-11, relError = 1.0E-11", "Output t, x, w, v"},
     "ODE(KaneEq, w')",
     1},
    {"solvedt",
     ModelLines(kSolveDtDiskModel, {"Input R = 0.5, m = 2, J = 0.3, F = 1, Tq = 3, w = 0, x = 0, tFinal = 1, tStep = 0.1",
                                    "Input absError = 1.0E-11, relError = 1.0E-11", "Output t, w, x"}),
     "ODE(KaneEq, w')",
     1},
};

class SuiteModelOrderTest : public StatementOrderTest,
                            public ::testing::WithParamInterface<std::tuple<size_t, const char*>> {};

TEST_P(SuiteModelOrderTest, EveryLanguageAgreesWithTheRun) {
  const auto [index, autoZee] = GetParam();
  const SuiteModel& model = kSuiteModels[index];
  ASSERT_NO_FATAL_FAILURE(Model(autoZee, model.lines));
  ASSERT_EQ(Line((std::string(model.command) + " " + model.name).c_str()), 1) << Numbers() << "\n" << console->Text();
  CompareWithTheRun(model.command, model.name, kEveryLanguage, model.files);
}

INSTANTIATE_TEST_SUITE_P(UnderAutoZee, SuiteModelOrderTest,
                         ::testing::Combine(::testing::Range<size_t>(0, kSuiteModels.size()),
                                            ::testing::Values("ON", "OFF")),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, const char*>>& info) {
                           return std::string(kSuiteModels[std::get<0>(info.param)].name) + "AutoZee" +
                                  std::get<1>(info.param);
                         });

// ---- Specified quantities, prescribed motions, dependent speeds, inverse dynamics ------------

// Free-form Fortran stands for both forms here: the forms differ only in their lines.
const std::vector<ProgramLanguage> kLanguagesOfNewModels = {kC, kCpp, kFreeFortran, kMatlab};

class PrescribedMotionTest : public StatementOrderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Each language against the run; then every table (the run's and each program's) passes
  // the independent check of the model.
  void CompareAndCheck(const std::string& command, const std::string& stem,
                       const std::function<void(const Table&, const std::string&)>& check) {
    ASSERT_EQ(Line((command + " " + stem).c_str()), 1) << Numbers() << "\n" << console->Text();
    CompareWithTheRun(command, stem, kLanguagesOfNewModels);
    check(Rows(stem), stem);
    for (const ProgramLanguage& language : kLanguagesOfNewModels) check(Rows(stem + language.suffix), stem + language.suffix);
  }
};

// A rod turned about its end by a time-dependent torque Tq = c*sin(3*t) under gravity: the
// torque's work (integrated as a state) equals the change of the mechanical energy. The
// torque and its rate are outputs; a loop runs the model for two amplitudes.
TEST_P(PrescribedMotionTest, TimeDependentSpecifiedTorque) {
  ASSERT_NO_FATAL_FAILURE(Model(GetParam(), {"NewtonianFrame N", "RigidBody A", "Constant m, L, c, g", "Specified Tq'",
                                             "Variable q'', Wrk'", "SetGeneralizedSpeed(q')", "Tq = c*sin(3*t)",
                                             "A.RotateZ(N, q)", "A.SetMass(m)", "A.SetInertia(Acm, 0, 0, m*L^2/12)",
                                             "Acm.Translate(No, L/2*Ax>)", "System.AddForceGravity(-g*Ny>)",
                                             "A.AddTorque(Tq*Nz>)", "KaneEq = GetDynamicsKane()", "Wrk' = Tq*q'",
                                             "Energy = GetKineticEnergy() + System.GetPotentialEnergyGravity(-g*Ny>, No)",
                                             "Balance = Energy - Wrk",
                                             "Input g = 9.81, m = 1, L = 1, q = 0, q' = 0, Wrk = 0, tFinal = 2, tStep = 0.25",
                                             "Input absError = 1.0E-11, relError = 1.0E-11",
                                             "Output t, q, q', Tq, Tq', Balance, c"}));
  CompareAndCheck("ODE(KaneEq, q''), [c = 1, 3, 2]", "torque", [](const Table& rows, const std::string& name) {
    ASSERT_EQ(rows.size(), 18u) << name;
    for (const auto& row : rows) {
      const double t = row[0], c = row[6];
      EXPECT_NEAR(row[3], c * std::sin(3 * t), 1e-12 * c) << name << " t = " << t;
      EXPECT_NEAR(row[4], 3 * c * std::cos(3 * t), 1e-12 * c) << name << " t = " << t;
      EXPECT_NEAR(row[5], 0.0, 1e-8) << name << " t = " << t;  // the energy at the start is 0
    }
  });
}

// A particle on a radial spring in a slot of a turntable whose angle is prescribed with SetDt,
// th = Om*t + A*sin(W*t): r'' = r*(th'^2 - k/m), integrated here step by step.
TEST_P(PrescribedMotionTest, AngleOfATurntablePrescribedWithSetDt) {
  ASSERT_NO_FATAL_FAILURE(Model(GetParam(), {"NewtonianFrame N", "Frame B", "Particle P", "Constant m, k, Om, A, W",
                                             "Specified th''", "Variable r''", "SetGeneralizedSpeed(r')",
                                             "SetDt(th = Om*t + A*sin(W*t))", "B.RotateZ(N, th)", "P.SetMass(m)",
                                             "P.Translate(No, r*Bx>)", "P.AddForce(No, -k*r*Bx>)", "KaneEq = GetDynamicsKane()",
                                             "X = Dot(P.GetPosition(No), Nx>)",
                                             "Input m = 2, k = 30, Om = 1.5, A = 0.4, W = 3, r = 0.5, r' = 0, tFinal = 3",
                                             "Input tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11",
                                             "Output t, r, r', th, th', X"}));
  // The closed-form rate, and the radial motion by the classical Runge-Kutta rule in steps
  // far below the output step.
  const auto rate = [](double t) { return 1.5 + 0.4 * 3 * std::cos(3 * t); };
  const auto accel = [&](double t, double r) { return r * (rate(t) * rate(t) - 15); };
  Table expected;
  double r = 0.5, v = 0;
  const int perStep = 2500;
  const double h = 0.25 / perStep;
  for (int k = 0; k <= 12; ++k) {
    for (int i = 0; k > 0 && i < perStep; ++i) {
      const double s = (k - 1) * 0.25 + i * h;
      const double k1r = v, k1v = accel(s, r);
      const double k2r = v + h / 2 * k1v, k2v = accel(s + h / 2, r + h / 2 * k1r);
      const double k3r = v + h / 2 * k2v, k3v = accel(s + h / 2, r + h / 2 * k2r);
      const double k4r = v + h * k3v, k4v = accel(s + h, r + h * k3r);
      r += h / 6 * (k1r + 2 * k2r + 2 * k3r + k4r);
      v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    const double t = k * 0.25, th = 1.5 * t + 0.4 * std::sin(3 * t);
    expected.push_back({t, r, v, th, rate(t), r * std::cos(th)});
  }
  CompareAndCheck("ODE(KaneEq, r'')", "turntable", [&](const Table& rows, const std::string& name) {
    std::string why;
    EXPECT_TRUE(Agree(rows, expected, 1e-8, &why)) << name << ": " << why;
  });
}

// A disk rolling without slip on a belt whose position is prescribed, s = A*sin(W*t): the
// centre's speed v = s' - R*w is a dependent speed of the prescribed motion (Constrain), and
// (J + m*R^2)*w' = m*R*s'' - F*R gives w and x in closed form.
TEST_P(PrescribedMotionTest, DependentSpeedOfAPrescribedMotion) {
  ASSERT_NO_FATAL_FAILURE(Model(GetParam(), {"NewtonianFrame N", "RigidBody K", "Constant R, m, J, F, A, Wb",
                                             "Specified s''", "Variable x', th', v', w'", "SetGeneralizedSpeed(v, w)",
                                             "x' = v", "th' = w", "SetDt(s = A*sin(Wb*t))", "K.SetMass(m)",
                                             "K.SetInertia(Kcm, J, J, J)", "K.SetAngularVelocityAcceleration(N, w*Nz>)",
                                             "Kcm.SetVelocityAcceleration(N, v*Nx>)", "Kcm.AddForce(F*Nx>)",
                                             "Dependent = [v + R*w - s']", "Constrain(Dependent[v])",
                                             "KaneEq = GetDynamicsKane()",
                                             "Input R = 0.5, m = 2, J = 0.3, F = 1, A = 0.2, Wb = 2, x = 0, th = 0, w = 0",
                                             "Input tFinal = 2, tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11",
                                             "Output t, x, v, w, s'"}));
  CompareAndCheck("ODE(KaneEq, w')", "belt", [](const Table& rows, const std::string& name) {
    ASSERT_EQ(rows.size(), 9u) << name;
    const double R = 0.5, m = 2, J = 0.3, F = 1, A = 0.2, W = 2, inertia = J + m * R * R;
    for (const auto& row : rows) {
      const double t = row[0], s = A * std::sin(W * t), rate = A * W * std::cos(W * t);
      const double w = (m * R * (rate - A * W) - F * R * t) / inertia;
      const double x = s - R * (m * R * (s - A * W * t) - F * R * t * t / 2) / inertia;
      EXPECT_NEAR(row[1], x, 1e-9) << name << " t = " << t;
      EXPECT_NEAR(row[2], rate - R * w, 1e-9) << name << " t = " << t;
      EXPECT_NEAR(row[3], w, 1e-9) << name << " t = " << t;
      EXPECT_NEAR(row[4], rate, 1e-12) << name << " t = " << t;
    }
  });
}

// A two-link arm whose shoulder angle is prescribed (SetDt) and whose elbow swings freely:
// the shoulder torque T1 and the elbow's acceleration come from Kane's equations, solved by
// the program at every step (T1 an unknown of the coupled equations) and by Solve before the
// program is written (the inverse dynamics of the shoulder). Both give the same torque, and
// its work equals the change of the energy.
TEST_P(PrescribedMotionTest, InverseDynamicsThroughSolve) {
  ASSERT_NO_FATAL_FAILURE(Model(GetParam(), {"NewtonianFrame N", "RigidBody A, B", "Constant LA, LB, mA, mB, g, Om, Amp",
                                             "Specified q1'', T1", "Variable q2'', Wrk'", "SetGeneralizedSpeed(q1', q2')",
                                             "SetDt(q1 = Amp*sin(Om*t))", "A.RotateZ(N, q1)", "B.RotateZ(A, q2)",
                                             "A.SetMass(mA)", "B.SetMass(mB)", "A.SetInertia(Acm, 0, 0, mA*LA^2/12)",
                                             "B.SetInertia(Bcm, 0, 0, mB*LB^2/12)", "Acm.Translate(No, LA/2*Ax>)",
                                             "Bo.Translate(No, LA*Ax>)", "Bcm.Translate(Bo, LB/2*Bx>)",
                                             "System.AddForceGravity(-g*Ny>)", "A.AddTorque(T1*Nz>)",
                                             "KaneEq = GetDynamicsKane()", "Wrk' = T1*q1'",
                                             "Energy = GetKineticEnergy() + System.GetPotentialEnergyGravity(-g*Ny>, No)",
                                             "Input LA = 1, LB = 0.8, mA = 2, mB = 1, g = 9.81, Om = 2, Amp = 0.5",
                                             "Input q2 = 0.3, q2' = 0, Wrk = 0, tFinal = 2, tStep = 0.25",
                                             "Input absError = 1.0E-11, relError = 1.0E-11",
                                             "Output t, q2, q2', T1, Energy, Wrk"}));
  const auto balance = [](const Table& rows, const std::string& name) {
    ASSERT_EQ(rows.size(), 9u) << name;
    for (const auto& row : rows) EXPECT_NEAR(row[4] - row[5], rows[0][4], 1e-8) << name << " t = " << row[0];
  };
  CompareAndCheck("ODE(KaneEq, T1, q2'')", "armcoupled", balance);
  ASSERT_EQ(Line("Solve(KaneEq, T1, q2'')"), 1) << Numbers();
  CompareAndCheck("ODE()", "arm", balance);
  std::string why;
  EXPECT_TRUE(Agree(Rows("arm"), Rows("armcoupled"), 1e-9, &why)) << why;
}

// The torque-driven rod as a Simulink block: Octave plays Simulink (sizes and initial values,
// derivatives for ode45, the outputs at each point, the end) and the block's files are those
// of the run.
TEST_P(PrescribedMotionTest, SpecifiedTorqueInASimulinkBlock) {
  ASSERT_NO_FATAL_FAILURE(Model(GetParam(), {"NewtonianFrame N", "RigidBody A", "Constant m, L, c, g", "Specified Tq",
                                             "Variable q''", "SetGeneralizedSpeed(q')", "Tq = c*sin(3*t)",
                                             "A.RotateZ(N, q)", "A.SetMass(m)", "A.SetInertia(Acm, 0, 0, m*L^2/12)",
                                             "Acm.Translate(No, L/2*Ax>)", "System.AddForceGravity(-g*Ny>)",
                                             "A.AddTorque(Tq*Nz>)", "KaneEq = GetDynamicsKane()",
                                             "Input g = 9.81, m = 1, L = 1, c = 3, q = 0, q' = 0, tFinal = 1, tStep = 0.25",
                                             "Input absError = 1.0E-12, relError = 1.0E-12", "Output t, q, q', Tq"}));
  ASSERT_EQ(Line("ODE(KaneEq, q'') torquerun"), 1) << Numbers();
  ASSERT_EQ(Line("ODE(KaneEq, q'') block.MSFunction"), 1) << Numbers();
  folder->Write("simsizes.m", "function s = simsizes( s )\nif( nargin == 0 ), s = struct(); end\nend\n");
  folder->Write("simulate.m",
                "[s, x0] = block( 0, [], [], 0 );\n"
                "options = odeset( 'RelTol', 1e-12, 'AbsTol', 1e-14 );\n"
                "[tv, X] = ode45( @(t, x) block( t, x, [], 1 ), 0:0.25:1, x0, options );\n"
                "for i = 1:length(tv),  block( tv(i), X(i,:), [], 3 );  end\n"
                "block( tv(end), X(end,:), [], 9 );\n");
  const CommandResult run = RunInFolder(folder->path(), Fill(kMatlab.run, "simulate"));
  ASSERT_EQ(run.status, 0) << run.output << Read("block.m");
  std::string why;
  EXPECT_TRUE(Agree(Rows("block"), Rows("torquerun"), kMatlab.tolerance, &why)) << why << "\n" << Read("block.1");
}

// The accelerations of a cart pendulum at a state, for three pushes F (a loop), from Kane's
// equations as an algebraic problem: M [x''; a''] = [F + mQ*L*sin(a)*a'^2; -mQ*g*L*sin(a)]
// with M = [mC + mQ, mQ*L*cos(a); mQ*L*cos(a), mQ*L^2].
TEST_P(PrescribedMotionTest, AlgebraicAccelerationsInLoops) {
  ASSERT_NO_FATAL_FAILURE(Model(GetParam(), {"NewtonianFrame N", "RigidBody C", "Particle Q", "Constant L, mC, mQ, g, F",
                                             "Variable x'', a''", "SetGeneralizedSpeed(x', a')",
                                             "SetGeneralizedCoordinate(x, a)", "C.SetMass(mC)", "Q.SetMass(mQ)",
                                             "C.SetInertia(Ccm, 0, 0, 0)", "Ccm.Translate(No, x*Nx>)",
                                             "Q.Translate(Ccm, L*(sin(a)*Nx> - cos(a)*Ny>))",
                                             "System.AddForceGravity(-g*Ny>)", "Ccm.AddForce(F*Nx>)",
                                             "Cart = GetDynamicsKane()",
                                             "Input L = 0.5, mC = 2, mQ = 1, g = 9.81, x = 0.1, a = 0.3, x' = 0.2, a' = -1.5",
                                             "Output F, x'', a''"}));
  const double L = 0.5, mC = 2, mQ = 1, g = 9.81, a = 0.3, rate = -1.5;
  Table expected;
  for (double F = 0; F <= 2; F += 1) {
    const double m11 = mC + mQ, m12 = mQ * L * std::cos(a), m22 = mQ * L * L;
    const double b1 = F + mQ * L * std::sin(a) * rate * rate, b2 = -mQ * g * L * std::sin(a);
    const double det = m11 * m22 - m12 * m12;
    expected.push_back({F, (b1 * m22 - m12 * b2) / det, (m11 * b2 - m12 * b1) / det});
  }
  for (const ProgramLanguage& language : kEveryLanguage) {
    const std::string name = std::string("accel") + language.suffix;
    if (!WriteBuildRun("Algebraic(Cart, x'', a''), [F = 0, 2, 1]", name, language)) continue;
    std::string why;
    EXPECT_TRUE(Agree(Rows(name), expected, 1e-12, &why)) << name << ": " << why << "\n" << Read(name + ".1");
  }
}

// The angle at which a specified torque Tq = c*m*g*L/2 holds a rod against gravity, from the
// nonlinear moment equation m*g*L/2*(c - cos(q)) = 0: q = acos(c). The compiled programs
// integrate toward the root with the torque computed among the specified quantities.
TEST_P(PrescribedMotionTest, NonlinearEquilibriumUnderASpecifiedTorque) {
  ASSERT_NO_FATAL_FAILURE(Model(GetParam(), {"NewtonianFrame N", "RigidBody A", "Constant m, L, g, c", "Specified Tq",
                                             "Variable q", "A.RotateZ(N, q)", "Tq = c*m*g*L/2",
                                             "Eq = [Dot(Cross(L/2*Ax>, -m*g*Ny>), Nz>) + Tq]",
                                             "Input m = 2, L = 1.5, g = 9.81, c = 0.3, q = 0.5"}));
  const double root = std::acos(0.3);
  for (const ProgramLanguage& language : kLanguagesOfNewModels) {
    const std::string name = std::string("hold") + language.suffix;
    if (!WriteBuildRun("Nonlinear(Eq, q)", name, language)) continue;
    // One row per solve in every language: the residual sum and the root.
    const Table rows = Rows(name);
    ASSERT_EQ(rows.size(), 1u) << Read(name + ".1");
    ASSERT_EQ(rows.back().size(), 2u) << Read(name + ".1");
    EXPECT_NEAR(rows.back()[1], root, 1e-9) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(UnderAutoZee, PrescribedMotionTest, ::testing::Values("ON", "OFF"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("AutoZee") + info.param;
                         });

// ---- Quantities to be specified -------------------------------------------------------------

// F = 2*G + t is specified through G, which the program leaves to its user (G = 0 until the
// user writes G's formula in). Every program sets G before it computes F, so that a program
// whose user gives G a formula (here sin(t)) integrates x' = F = 2*sin(t) + t:
// x = 1 + t^2/2 + 2*(1 - cos(t)).
TEST_F(StatementOrderTest, QuantityToBeSpecifiedIsSetBeforeWhatUsesIt) {
  ASSERT_NO_FATAL_FAILURE(Model("OFF", {"Variable x'", "Specified F, G", "F = 2*G + t", "x' = F",
                                        "Input x = 1, tFinal = 1, tStep = 0.25, absError = 1.0E-11, relError = 1.0E-11",
                                        "Output t, x, F"}));
  ASSERT_EQ(Line("ODE() given"), 1) << Numbers();
  CompareWithTheRun("ODE()", "given", kLanguagesOfNewModels);
  for (const ProgramLanguage& language : kLanguagesOfNewModels) {
    const std::string text = Read(std::string("given") + language.suffix + "." + language.file);
    const size_t set = text.find("G = 0"), used = text.find("F = t + 2*G");
    ASSERT_NE(set, std::string::npos) << text;
    ASSERT_NE(used, std::string::npos) << text;
    EXPECT_LT(set, used) << language.suffix;
  }
  std::string c = Read("given_c.c");
  c.replace(c.find("G = 0;"), 6, "G = sin(t);");
  folder->Write("edited.c", c);
  ASSERT_EQ(RunInFolder(folder->path(), Fill(kC.build, "edited")).output, "");
  // The edited program reads given_c.in and writes given_c.1.
  ASSERT_EQ(RunInFolder(folder->path(), "./edited").status, 0);
  const Table rows = Rows("given_c");
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) {
    const double t = row[0];
    EXPECT_NEAR(row[1], 1 + t * t / 2 + 2 * (1 - std::cos(t)), 1e-9) << t;
    EXPECT_NEAR(row[2], 2 * std::sin(t) + t, 1e-12) << t;
  }
}

// ---- The writer's own check --------------------------------------------------------------------

// A C writer whose program is only the given statements: a writer that got its order wrong.
class StatementsWriter : public CSyntaxWriter {
 public:
  StatementsWriter(const CodeWriterSetup& setup, std::function<void(SyntaxWriter&)> statements)
      : CSyntaxWriter(setup), statements_(std::move(statements)) {}
  bool Generate() override {
    statements_(*this);
    return true;
  }

 private:
  std::function<void(SyntaxWriter&)> statements_;
};

// The checked build stops a program that reads a quantity before the statement that computes
// it (the derivative x' = F, the output F of a specified quantity), and lets the same
// statements pass in their order.
TEST_F(StatementOrderTest, CheckedBuildStopsAReadBeforeTheAssignment) {
  if (!kCheckedStatementOrder) GTEST_SKIP() << "the check is made by checked builds";
  GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
  ASSERT_NO_FATAL_FAILURE(Model("ON", {"Variable x'", "Specified F", "F = sin(t)", "x' = F", "Output t, F"}));
  std::FILE* file = std::fopen(Path("order.c").c_str(), "w");
  ASSERT_NE(file, nullptr);
  CodeWriterSetup setup;
  setup.writer = kWriterC;
  setup.kind = kProblemOde;
  setup.file = file;
  setup.baseName = "order";
  setup.extension = "c";
  auto generate = [&](std::function<void(SyntaxWriter&)> statements) {
    StatementsWriter writer(setup, std::move(statements));
    return GenerateCode(writer);
  };
  EXPECT_DEATH(generate([](SyntaxWriter& w) { w.WriteArrayCopies(2, false); }),
               "Statement order check failed: an expression reads x' before the program assigns it");
  EXPECT_DEATH(generate([](SyntaxWriter& w) { w.PrepareOutputQuantities(2); }),
               "Statement order check failed: an expression reads F before the program assigns it");
  EXPECT_TRUE(generate([](SyntaxWriter& w) {
    w.WriteClassAssignments(8);
    w.WriteSpecifiedGroup(true);
    w.WriteArrayCopies(2, false);
    w.PrepareOutputQuantities(2);
  }));
  std::fclose(file);
}

}  // namespace
