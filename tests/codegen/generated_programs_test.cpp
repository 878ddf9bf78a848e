// Generated programs end to end: each model is written in every language, compiled (gcc,
// g++, gfortran in both source forms) or run (Octave, headless), and the numbered output
// files it writes are compared with those of the in-program run of the same model (or with
// the closed-form solution where there is no in-program run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "codegen/generated_program_fixture.h"
#include "codegen/shared_models.h"
#include "codegen/languages/matlab_syntax_writer.h"
#include "interpreter/symbols/symbol.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr_node.h"
#include "program_identifiers.h"
#include "program_runner.h"
#include "support/message_log.h"

namespace {

TEST_F(GeneratedProgramTest, DecayInEveryLanguage) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  // k = 0.7 per second.
  Line("Input k = 42 1/min, x = 2, tFinal = 5, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  // A Fortran program writes the requested files only (no default file).
  Line("Output t, x");
  CompareOdeInEveryLanguage("decay");
  const auto rows = Rows("decay_c");
  ASSERT_EQ(rows.size(), 21u);
  for (const auto& row : rows) EXPECT_NEAR(row[1], 2 * std::exp(-0.7 * row[0]), 1e-6 * 2);
  // The header is the common one: the file line, "%", titles and units, an empty line.
  const std::string text = Read("decay_c.1");
  EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
            "% FILE: decay_c.1\n%\n%       t              x\n%   (second)        (UNITS)\n\n");
}

// A final time that is no multiple of the step: the last step is shortened, so every
// program ends exactly at the final time, as the in-program run does.
TEST_F(GeneratedProgramTest, LastStepEndsAtTheFinalTime) {
  Line("Variable x'");
  Line("x' = -1.5*x");
  Line("Input x = 1, tFinal = 1.05, tStep = 0.1, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x");
  CompareOdeInEveryLanguage("short");
  const auto rows = Rows("short_fix");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_DOUBLE_EQ(rows[10][0], 1.0);
  EXPECT_DOUBLE_EQ(rows.back()[0], 1.05);
  EXPECT_NEAR(rows.back()[1], std::exp(-1.5 * 1.05), 1e-6);
  EXPECT_EQ(Rows("short").size(), 12u);
}

// A power of a power with a negative exponent (sqrt(b)^(-2) is b^0.5 raised to -2): Fortran
// takes no sign right after its power operator (gfortran: "Unary operator following
// arithmetic operator"), so the exponent is grouped in both source forms.
TEST_F(GeneratedProgramTest, NegativeExponentOfAPowerInFortran) {
  Line("Variable x'");
  Line("Constant b, c");
  Line("x' = -(sqrt(b)^(-2) + sqrt(c)^(-3) + sqrt(b)^(-1))*x");
  Line("Input b = 4, c = 9, x = 2, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x");
  const double rate = 1.0 / 4 + 1.0 / 27 + 1.0 / 2;
  for (const Language& language : kLanguages) {
    if (language.file[0] != 'f') continue;
    const std::string name = std::string("negpow") + language.suffix;
    if (!WriteBuildRun("ODE()", name, language)) continue;
    EXPECT_EQ(Read(name + "." + language.file).find("**-"), std::string::npos);
    const auto rows = Rows(name);
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows) EXPECT_NEAR(row[1], 2 * std::exp(-rate * row[0]), 2e-6) << name;
  }
}

TEST_F(GeneratedProgramTest, HarmonicOscillatorInEveryLanguage) {
  Line("Variable x''");
  Line("Constant w");
  Line("x'' = -w^2*x");
  // w = 2 rad/s.
  Line("Input w = 19.09859317102744 rpm, x = 1, x' = 0, tFinal = 3, tStep = 0.1, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x, x'");
  Line("Output t, x''");
  CompareOdeInEveryLanguage("spring", 2);
  for (const auto& row : Rows("spring_fix")) EXPECT_NEAR(row[1], std::cos(2 * row[0]), 1e-6);
  // The C++ program is a header with the class in the namespace and the program file.
  const std::string header = Read("spring_cc.h");
  EXPECT_NE(header.find("namespace Kinetra {"), std::string::npos);
  EXPECT_NE(header.find("class spring_cc {"), std::string::npos);
  EXPECT_NE(Read("spring_cc.cc").find("#include \"spring_cc.h\""), std::string::npos);
  EXPECT_NE(Read("spring_cc.cc").find("char*  spring_cc::Kteqns("), std::string::npos);
}

TEST_F(GeneratedProgramTest, PendulumInEveryLanguage) {
  Line("Variable q''");
  Line("Constant g, L");
  Line("q'' = -g/L*sin(q)");
  Line("Energy = 0.5*L^2*q'^2 - g*L*cos(q)");
  // L = 0.5 m, q = 1.2 rad (the q column is in degrees).
  Line("Input g = 981 cm/s^2, L = 50 cm, q = 68.75493541569878 deg, q' = 0, tFinal = 4, tStep = 0.2, absError = 1.0E-10, relError = 1.0E-11");
  Line("Output t, q, Energy");
  CompareOdeInEveryLanguage("pendulum");
  const double e0 = -9.81 * 0.5 * std::cos(1.2);
  for (const auto& row : Rows("pendulum_free")) EXPECT_NEAR(row[2], e0, 1e-6 * std::fabs(e0)) << row[0];
}

// A torque damper of exponent 0.5 (sqrt(abs)) and a force damper of exponent 1.5 (sign and
// abs) released from rest: each program starts where the loads are zero, runs as the
// in-program run does, and keeps each system's energy less its damper's work. (Dry friction,
// n = 0, has a jump at rest that the integrators cross differently; the run tests it.)
TEST_F(GeneratedProgramTest, DampersReleasedFromRestInEveryLanguage) {
  for (const std::string& line : DampedModelLines("0.5", "1.5", "1.0E-10")) {
    ASSERT_NE(Line(line.c_str()), 0) << line << Numbers();
  }
  ASSERT_EQ(Line("Solve(Eqs, q'', x'')"), 1) << Numbers();
  CompareOdeInEveryLanguage("damped");
  for (const Language& language : kLanguages) {
    const auto rows = Rows(std::string("damped") + language.suffix);
    ASSERT_EQ(rows.size(), 31u) << language.suffix;
    for (const auto& row : rows) {
      EXPECT_NEAR(row[5], 9.81 * 0.5 * std::sin(1.0), 3e-6) << language.suffix << " " << row[0];
      EXPECT_NEAR(row[6], 0.625, 1e-6) << language.suffix << " " << row[0];
    }
  }
}

// A free rigid body oriented by body-fixed 3-1-3 angles, started with q2 at 90 degrees: the
// kinematical equations divide by tan(q2), which is large there but no pole, so the run goes
// on as the compiled program does (the same rows), and keeps the body's kinetic energy and
// its angular momentum in N, formed here from the angles and speeds written out.
TEST_F(GeneratedProgramTest, BodyThreeOneThreeStartedAtARightAngle) {
  for (const char* line :
       {"NewtonianFrame N", "RigidBody B", "Variable w{1:3}', q{1:3}'", "Constant I1, I2, I3", "B.SetMass(1)",
        "B.SetInertia(Bcm, I1, I2, I3)", "B.SetAngularVelocity(N, w1*Bx> + w2*By> + w3*Bz>)",
        "B.SetRotationMatrixODE(N, BODY313, q1, q2, q3)", "Bcm.Translate(No, 0>)", "SetGeneralizedSpeed(w1, w2, w3)",
        "Solve(System.GetDynamicsKane(), w1', w2', w3')",
        "Input I1 = 1, I2 = 2, I3 = 3, w1 = 0.3, w2 = -0.2, w3 = 1, q1 = 10 deg, q2 = 90 deg, q3 = 20 deg",
        "Input tFinal = 1, tStep = 0.1, absError = 1.0E-10, relError = 1.0E-11", "Output t, q1, q2, q3, w1, w2, w3"}) {
    ASSERT_EQ(Line(line), 1) << line << " " << Numbers();
  }
  ASSERT_EQ(Line("ODE() body313"), 1) << Numbers();
  if (WriteBuildRun("ODE()", "body313_c", kLanguages[0])) ExpectSameFiles("body313_c", "body313");
  const auto rows = Rows("body313");
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0][2], 90);  // the angles in degrees, as they were given
  const double inertia[3] = {1, 2, 3};
  // B_N[i][j] = Bi . Nj for B = R3(q3) R1(q2) R3(q1).
  auto momentum = [&](const std::vector<double>& r) {
    const double d = kDegreesToRadians;
    const double c1 = std::cos(r[1] * d), s1 = std::sin(r[1] * d), c2 = std::cos(r[2] * d), s2 = std::sin(r[2] * d);
    const double c3 = std::cos(r[3] * d), s3 = std::sin(r[3] * d);
    const double bn[3][3] = {{c1 * c3 - s1 * s3 * c2, s1 * c3 + c1 * s3 * c2, s3 * s2},
                             {-c1 * s3 - s1 * c3 * c2, -s1 * s3 + c1 * c3 * c2, c3 * s2},
                             {s1 * s2, -c1 * s2, c2}};
    std::vector<double> h(4, 0.0);
    for (int i = 0; i < 3; ++i) {
      h[3] += 0.5 * inertia[i] * r[4 + i] * r[4 + i];
      for (int j = 0; j < 3; ++j) h[j] += inertia[i] * r[4 + i] * bn[i][j];
    }
    return h;
  };
  const std::vector<double> h0 = momentum(rows[0]);
  for (const auto& row : rows) {
    const std::vector<double> h = momentum(row);
    // The columns hold seven digits.
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(h[j], h0[j], 1e-5) << "t = " << row[0] << " component " << j;
  }
}

// atan2 of symbolic arguments is written as the language's two-argument arc tangent: the
// angle keeps its quadrant (here the third) in every program as in the run.
TEST_F(GeneratedProgramTest, Atan2InEveryLanguage) {
  Line("Variable q'");
  Line("Constant k");
  Line("q' = atan2(-k - t, -2)");
  Line("w = atan2(-k - t, -2*k)");
  Line("Input k = 1, q = 0, tFinal = 2, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, q, w");
  CompareOdeInEveryLanguage("angle");
  for (const Language& language : kLanguages) {
    const auto rows = Rows(std::string("angle") + language.suffix);
    ASSERT_EQ(rows.size(), 9u) << language.suffix;
    for (const auto& row : rows) {
      const double t = row[0];
      EXPECT_NEAR(row[2], std::atan2(-1 - t, -2.0), 1e-6) << language.suffix << " t=" << t;
      // q' = -pi + atan((1+t)/2), integrated in closed form.
      const auto primitive = [](double s) {
        const double u = (1 + s) / 2;
        return -3.141592653589793 * s + 2 * (u * std::atan(u) - 0.5 * std::log(1 + u * u));
      };
      EXPECT_NEAR(row[1], primitive(t) - primitive(0), 1e-6) << language.suffix << " t=" << t;
    }
  }
  EXPECT_NE(Read("angle_fix.for").find("ATAN2("), std::string::npos);
  EXPECT_NE(Read("angle_c.c").find("atan2("), std::string::npos);
}

TEST_F(GeneratedProgramTest, ThreeCoupledLinearEquationsInEveryLanguage) {
  Line("Constant a, b");
  Line("Variable x, y, z");
  Line("Eqs = [x + 2*y - z - a; 2*x - y + z - b; x + y + z - 6]");
  Line("Input a = 1, b = 3");
  Line("Output x, y, z");
  // Cramer's rule for the closed form.
  const double m[3][3] = {{1, 2, -1}, {2, -1, 1}, {1, 1, 1}};
  const double r[3] = {1, 3, 6};
  auto det = [](const double k[3][3]) {
    return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
           k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
  };
  std::vector<double> solution;
  for (int c = 0; c < 3; ++c) {
    double k[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) k[i][j] = j == c ? r[i] : m[i][j];
    }
    solution.push_back(det(k) / det(m));
  }
  for (const Language& language : kLanguages) {
    const std::string name = std::string("linear") + language.suffix;
    if (!WriteBuildRun("Algebraic( Eqs, x, y, z )", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {solution}, 1e-6, &why)) << name << ": " << why;
  }
  // Three equations need the solver routine in C (two are solved in closed form).
  EXPECT_NE(Read("linear_c.c").find("KtSolveLinearEquation( 3, COEF, rhs, SolutionToAxEqualsB )"), std::string::npos);
}

// Coefficient matrices with structural zeros, solved at every step. The solve eliminates in
// place, so a zero the program does not set again holds the last step's fill-in.
TEST_F(GeneratedProgramTest, ArrowPatternOfCoupledEquationsInEveryLanguage) {
  // An arrow pattern: [3 1 1; 1 3 0; 1 0 3] v' = -k v, whose solution is exp(-k t M^-1) v0.
  Line("Variable v1', v2', v3'");
  Line("Constant k");
  Line("Zero = [3*v1' + v2' + v3' + k*v1; v1' + 3*v2' + k*v2; v1' + 3*v3' + k*v3]");
  Line("Input k = 60 1/min, v1 = 1, v2 = 2, v3 = 3, tFinal = 1, tStep = 0.1, absError = 1.0E-10, relError = 1.0E-11");
  Line("Output t, v1, v2, v3");
  ASSERT_EQ(Line("ODE(Zero, v1', v2', v3') arrow"), 1) << Numbers();
  for (const Language& language : kLanguages) {
    const std::string name = std::string("arrow") + language.suffix;
    if (WriteBuildRun("ODE(Zero, v1', v2', v3')", name, language)) ExpectSameFiles(name, "arrow");
  }
  // exp(A) with A = -M^-1 (t = 1, k = 1) by its series; the norm of A is below 1.
  const double inverse[3][3] = {{9.0 / 21, -3.0 / 21, -3.0 / 21}, {-3.0 / 21, 8.0 / 21, 1.0 / 21},
                                {-3.0 / 21, 1.0 / 21, 8.0 / 21}};
  double term[3] = {1, 2, 3}, v[3] = {1, 2, 3};
  for (int n = 1; n < 40; ++n) {
    double next[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) next[i] -= inverse[i][j] * term[j] / n;
    }
    for (int i = 0; i < 3; ++i) v[i] += term[i] = next[i];
  }
  for (const Language& language : kLanguages) {
    const auto rows = Rows(std::string("arrow") + language.suffix);
    ASSERT_EQ(rows.size(), 11u) << language.suffix;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rows.back()[i + 1], v[i], 1e-6 * v[i]) << language.suffix << " v" << i + 1;
  }
  EXPECT_NEAR(v[0], 1.133264, 1e-6);
  EXPECT_NEAR(v[1], 1.397379, 1e-6);
  EXPECT_NEAR(v[2], 2.113910, 1e-6);
}

// A chain of two spherical pendulums by Kane's method: the mass matrix of the four angles has
// zeros where each link's two angles meet, and its elimination fills them in. The energy
// stays constant.
TEST_F(GeneratedProgramTest, SphericalChainMassMatrixInEveryLanguage) {
  ASSERT_NE(Line("SetAutoZee OFF"), 0);
  for (const char* line : ModelLines(kSphericalChainModel, {"Input absError = 1.0E-10, relError = 1.0E-11",
                                                            "Output t, a1, b1, a2, b2, Energy"})) {
    ASSERT_NE(Line(line), 0) << line << " " << Numbers();
  }
  ASSERT_EQ(Line("ODE(Chain, a1'', b1'', a2'', b2'') chain"), 1) << Numbers();
  for (const Language& language : kLanguages) {
    const std::string name = std::string("chain") + language.suffix;
    if (WriteBuildRun("ODE(Chain, a1'', b1'', a2'', b2'')", name, language)) ExpectSameFiles(name, "chain");
  }
  EXPECT_NE(Read("chain_c.c").find("coef[0][1] = 0;"), std::string::npos);
  const auto rows = Rows("chain_fix");
  EXPECT_EQ(rows.size(), 21u);
  for (const auto& row : rows) EXPECT_NEAR(row[5], rows[0][5], 1e-6 * std::fabs(rows[0][5])) << row[0];
  // The particles' masses are blocks of their own, which the fixture does not free.
  for (const char* particle : {"P1", "P2"}) {
    if (PointObject* p = FindPointOrParticle(particle)) {
      FreeExpression(p->mass);
      p->mass = nullptr;
    }
  }
}

// MATLAB sets many zero coefficients together, a few one by one; both solve in Octave.
TEST_F(GeneratedProgramTest, MatlabZeroCoefficients) {
  Line("Variable p, q, r, s");
  Line("Sparse = [p - 1; 2*q - 4; r + p - 3; s - q]");
  Line("Dense = [p + q - 3; p - q - 1; p + q + r - 6]");
  Line("Output p, q, r, s");
  const Language& matlab = kLanguages[4];
  ASSERT_TRUE(WriteBuildRun("Algebraic( Sparse, p, q, r, s )", "sparse", matlab));
  ASSERT_TRUE(WriteBuildRun("Algebraic( Dense, p, q, r )", "dense", matlab));
  const std::string sparse = Read("sparse.m"), dense = Read("dense.m");
  EXPECT_NE(sparse.find("COEF = zeros( 4, 4 );\nCOEF(:) = 0;\n"), std::string::npos) << sparse;
  EXPECT_EQ(sparse.find("COEF(1,2) = 0;"), std::string::npos) << sparse;
  EXPECT_EQ(dense.find("(:) = 0"), std::string::npos) << dense;
  EXPECT_NE(dense.find("COEF(1,3) = 0;"), std::string::npos) << dense;
  std::string why;
  EXPECT_TRUE(TablesAgree(Rows("sparse"), {{1, 2, 2, 2}}, 1e-12, &why)) << why;
  EXPECT_TRUE(TablesAgree(Rows("dense"), {{2, 1, 3, 0}}, 1e-12, &why)) << why;
  EXPECT_TRUE(IsZeroFillWorthwhile(3, 5) && !IsZeroFillWorthwhile(3, 6) && IsZeroFillWorthwhile(8, 23) &&
              !IsZeroFillWorthwhile(8, 24) && !IsZeroFillWorthwhile(2, 2));
}

// A nonlinear root in every language, against the in-program Newton solution of the same
// equations. C and C++ integrate the unknowns from their guesses to the root and write the
// residual and the unknowns at the guess and at the root; Fortran integrates likewise and
// writes its result table; MATLAB runs its line-search Newton solver.
TEST_F(GeneratedProgramTest, NonlinearRootInEveryLanguage) {
  Line("Constant c");
  Line("Variable x, y");
  Line("Input c = 2, x = 1, y = 0.5");
  Line("Eqs = [x^2 + y^2 - c^2; x - y^3]");
  std::vector<std::string> written;
  for (const Language& language : kLanguages) {
    const std::string name = std::string("root") + language.suffix;
    if (WriteBuildRun("Nonlinear( Eqs, x, y )", name, language)) written.push_back(name);
  }
  ASSERT_EQ(written.size(), std::size(kLanguages));
  ASSERT_EQ(Line("Solve( Eqs, x = 1, y = 0.5 )"), 1) << Numbers();
  const double x = GetSymbolValue(*Find("x"))->Number();
  const double y = GetSymbolValue(*Find("y"))->Number();
  ASSERT_NEAR(x * x + y * y, 4, 1e-9);
  ASSERT_NEAR(x, y * y * y, 1e-9);
  // The files hold 7 significant digits: within 1e-6 relative of the in-program root. Every
  // language writes one row per solve: the residual sum and the root.
  for (const std::string name : {"root_c", "root_cc", "root_fix", "root_free", "root_m"}) {
    const auto rows = Rows(name);
    ASSERT_EQ(rows.size(), 1u) << Read(name + ".1");
    ASSERT_EQ(rows.back().size(), 3u) << Read(name + ".1");
    EXPECT_LT(rows.back()[0], 1e-6) << name;
    EXPECT_NEAR(rows.back()[1], x, 1e-6 * x) << name;
    EXPECT_NEAR(rows.back()[2], y, 1e-6 * y) << name;
  }
  // The four solver functions of the MATLAB program.
  const std::string m = Read("root_m.m");
  for (const char* head : {"\nfunction RHS = CalculateFunctionEvaluatedAtX( VAR )",
                           "\nfunction GradientAtX = CalculateGradientAtX( VAR )",
                           "\nfunction X = SolveSetOfNonlinearAlgebraicEquations( X, AbsoluteError )",
                           "\nfunction alphaBest = CalculateBestValueOfAlpha( X, alphaLastIteration, dX, "
                           "magErrorInSetOfFunctionsAtAlpha0 )",
                           "\nfunction ErrorInSetOfFunctions = CalculateErrorInSetOfFunctions( X )",
                           "\nOutput(1) = MaxErrorInConvergence;"}) {
    EXPECT_NE(m.find(head), std::string::npos) << head;
  }
  EXPECT_NE(m.find("Output returned to the calling function:\\n%s\\n', 'ResidualSum (UNITS)    x (UNITS)    y (UNITS)    '"),
            std::string::npos)
      << m;
  // Fortran's file is headed as the others: the same titles and units over the same columns.
  const std::vector<std::string> c = SplitLines(Read("root_c.1"));
  for (const std::string name : {"root_fix", "root_free"}) {
    const std::vector<std::string> lines = SplitLines(Read(name + ".1"));
    ASSERT_GE(lines.size(), 4u) << name;
    for (size_t k = 1; k < 4; ++k) EXPECT_EQ(lines[k], c.at(k)) << name;
  }
}

TEST_F(GeneratedProgramTest, LoopsAndProgramArguments) {
  Line("Constant m, a");
  Line("b = a*m^2 + round(m/2)");
  Line("Input a = 3");
  Line("Output m, b");
  const std::vector<std::vector<double>> expected = {{0, 0}, {0.5, 0.75}, {1, 4}, {1.5, 7.75}, {2, 13}};
  for (const Language& language : kLanguages) {
    const std::string name = std::string("loop") + language.suffix;
    if (!WriteBuildRun("Algebraic() [m = 0, 2, 0.5]", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), expected, 1e-6, &why)) << name << ": " << why;
  }
  // Fortran counts its loops with integers.
  EXPECT_NE(Read("loop_fix.for").find("DO 4000  ILOOP1 = 0, NLOOP1"), std::string::npos);
  // One program argument: the program name and one more on the command line.
  ASSERT_EQ(Line("Algebraic() args.c(a)"), 1) << Numbers();
  ASSERT_EQ(RunInFolder(folder->path(), "gcc -std=c99 -Wall -Wextra -Werror -o args args.c -lm").output, "");
  CommandResult run = RunInFolder(folder->path(), "./args");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("args expects 1 command line argument (not 0)."), std::string::npos) << run.output;
  run = RunInFolder(folder->path(), "./args 2");
  ASSERT_EQ(run.status, 0) << run.output;
}

// Program arguments reach the program as its command line (C, C++) or as the function's
// arguments (MATLAB), and are checked for their number; their values are those an Input
// of the in-program run gives.
TEST_F(GeneratedProgramTest, ProgramArgumentsInEveryLanguageThatTakesThem) {
  Line("Variable x'");
  Line("Constant a, b");
  Line("x' = -a*x + b");
  Line("Input x = 1, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x");
  Line("Input a = 0.5, b = 2");
  ASSERT_EQ(Line("ODE() argrun"), 1) << Numbers();
  Line("ClearInput a, b");
  for (const Language& language : kLanguages) {
    if (language.extension[0] == 'F') continue;  // Fortran programs take no arguments
    const std::string name = std::string("args") + language.suffix;
    if (WriteBuildRun("ODE()", name, language, "(a, b)", " 0.5 2")) ExpectSameFiles(name, "argrun");
  }
  // The number of arguments is checked.
  const CommandResult few = RunInFolder(folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system "
                                                         "--eval 'args_m(0.5)'");
  EXPECT_NE(few.status, 0);
  EXPECT_NE(few.output.find("args_m expects 2 (not 1) command line arguments."), std::string::npos) << few.output;
  // An algebraic program returns the solution for the arguments it is given.
  Line("Variable u, w");
  Line("Eqs = [a*u + w - 3; u - b*w]");
  Line("ClearOutput");
  Line("Output u, w");
  for (const Language& language : kLanguages) {
    if (language.extension[0] == 'F') continue;
    const std::string name = std::string("algargs") + language.suffix;
    if (!WriteBuildRun("Algebraic(Eqs, u, w)", name, language, "(a, b)", " 2 1")) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {{1, 1}}, 1e-12, &why)) << name << ": " << why;
  }
}

// A looped ODE: every program runs one integration per loop value into the same file, as
// the in-program run does.
TEST_F(GeneratedProgramTest, LoopedDecayInEveryLanguage) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input x = 2, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x, k");
  ASSERT_EQ(Line("ODE(), [k = 1, 3, 1] loops"), 1) << Numbers();
  const auto rows = Rows("loops");
  ASSERT_EQ(rows.size(), 15u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i][1], 2 * std::exp(-rows[i][2] * rows[i][0]), 1e-6) << i;
  }
  for (const Language& language : kLanguages) {
    const std::string name = std::string("loops") + language.suffix;
    if (WriteBuildRun("ODE(), [k = 1, 3, 1]", name, language)) ExpectSameFiles(name, "loops");
  }
  // A negative step counts down in every language.
  ASSERT_EQ(Line("ODE(), [k = 3, 1, -1] down"), 1) << Numbers();
  const auto down = Rows("down");
  ASSERT_EQ(down.size(), 15u);
  EXPECT_DOUBLE_EQ(down.front()[2], 3.0);
  EXPECT_DOUBLE_EQ(down.back()[2], 1.0);
  for (const Language& language : kLanguages) {
    const std::string name = std::string("down") + language.suffix;
    if (WriteBuildRun("ODE(), [k = 3, 1, -1]", name, language)) ExpectSameFiles(name, "down");
  }
  // Each value is computed from the start and the pass's index.
  EXPECT_NE(Read("down_c.c").find("\n   k = 3 + loopIndex1*(-1);"), std::string::npos) << Read("down_c.c");
  // A fractional step does not lose its last pass to rounding ([0, 0.3, 0.1] is four passes).
  ASSERT_EQ(Line("ODE(), [k = 0, 0.3, 0.1] tenths"), 1) << Numbers();
  const auto tenths = Rows("tenths");
  ASSERT_EQ(tenths.size(), 20u);
  EXPECT_NEAR(tenths.back()[2], 0.3, 1e-12);
  for (const Language& language : kLanguages) {
    const std::string name = std::string("tenths") + language.suffix;
    if (WriteBuildRun("ODE(), [k = 0, 0.3, 0.1]", name, language)) ExpectSameFiles(name, "tenths");
  }
}

// Equations written inside a matrix literal reach the generated program as equations.
TEST_F(GeneratedProgramTest, EquationsInAMatrixLiteral) {
  Line("Variable x, y");
  Line("Output x, y");
  ASSERT_TRUE(WriteBuildRun("Algebraic([x + y = 3; x - y := 1], x, y)", "literal", kLanguages[0]));
  std::string why;
  EXPECT_TRUE(TablesAgree(Rows("literal"), {{2, 1}}, 1e-12, &why)) << why;
}

// factorial is no function of C or Fortran: the programs define it once it is used.
TEST_F(GeneratedProgramTest, FactorialInEveryLanguage) {
  Line("Constant m");
  Line("f = factorial(m) + m");
  Line("Output m, f");
  const std::vector<std::vector<double>> expected = {{0, 1}, {1, 2}, {2, 4}, {3, 9}, {4, 28}};
  for (const Language& language : kLanguages) {
    const std::string name = std::string("fact") + language.suffix;
    if (!WriteBuildRun("Algebraic() [m = 0, 4, 1]", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), expected, 1e-12, &why)) << name << ": " << why;
  }
}

// Where Kinetra's own numbers have none (the factorial of anything but a whole number from 0
// to 170, the slope of sign at 0), no program makes one up: the first value that has none
// ends the program, named in the error line (MATLAB's factorial refuses such an argument
// with its own error). Elsewhere every program has Kinetra's number, which is the closed
// form.
struct FunctionColumn {
  const char* name;
  const char* value;  // of m
  uint8_t code;       // the function node
  double shift;       // its argument is m + shift
};
constexpr FunctionColumn kFunctionColumns[] = {
    {"f", "factorial(m)", kFnFactorial, 0},
    {"h", "factorial(m + 168)", kFnFactorial, 168},  // 171 has none
    {"g", "signDerivative(m)", kFnSignDerivative, 0},
};

// The closed form, or NaN where there is none.
double ClosedForm(uint8_t code, double x) {
  if (code == kFnSignDerivative) return x == 0 ? std::nan("") : 0.0;
  const double n = std::round(x);
  return n == x && n >= 0 && n <= 170 ? std::tgamma(n + 1) : std::nan("");
}

TEST_F(GeneratedProgramTest, FunctionValuesThatKinetraDoesNotHaveInEveryLanguage) {
  Line("Constant m");
  std::string request = "Output m";
  for (const FunctionColumn& column : kFunctionColumns) {
    ASSERT_EQ(Line((std::string(column.name) + " = " + column.value).c_str()), 1) << column.value;
    request += std::string(", ") + column.name;
  }
  Line(request.c_str());
  // Kinetra's own numbers against the closed forms, where they have them and where not.
  for (double m = -1; m <= 3; m += 0.5) {
    for (const FunctionColumn& column : kFunctionColumns) {
      double own = m + column.shift;
      const bool hasNumber = EvaluateNumericFunction(column.code, &own, 0.0, false);
      const double expected = ClosedForm(column.code, m + column.shift);
      ASSERT_EQ(hasNumber, std::isfinite(expected)) << column.value << " at m = " << m;
      if (hasNumber) EXPECT_NEAR(own, expected, 1e-12 * std::max(1.0, expected));
    }
  }
  for (const Language& language : kLanguages) {
    const std::string name = std::string("some") + language.suffix;
    if (!WriteBuildRun("Algebraic() [m = 1, 2, 1]", name, language)) continue;
    const auto rows = Rows(name);
    ASSERT_EQ(rows.size(), 2u) << name;
    for (const auto& row : rows) {
      for (size_t c = 1; c < row.size(); ++c) {
        const double expected = ClosedForm(kFunctionColumns[c - 1].code, row[0] + kFunctionColumns[c - 1].shift);
        EXPECT_NEAR(row[c], expected, 1e-6 * std::max(1.0, expected)) << name << " at m = " << row[0];
      }
    }
    const std::string none = std::string("none") + language.suffix;
    if (!WriteBuildRun("Algebraic() [m = -1, 3, 0.5]", none, language, "", "", true)) continue;
    EXPECT_NE(lastRun.status, 0) << none << "\n" << lastRun.output;
    EXPECT_TRUE(Rows(none).empty()) << Read(none + ".1");
    const std::vector<std::string> lines = SplitLines(Read(none + ".1"));
    ASSERT_FALSE(lines.empty()) << none;
    if (*language.build) {
      EXPECT_EQ(lines.back(), "% Error: The output f is not a finite real number for m = -1.00000000E+00.") << none;
    } else {
      EXPECT_EQ(lines.back().rfind("% Error: ", 0), 0u) << Read(none + ".1");  // MATLAB's own words
    }
  }
  // The MATLAB slope of sign at 0 is no number either.
  Line("ClearOutput");
  Line("Output m, g");
  ASSERT_TRUE(WriteBuildRun("Algebraic() [m = -1, 1, 1]", "slope_m", kLanguages[std::size(kLanguages) - 1], "", "", true));
  EXPECT_NE(lastRun.status, 0) << lastRun.output;
  const auto rows = Rows("slope_m");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], 0);
  EXPECT_EQ(SplitLines(Read("slope_m.1")).back(), "% Error: The output g is not a finite real number for m = 0.00000000E+00.");
}

// The MATLAB program draws each OutputPlot file. Octave has no display here: stand-ins for
// the plotting functions in the program's folder print what they are given instead.
TEST_F(GeneratedProgramTest, MatlabPlotsTheOutputPlotFiles) {
  Line("Variable x''");
  Line("x'' = -4*x");
  Line("Input x = 1, x' = 0, tFinal = 1, tStep = 0.1");
  Line("Output t, x");
  Line("OutputPlot t, x, x'");
  Line("OutputPlot x");
  ASSERT_EQ(Line("ODE() plots.m"), 1) << Numbers();
  const std::string m = Read("plots.m");
  EXPECT_NE(m.find("\nif( printIntFile ~= 0 ),  PlotOutputFiles;  end"), std::string::npos) << m;
  EXPECT_NE(m.find("\ndata = load( 'plots.2' ); plot( data(:,1),data(:,2),'-b', data(:,1),data(:,3),'-.g', "
                   "'LineWidth',3 );\nlegend( 'x (UNITS)', 'x'' (UNITS)' );"
                   "\nxlabel('t (second)');   % ylabel('Some y-axis label');   title('Some plot title');\nclear data;"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("\ndata = load( 'plots.3' ); plot( [1:length(data)], data(:,1), '-b', 'LineWidth',3 );"
                   "\nlegend( 'x (UNITS)' );\nxlabel('index');"),
            std::string::npos)
      << m;
  const char* shown = "function %s( varargin )\nfprintf( '%s' );\nfor( i = 1:nargin ),  a = varargin{i};"
                      "  if( ischar(a) ),  fprintf( ' %%s', a );  elseif( numel(a) == 1 ),  fprintf( ' %%g', a );"
                      "  else  fprintf( ' [%%dx%%d]', rows(a), columns(a) );  end,  end\nfprintf( '\\n' );\nend\n";
  for (const char* name : {"figure", "plot", "legend", "xlabel", "ylabel", "title"}) {
    char text[512];
    std::snprintf(text, sizeof text, shown, name, name);
    folder->Write(std::string(name) + ".m", text);
  }
  const CommandResult run =
      RunInFolder(folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system --eval 'plots;'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("figure\nplot [11x1] [11x1] -b [11x1] [11x1] -.g LineWidth 3\nlegend x (UNITS) x' (UNITS)\n"
                            "xlabel t (second)\nfigure\nplot [1x11] [11x1] -b LineWidth 3\nlegend x (UNITS)\nxlabel index\n"),
            std::string::npos)
      << run.output;
}

// Without OutputPlot a MATLAB ODE program says, as it ends, how its file is drawn; the line
// it prints draws the file's columns. Kinetra notes it for the first two such programs.
TEST_F(GeneratedProgramTest, MatlabProgramSaysHowToPlotItsFile) {
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 1, tStep = 0.5");
  Line("Output t, x");
  MessageLog log;
  for (const char* name : {"hint1", "hint2", "hint3"}) {
    ASSERT_EQ(Line((std::string("ODE() ") + name + ".m").c_str()), 1) << Numbers();
  }
  EXPECT_EQ(log.Count("800"), 2u);
  EXPECT_EQ(log.ArgumentsOf("800"), (std::vector<std::string>{"OutputPlot"}));
  folder->Write("plot.m", "function plot( varargin )\nfprintf( 'plot %dx%d %dx%d\\n', size(varargin{1}), size(varargin{2}) );\nend\n");
  const CommandResult run =
      RunInFolder(folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system --eval 'hint1;'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string shown = "\nOutput is in the file hint1.1.\nTo plot the output file, type for example\n"
                            "   data = load( 'hint1.1' );  plot( data(:,1), data(:,2) );\n"
                            "To automate plotting, issue the command OutputPlot in Kinetra.\n";
  ASSERT_NE(run.output.find(shown), std::string::npos) << run.output;
  const CommandResult typed = RunInFolder(folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system "
                                                           "--eval \"data = load( 'hint1.1' );  plot( data(:,1), data(:,2) );\"");
  EXPECT_NE(typed.output.find("plot 3x1 3x1"), std::string::npos) << typed.output;
  // A program that plots its files itself says nothing of the kind.
  Line("OutputPlot t, x");
  ASSERT_EQ(Line("ODE() plotted.m"), 1) << Numbers();
  EXPECT_EQ(Read("plotted.m").find("To automate plotting"), std::string::npos);
}

// A MATLAB program with OutputPlot runs through in Octave without a display, drawing with
// Octave's own plotting functions (which need the font Octave draws its text with).
TEST_F(GeneratedProgramTest, MatlabProgramWithOutputPlotRunsWithoutADisplay) {
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 1, tStep = 0.5");
  Line("OutputPlot t, x");
  ASSERT_EQ(Line("ODE() drawn.m"), 1) << Numbers();
  const CommandResult run = RunInFolder(folder->path(), "env -u DISPLAY -u WAYLAND_DISPLAY octave-cli --no-gui --norc "
                                                        "--quiet --no-window-system --eval 'drawn;'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("ft_"), std::string::npos) << run.output;
  EXPECT_EQ(Rows("drawn").size(), 3u);
}

TEST_F(GeneratedProgramTest, FailuresAreReportedByTheProgram) {
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 1, tStep = 0.1, absError = 1.0E-8");
  ASSERT_EQ(Line("ODE() fails.cc"), 1) << Numbers();
  ASSERT_EQ(RunInFolder(folder->path(), "g++ -std=c++17 -Wall -Wextra -Werror -o fails fails.cc").status, 0);
  // Without its input file the program says so and returns 1 (not 0, not a pointer).
  ASSERT_EQ(std::remove(Path("fails.in").c_str()), 0);
  const CommandResult run = RunInFolder(folder->path(), "./fails");
  EXPECT_EQ(run.status, 1);
  // The message names the file.
  EXPECT_NE(run.output.find("Error: unable to open input file "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("fails.in.\n"), std::string::npos) << run.output;
}

// A program that would write nothing says so when it is written: solved equations without a
// request compute their unknowns and write no file in any language (the note says so); an
// ODE program of the older dialect, which has no default file, is not written without a
// request, and with one it builds and writes what the run writes.
TEST_F(GeneratedProgramTest, ProgramsWithoutRequestsSayWhatTheyWrite) {
  Line("SetAutoOverwrite ALL");
  Line("Variable u, w, z");
  Line("Lin = [u + 2*w - z - 1; 2*u - w + z - 3; u + w + z - 3]");
  for (const Language& language : kLanguages) {
    const std::string name = std::string("quiet") + language.suffix;
    log->Clear();
    if (!WriteBuildRun("Algebraic(Lin, u, w, z)", name, language)) continue;
    EXPECT_EQ(log->ArgumentsOf("098"), (std::vector<std::string>{"Output", "OutputPlot", "OutputEncode"})) << name;
    EXPECT_FALSE(Exists(name + ".1")) << name;
  }
  Line("SetDefaults Vexlor");
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  for (const Language& language : kLanguages) {
    const std::string name = std::string("legacy") + language.suffix;
    log->Clear();
    EXPECT_EQ(Line(("ODE() " + name + "." + language.extension).c_str()), 0) << name;
    EXPECT_EQ(log->ArgumentsOf("089"), (std::vector<std::string>{"Output", "OutputPlot"})) << name << " " << Numbers();
    EXPECT_FALSE(Exists(name + "." + language.file)) << name;
  }
  Line("Output t, x");
  CompareOdeInEveryLanguage("legacy");
  for (const auto& row : Rows("legacy_c")) EXPECT_NEAR(row[1], std::exp(-row[0]), 1e-6) << row[0];
}

// A file-size limit (ulimit -f) is a failed write the Fortran program reports with exit
// status 1, as every other failed write, not a signal that kills it.
TEST_F(GeneratedProgramTest, AFileSizeLimitIsAFailedWriteInFortran) {
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 100, tStep = 0.001");
  Line("Output t, x");
  for (const Language& language : kLanguages) {
    if (language.file[0] != 'f') continue;
    const std::string name = std::string("limit") + language.suffix;
    ASSERT_EQ(Line(("ODE() " + name + "." + language.extension).c_str()), 1) << Numbers();
    const CommandResult built = RunInFolder(folder->path(), Fill(language.build, name));
    ASSERT_EQ(built.status, 0) << built.output;
    // The limit is in blocks of 512 bytes: the file of 100001 rows stops at 8 KiB.
    const CommandResult run = RunInFolder(folder->path(), "ulimit -f 16; ./" + name + " | tail -2");
    EXPECT_NE(run.output.find("Error: Writing the file " + name + ".1 failed"), std::string::npos) << run.output;
    const CommandResult status = RunInFolder(folder->path(), "ulimit -f 16; ./" + name + " > /dev/null 2>&1; echo $?");
    EXPECT_EQ(status.output, "1\n") << name;
  }
}

// A MATLAB algebraic program returns its solution array beside its outputs, whatever the
// number of equations (one is solved in closed form, more by the solver): cc z = dd with the
// arguments 4 and 10 gives z = 2.5; two and three equations their closed forms.
TEST_F(GeneratedProgramTest, MatlabAlgebraicProgramReturnsItsSolution) {
  Line("SetAutoOverwrite ALL");
  Line("Constant cc, dd");
  Line("Variable u, w, z");
  Line("Output z");
  struct Case {
    const char* stem;
    const char* command;
    const char* expected;  // the solution array and the output, as Octave prints them
  } cases[] = {
      {"am1", "Algebraic([cc*z - dd], z)", "2.5 2.5"},
      {"am2", "Algebraic([cc*z - dd + w; w - 2], z, w)", "2 2 2"},
      {"am3", "Algebraic([cc*z - dd + w; w - 2 + u; u - 1], z, w, u)", "2.25 1 1 2.25"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Line((std::string(c.command) + " " + c.stem + ".m(cc, dd)").c_str()), 1) << Numbers();
    const CommandResult run = RunInFolder(folder->path(), std::string("octave-cli --no-gui --norc --quiet --no-window-system "
                                                                      "--eval '[s, o] = ") + c.stem +
                                                              "(4, 10); fprintf(\"@%g\", s, o); fprintf(\"@\\n\");'");
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t at = run.output.find('@');
    ASSERT_NE(at, std::string::npos) << run.output;
    std::string values = run.output.substr(at + 1, run.output.find('\n', at) - at - 1);
    for (char& ch : values) ch = ch == '@' ? ' ' : ch;
    while (!values.empty() && values.back() == ' ') values.pop_back();
    EXPECT_EQ(values, c.expected) << c.stem << "\n" << run.output;
  }
}

TEST_F(GeneratedProgramTest, MatlabFileIsNamedAfterItsFunction) {
  Line("Variable x'");
  Line("x' = -x");
  ASSERT_EQ(Line("ODE() Decay.M"), 1) << Numbers();
  ASSERT_TRUE(Exists("Decay.m"));
  EXPECT_EQ(Read("Decay.m").substr(0, 34), "function [t,VAR,Output] = Decay\n%=");
}

// Simulink is not here: the S-functions' text is checked, and the MATLAB one's methods that
// need no Simulink are called by Octave.
TEST_F(GeneratedProgramTest, SFunctions) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 3, x = 1");
  ASSERT_EQ(Line("ODE() mplant.MSFunction"), 1) << Numbers();
  const std::string m = Read("mplant.m");
  EXPECT_NE(m.find("\nfunction [sys,x0,str,ts] = mplant(t,x,u,flag)\nswitch flag,"), std::string::npos) << m;
  EXPECT_NE(m.find("\nsizes.NumContStates  = 1   ;"), std::string::npos);
  EXPECT_NE(m.find("\nfunction sys = mdlTerminate( t, VAR, uSimulink )"), std::string::npos);
  EXPECT_EQ(m.find("tFinal"), std::string::npos);  // Simulink sets the time span
  // A stand-in for Simulink's sizes record, so that flag 0 sets the initial values.
  folder->Write("simsizes.m", "function s = simsizes( s )\nif( nargin == 0 ), s = struct(); end\nend\n");
  const CommandResult run = RunInFolder(folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system --eval "
                                                        "'[s, x0] = mplant(0, [], [], 0); disp(x0); disp(mplant(0, 2, [], 1))'");
  EXPECT_NE(run.output.find("1\n-6\n"), std::string::npos) << run.output << m;

  ASSERT_EQ(Line("ODE() plant.CSFunction"), 1) << Numbers();
  const std::string text = Read("plant.c");
  const size_t body = text.find("\n#define S_FUNCTION_NAME");
  ASSERT_NE(body, std::string::npos) << text;
  EXPECT_EQ(text.substr(body), "\n#define S_FUNCTION_NAME  plant\n#define S_FUNCTION_LEVEL 2\n#include \"simstruc.h\""
                               "\n#define MDL_INITIALIZE_CONDITIONS\n#define MDL_DERIVATIVES\n");
}

// The MATLAB S-function writes its Output files: a row each time Simulink asks for the
// outputs, the files closed when it ends the simulation. Octave plays Simulink here: sizes
// and initial values (flag 0), derivatives for ode45 (flag 1), outputs at each point
// (flag 3) and the end (flag 9).
TEST_F(GeneratedProgramTest, MatlabSFunctionWritesItsOutputFiles) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 3, x = 1, tFinal = 1, tStep = 0.25, absError = 1.0E-12, relError = 1.0E-12");
  Line("Output t, x");
  Line("Output x, k");
  ASSERT_EQ(Line("ODE() decayrun"), 1) << Numbers();
  ASSERT_EQ(Line("ODE() blockm.MSFunction"), 1) << Numbers();
  folder->Write("simsizes.m", "function s = simsizes( s )\nif( nargin == 0 ), s = struct(); end\nend\n");
  folder->Write("simulate.m",
                "[s, x0] = blockm( 0, [], [], 0 );\n"
                "options = odeset( 'RelTol', 1e-12, 'AbsTol', 1e-14 );\n"
                "[tv, X] = ode45( @(t, x) blockm( t, x, [], 1 ), 0:0.25:1, x0, options );\n"
                "for i = 1:length(tv),  blockm( tv(i), X(i,:), [], 3 );  end\n"
                "blockm( tv(end), X(end,:), [], 9 );\n");
  const CommandResult run =
      RunInFolder(folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system --eval 'simulate;'");
  ASSERT_EQ(run.status, 0) << run.output << Read("blockm.m");
  EXPECT_NE(run.output.find("Output is in the files blockm.i  (i=1,2)."), std::string::npos) << run.output;
  ExpectSameFiles("blockm", "decayrun", 2);
}

// ---- Quantities named after the words of a program ------------------------------------

// Words that no program text need hold but each language keeps for itself: keywords, and
// the names MATLAB gives values of its own (ans after a call whose result is not used).
constexpr const char* kLanguageWords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "long", "register", "restrict", "return", "short", "signed", "sizeof", "static",
    "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "bool", "class", "delete",
    "new", "namespace", "private", "public", "template", "this", "throw", "try", "using", "virtual", "std",
    "NULL", "EOF", "HUGE_VAL", "stdout", "printf", "fabs", "pow", "y0", "j1", "gamma", "index", "unix", "linux",
    "end", "function", "global", "persistent", "otherwise", "until", "endif", "endfunction", "ans", "nargin",
    "nargout", "varargin", "zeros", "ode45", "odeset", "fprintf", "disp", "REAL", "INTEGER", "IMPLICIT", "COMMON",
    "DIMENSION", "FORMAT", "GOTO", "CONTINUE", "SUBROUTINE", "STOP", "DBLE", "NINT", "SIGN", "HUGE"};

class HostileNamesTest : public GeneratedProgramTest {
 protected:
  void SetUp() override {
    GeneratedProgramTest::SetUp();
    Line("SetAutoOverwrite ALL");
    // Octave has no display here: the plotting functions the MATLAB programs call do nothing.
    for (const char* name : {"figure", "plot", "legend", "xlabel", "ylabel", "title"}) {
      folder->Write(std::string(name) + ".m", std::string("function ") + name + "( varargin )\nend\n");
    }
  }
  // The identifiers of the programs written for each language under the name stem (the C++
  // header too), with the words of kLanguageWords and the issue's table.
  std::set<std::string> WordsOfPrograms(const std::string& stem) const {
    std::set<std::string> words(std::begin(kLanguageWords), std::end(kLanguageWords));
    for (const char* name : {"errorMessage", "VAR", "printf", "Kteqns", "myFptr", "main", "Output", "EQNS1", "KUTTA",
                             "DegToRad", "IPRINT", "iloop", "printint", "message"}) {
      words.insert(name);
    }
    for (const Language& language : kLanguages) {
      const std::string name = stem + language.suffix;
      const ProgramSyntax syntax = language.file[0] == 'c'   ? ProgramSyntax::kC
                                   : language.file[0] == 'm' ? ProgramSyntax::kMatlab
                                                             : ProgramSyntax::kFortran;
      std::string text = Read(name + "." + language.file);
      if (syntax == ProgramSyntax::kC && std::string(language.file) == "cc") text += Read(name + ".h");
      EXPECT_FALSE(text.empty()) << name;
      for (const std::string& w : ProgramIdentifiers(text, syntax)) words.insert(w);
    }
    return words;
  }
  // Each word the session takes as the name of a new constant (not the spellings of the
  // model's derivatives, which the programs write with suffixes), with values in
  // degrees that add up to total radians; the quantity becomes their sum. In degrees they
  // are converted in main, where C++ would see a quantity and a library name alike.
  size_t SumOfConstantsNamed(const std::set<std::string>& words, const std::vector<std::string>& model,
                             const std::string& quantity, double total) {
    std::vector<std::string> taken;
    for (const std::string& w : words) {
      bool own = false;
      for (const std::string& m : model) {
        for (const char* suffix : {"", "Dt", "DT", "DDt", "p", "P", "pp"}) own = own || w == m + suffix;
      }
      // The print intervals are Input words of their own.
      own = own || w == "printIntScreen" || w == "printIntFile";
      if (own || Find(w.c_str())) continue;
      if (Line(("Constant " + w).c_str()) == 1) taken.push_back(w);
    }
    const double each = total / static_cast<double>(taken.size()) * 180.0 / 3.14159265358979323846;
    std::string sum;
    for (size_t i = 0; i < taken.size(); i += 25) {
      std::string input = "Input ", part;
      for (size_t j = i; j < taken.size() && j < i + 25; ++j) {
        char value[64];
        std::snprintf(value, sizeof value, " = %.17g deg", each * (j % 2 ? 0.5 : 1.5));
        input += (j > i ? ", " : "") + taken[j] + value;
        part += (j > i ? " + " : "") + taken[j];
      }
      EXPECT_EQ(Line(input.c_str()), 1) << input << " " << Numbers();
      const std::string partName = "hostileSum" + std::to_string(i / 25);
      EXPECT_EQ(Line((partName + " = " + part).c_str()), 1) << part << " " << Numbers();
      sum += (i ? " + " : "") + partName;
    }
    // An odd count leaves one value of 1.5 parts unmatched: take it back.
    if (taken.size() % 2) sum += " - " + FormatDouble(0.5 * total / static_cast<double>(taken.size()));
    EXPECT_EQ(Line((quantity + " = " + sum).c_str()), 1) << Numbers();
    return taken.size();
  }
  static std::string FormatDouble(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
  }
  // The two programs' files hold the same numbers (7 significant digits).
  void ExpectSameNumbers(const std::string& program, const std::string& reference, unsigned files = 1) {
    for (unsigned k = 1; k <= files; ++k) {
      const std::string a = Read(program + "." + std::to_string(k)), b = Read(reference + "." + std::to_string(k));
      const std::vector<double> x = NumbersAfterFirstLine(a), y = NumbersAfterFirstLine(b);
      ASSERT_FALSE(y.empty()) << reference << "." << k;
      std::string why;
      EXPECT_TRUE(TablesAgree({x}, {y}, 1e-6, &why)) << program << "." << k << ": " << why << "\n" << a << "\n" << b;
    }
  }
};

// Every identifier of an ODE program (coupled equations with the solver, a loop, two output
// files, a quantity to be specified, the helper functions), and the keywords and library
// names of each language, as the names of constants: every program still compiles without a
// warning and computes what it computed without them.
TEST_F(HostileNamesTest, OdeQuantitiesNamedAfterTheWordsOfItsPrograms) {
  for (const char* line : {"Variable v1', v2', v3'", "Constant kk, g", "Specified f",
                           "Input kk = 0.5, g = 2, v1 = 1, v2 = 2, v3 = 3, tFinal = 1, tStep = 0.25",
                           "Input absError = 1.0E-10, relError = 1.0E-10", "Output t, v1, v2, v3"}) {
    ASSERT_NE(Line(line), 0) << line << " " << Numbers();
  }
  // The model with the coefficient k (a definition is taken in when it is used).
  auto model = [&](const std::string& k) {
    ASSERT_EQ(Line(("Zero = [3*v1' + v2' + v3' + " + k + "*v1 + f; v1' + 3*v2' + " + k + "*v2; v1' + 3*v3' + " + k +
                    "*v3 + round(g)*sign(v3)/100]").c_str()), 1) << Numbers();
    ASSERT_EQ(Line(("e = abs(v1)*" + k + " + factorial(g) + IsPositive(v2) + IsNegativeOr0(v3) + signDerivative(v1)").c_str()), 1);
  };
  model("kk");
  ASSERT_EQ(Line("OutputPlot t, e"), 1);
  for (const Language& language : kLanguages) {
    ASSERT_TRUE(WriteBuildRun("ODE(Zero, v1', v2', v3'), [g = 1, 2, 1]", std::string("odebase") + language.suffix, language));
  }
  const size_t count = SumOfConstantsNamed(WordsOfPrograms("odebase"), {"v1", "v2", "v3", "kk", "e", "f", "g"}, "k", 0.5);
  EXPECT_GT(count, 200u);
  model("k");
  log->Clear();
  for (const Language& language : kLanguages) {
    const std::string name = std::string("odehost") + language.suffix;
    if (WriteBuildRun("ODE(Zero, v1', v2', v3'), [g = 1, 2, 1]", name, language)) {
      ExpectSameNumbers(name, std::string("odebase") + language.suffix, 2);
    }
  }
  // Each program says which names it changed.
  EXPECT_EQ(log->ArgumentsOf("641").size(), 1u) << Numbers();
  EXPECT_NE(Read("odehost_c.c").find("errorMessage_"), std::string::npos);
  // (printInt itself is a word of the language now, which no quantity may take.)
  EXPECT_NE(Read("odehost_fix.for").find("IPRINT_"), std::string::npos);
  EXPECT_NE(Read("odehost_m.m").find("ans_"), std::string::npos);
}

// The same for a nonlinear program (its solver's own names) and an algebraic one, with
// program arguments in C and C++.
TEST_F(HostileNamesTest, NonlinearAndAlgebraicQuantitiesNamedAfterTheWordsOfTheirPrograms) {
  for (const char* line : {"Constant cc, a, b", "Variable x, y, u, w, z", "Input cc = 2, x = 1, y = 0.5, a = 1, b = 3"}) {
    ASSERT_NE(Line(line), 0) << line << " " << Numbers();
  }
  auto model = [&](const std::string& c) {
    ASSERT_EQ(Line(("Eqs = [x^2 + y^2 - " + c + "^2; x - y^3]").c_str()), 1) << Numbers();
    ASSERT_EQ(Line(("Lin = [u + 2*w - z - a; 2*u - w + z - b; u + w + z - 3*" + c + "]").c_str()), 1) << Numbers();
  };
  model("cc");
  ASSERT_EQ(Line("Output x, y"), 1);
  for (const Language& language : kLanguages) {
    ASSERT_TRUE(WriteBuildRun("Nonlinear(Eqs, x, y)", std::string("nlbase") + language.suffix, language));
  }
  ASSERT_EQ(Line("ClearOutput"), 1) << Numbers();
  ASSERT_EQ(Line("Output u, w, z"), 1);
  // The programs of C and C++ take a and b from their command lines.
  auto arguments = [](const Language& language) { return language.file[0] == 'c' ? std::string("(a, b)") : std::string(); };
  auto values = [](const Language& language) { return language.file[0] == 'c' ? std::string(" 1 3") : std::string(); };
  for (const Language& language : kLanguages) {
    ASSERT_TRUE(WriteBuildRun("Algebraic(Lin, u, w, z)", std::string("lnbase") + language.suffix, language,
                              arguments(language), values(language)));
  }
  std::set<std::string> words = WordsOfPrograms("nlbase");
  for (const std::string& w : WordsOfPrograms("lnbase")) words.insert(w);
  const size_t count = SumOfConstantsNamed(words, {"x", "y", "u", "w", "z", "a", "b", "cc"}, "c", 2);
  EXPECT_GT(count, 200u);
  model("c");
  ASSERT_EQ(Line("ClearOutput"), 1);
  ASSERT_EQ(Line("Output x, y"), 1);
  for (const Language& language : kLanguages) {
    const std::string name = std::string("nlhost") + language.suffix;
    if (WriteBuildRun("Nonlinear(Eqs, x, y)", name, language)) ExpectSameNumbers(name, std::string("nlbase") + language.suffix);
  }
  ASSERT_EQ(Line("ClearOutput"), 1);
  ASSERT_EQ(Line("Output u, w, z"), 1);
  for (const Language& language : kLanguages) {
    const std::string name = std::string("lnhost") + language.suffix;
    if (WriteBuildRun("Algebraic(Lin, u, w, z)", name, language, arguments(language), values(language))) {
      ExpectSameNumbers(name, std::string("lnbase") + language.suffix);
    }
  }
}

// The names a program gives its own loop counters and work arrays (a line search's trial
// counter, the solver's pivot rows) never meet the user's: every word of the programs of
// each kind is a constant of value 0 that the equations use at every evaluation, where an
// overwritten one would move the root or the solution. Nonlinear, algebraic and ODE
// problems of one and of three equations, the ODE integrated forward and backward, against
// the closed forms.
TEST_F(HostileNamesTest, WorkNamesOfTheProgramsNeverMeetTheQuantitiesTheEquationsUse) {
  struct Case {
    const char* stem;
    std::vector<const char*> lines;  // the model; its equations take the hostile sum at @
    const char* command;
    std::vector<std::string> names;  // the model's own names
    unsigned unknowns;               // the columns checked after the first
  };
  const std::vector<Case> cases = {
      {"hn1", {"Variable z", "Constant c", "Input c = 2.8, z = 1", "Eq = [z^2 - c + z*(@)]", "Output z"},
       "Nonlinear(Eq, z)", {"z", "c", "Eq"}, 1},
      {"hn3", {"Variable x1, x2, x3", "Constant c", "Input c = 2.8, x1 = 1, x2 = 1, x3 = 1",
               "Eq = [x1^2 - c + x1*(@); x1*x2 - 1; x3^2 - x2]", "Output x1, x2, x3"},
       "Nonlinear(Eq, x1, x2, x3)", {"x1", "x2", "x3", "c", "Eq"}, 3},
      {"ha1", {"Variable z", "Constant cc, dd", "Input cc = 4, dd = 10", "Eq = [cc*z - dd + z*(@)]", "Output z"},
       "Algebraic(Eq, z)", {"z", "cc", "dd", "Eq"}, 1},
      {"ha3", {"Variable u, w, z", "Constant a, b", "Input a = 1, b = 3",
               "Lin = [u + 2*w - z - a + u*(@); 2*u - w + z - b; u + w + z - 3]", "Output u, w, z"},
       "Algebraic(Lin, u, w, z)", {"u", "w", "z", "a", "b", "Lin"}, 3},
      {"hof", {"Variable x'", "Input x = 1, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10",
               "x' = -x + x*(@)", "Output t, x"},
       "ODE()", {"x", "t"}, 1},
      {"hob", {"Variable x'", "Input x = 1, tInitial = 1, tFinal = -1, tStep = -0.25, absError = 1.0E-10, relError = 1.0E-10",
               "x' = -x + x*(@)", "Output t, x"},
       "ODE()", {"x", "t"}, 1},
  };
  // The whole model, or only its equations again.
  auto model = [&](const Case& c, const std::string& sum, bool equationsOnly) {
    for (const char* line : c.lines) {
      std::string text = line;
      const size_t at = text.find('@');
      if (equationsOnly && at == std::string::npos) continue;
      if (at != std::string::npos) text.replace(at, 1, sum);
      ASSERT_NE(Line(text.c_str()), 0) << text << " " << Numbers();
    }
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    model(c, "0", false);
    for (const Language& language : kLanguages) {
      ASSERT_TRUE(WriteBuildRun(c.command, std::string(c.stem) + "b" + language.suffix, language));
    }
    std::vector<std::string> own = c.names;
    for (const char* w : {"Dt", "p"}) own.push_back(c.names[0] + w);
    std::string sum;
    unsigned count = 0;
    for (const std::string& w : WordsOfPrograms(std::string(c.stem) + "b")) {
      bool mine = w == "printIntScreen" || w == "printIntFile";
      for (const std::string& m : own) mine = mine || w == m;
      if (mine || Find(w.c_str()) || Line(("Constant " + w).c_str()) != 1) continue;
      ASSERT_EQ(Line(("Input " + w + " = 0").c_str()), 1) << w << " " << Numbers();
      sum += (count++ ? " + " : "") + w;
    }
    EXPECT_GT(count, 150u) << c.stem;
    model(c, sum, true);
    std::vector<double> expected;
    const std::string kind = c.command;
    if (c.stem == std::string("hn1")) expected = {std::sqrt(2.8)};
    if (c.stem == std::string("hn3")) expected = {std::sqrt(2.8), 1 / std::sqrt(2.8), std::sqrt(1 / std::sqrt(2.8))};
    if (c.stem == std::string("ha1")) expected = {2.5};
    // u + 2w - z = 1, 2u - w + z = 3, u + w + z = 3 by Cramer's rule.
    if (c.stem == std::string("ha3")) {
      const long double m[3][3] = {{1, 2, -1}, {2, -1, 1}, {1, 1, 1}}, r[3] = {1, 3, 3};
      auto det = [](const long double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
      };
      for (int k = 0; k < 3; ++k) {
        long double a[3][3];
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) a[i][j] = j == k ? r[i] : m[i][j];
        }
        expected.push_back(static_cast<double>(det(a) / det(m)));
      }
    }
    for (const Language& language : kLanguages) {
      const std::string name = std::string(c.stem) + language.suffix;
      if (!WriteBuildRun(c.command, name, language)) continue;
      const auto rows = Rows(name);
      ASSERT_FALSE(rows.empty()) << name << Read(name + ".1");
      if (kind[0] == 'O') {
        ASSERT_EQ(rows.size(), c.stem == std::string("hob") ? 9u : 5u) << name << Read(name + ".1");
        const double t0 = c.stem == std::string("hob") ? 1 : 0;
        for (const auto& row : rows) EXPECT_NEAR(row[1], std::exp(-(row[0] - t0)), 1e-6 * row[1]) << name << " t = " << row[0];
        EXPECT_DOUBLE_EQ(rows.back()[0], c.stem == std::string("hob") ? -1 : 1) << name;
        continue;
      }
      // One row per solve; a nonlinear program's own file begins with the residual.
      ASSERT_EQ(rows.size(), 1u) << name << Read(name + ".1");
      const size_t first = rows[0].size() - c.unknowns;
      for (unsigned k = 0; k < c.unknowns; ++k) {
        EXPECT_NEAR(rows[0][first + k], expected[k], 1e-6 * std::fabs(expected[k])) << name << " column " << first + k;
      }
    }
  }
}

// The integration parameters in the derivatives: every ODE program shares them with the
// functions that compute the derivatives. x' = -r x with r = tStep + tInitial + tFinal/10 +
// 1e6 (absError + relError) = 0.5 + 0.1 + 0.21 + 0.0002 = 0.8102.
TEST_F(GeneratedProgramTest, IntegrationParametersInTheDerivativesInEveryLanguage) {
  Line("Variable x'");
  Line("x' = -(tStep + tInitial + tFinal/10 + 1000000*(absError + relError))*x");
  // tFinal = 2.1 seconds, converted before the derivatives read it.
  Line("Input x = 1, tInitial = 0.1, tFinal = 0.035 min, tStep = 0.5, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x");
  CompareOdeInEveryLanguage("rate");
  const auto rows = Rows("rate_free");
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) EXPECT_NEAR(row[1], std::exp(-0.8102 * (row[0] - 0.1)), 1e-6) << row[0];
  // A program that does not integrate has no such values: refused before anything is written.
  Line("Constant c");
  Line("y = c*tStep");
  Line("ClearOutput");
  Line("Output y");
  log->Clear();
  EXPECT_EQ(Line("Algebraic() steps.c"), 0);
  EXPECT_EQ(log->ArgumentsOf("642"), (std::vector<std::string>{"tStep", "an algebraic program"})) << Numbers();
  EXPECT_FALSE(Exists("steps.c"));
  log->Clear();
  EXPECT_EQ(Line("ODE() plant.MSFunction"), 0);
  EXPECT_EQ(log->ArgumentsOf("642").at(1), "a Simulink S-function") << Numbers();
}

// A loop step that is a constant counts up or down by its sign, in every language as in the
// in-program run; its bounds may be constants too, read with the other input values.
TEST_F(GeneratedProgramTest, LoopsWithConstantBoundsAndStepsInEveryLanguage) {
  Line("Variable x'");
  Line("Constant k, s, a");
  Line("x' = -k*x");
  Line("Input x = 2, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10, a = 3");
  Line("Output t, x, k");
  for (const char* step : {"-1", "1"}) {
    Line(("Input s = " + std::string(step)).c_str());
    const std::string range = step[0] == '-' ? "[k = a, 1, s]" : "[k = 1, a, s]";
    const std::string stem = step[0] == '-' ? "down" : "up";
    ASSERT_EQ(Line(("ODE(), " + range + " " + stem).c_str()), 1) << Numbers();
    const auto rows = Rows(stem);
    ASSERT_EQ(rows.size(), 15u) << stem;
    EXPECT_DOUBLE_EQ(rows.front()[2], step[0] == '-' ? 3.0 : 1.0);
    for (const Language& language : kLanguages) {
      const std::string name = stem + language.suffix;
      if (WriteBuildRun("ODE(), " + range, name, language)) ExpectSameFiles(name, stem);
    }
    Line("SetAutoOverwrite ALL");
  }
  // A step of 0 (an edited input file) takes no value instead of never ending.
  EXPECT_NE(Read("down_c.c").find("loopCount1 = (s != 0 ?\n          floor( ((1) - (a))/s + 1.0E-09 ) + 1 : 0);"), std::string::npos)
      << Read("down_c.c");
}

// A value given in degrees is converted by every program, as by the in-program run, with or
// without loops (a MATLAB program converts before its loops).
TEST_F(GeneratedProgramTest, InputValuesInDegreesInEveryLanguage) {
  Line("Variable x'");
  Line("Constant a, n");
  Line("x' = -n*a*x");
  Line("Input x = 1, a = 30 deg, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x, n");
  ASSERT_EQ(Line("ODE(), [n = 1, 2, 1] turn"), 1) << Numbers();
  const auto rows = Rows("turn");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_NEAR(rows[4][1], std::exp(-3.14159265358979 / 6), 1e-6);
  for (const Language& language : kLanguages) {
    const std::string name = std::string("turn") + language.suffix;
    if (WriteBuildRun("ODE(), [n = 1, 2, 1]", name, language)) ExpectSameFiles(name, "turn");
  }
}

// Every built-in function a generated program computes, with its closed form; # stands for
// the argument. The arguments run through negative, zero and positive values and the halves,
// where rounding decides.
struct BuiltinFunctionCase {
  const char* name;
  const char* value;
  double (*closedForm)(double);
};
constexpr BuiltinFunctionCase kBuiltinFunctions[] = {
    {"Ceil", "ceil(#)", [](double s) { return std::ceil(s); }},
    {"Floor", "floor(#)", [](double s) { return std::floor(s); }},
    {"OneOverFloor", "1/floor(# + 4)", [](double s) { return 1 / std::floor(s + 4); }},
    {"Int", "int(#)", [](double s) { return std::trunc(s); }},
    {"Round", "round(#)", [](double s) { return std::round(s); }},  // halves away from zero
    {"Sign", "sign(#)", [](double s) { return s > 0 ? 1.0 : s < 0 ? -1.0 : 0.0; }},
    {"SignP", "sign0IsPositive1(#)", [](double s) { return s >= 0 ? 1.0 : -1.0; }},
    {"SignN", "sign0IsNegative1(#)", [](double s) { return s > 0 ? 1.0 : -1.0; }},
    {"SignD", "signDerivative(# + 0.1)", [](double) { return 0.0; }},
    {"Neg", "IsNegative(#)", [](double s) { return s < 0 ? 1.0 : 0.0; }},
    {"Neg0", "3*IsNegativeOr0(#)", [](double s) { return s <= 0 ? 3.0 : 0.0; }},
    {"Pos0", "IsPositiveOr0(#) + #", [](double s) { return (s >= 0 ? 1.0 : 0.0) + s; }},
    {"Pos", "IsPositive(#)*IsPositive(# + 1)", [](double s) { return s > 0 ? 1.0 : 0.0; }},
    {"Fact", "factorial(round(#) + 3)", [](double s) { return std::tgamma(std::round(s) + 4); }},
    {"Abs", "abs(#)", [](double s) { return std::fabs(s); }},
    {"Sin", "sin(#)", [](double s) { return std::sin(s); }},
    {"Cos", "cos(#)", [](double s) { return std::cos(s); }},
    {"Tan", "tan(#/2)", [](double s) { return std::tan(s / 2); }},
    {"Exp", "exp(#)", [](double s) { return std::exp(s); }},
    {"Asin", "asin(#/3)", [](double s) { return std::asin(s / 3); }},
    {"Acos", "acos(#/3)", [](double s) { return std::acos(s / 3); }},
    {"Atan", "atan(#)", [](double s) { return std::atan(s); }},
    {"Atan2", "atan2(#, # - 1)", [](double s) { return std::atan2(s, s - 1); }},
    {"Log", "log(# + 3)", [](double s) { return std::log(s + 3); }},
    {"Log10", "log10(# + 3)", [](double s) { return std::log10(s + 3); }},
    {"Sinh", "sinh(#)", [](double s) { return std::sinh(s); }},
    {"Cosh", "cosh(#)", [](double s) { return std::cosh(s); }},
    {"Tanh", "tanh(#)", [](double s) { return std::tanh(s); }},
    {"Sqrt", "sqrt(# + 3)", [](double s) { return std::sqrt(s + 3); }},
    // Sign tests of numbers are truth values as soon as they are written.
    {"Truth", "2*IsPositive(3)*# + IsNegative(3)", [](double s) { return 2 * s; }},
};
constexpr size_t kBuiltinFunctionsFirstFile = std::size(kBuiltinFunctions) / 2;

class BuiltinFunctionsTest : public GeneratedProgramTest {
 protected:
  // Defines prefix + name as each function of the argument and asks for them in two output
  // files (the argument's column first).
  void DefineBuiltinFunctions(const std::string& prefix, const std::string& argument) {
    std::string first = "Output " + argument, second = first;
    for (size_t i = 0; i < std::size(kBuiltinFunctions); ++i) {
      std::string value = kBuiltinFunctions[i].value;
      for (size_t at = value.find('#'); at != std::string::npos; at = value.find('#', at)) {
        value.replace(at, 1, argument);
      }
      const std::string name = prefix + kBuiltinFunctions[i].name;
      ASSERT_EQ(Line((name + " = " + value).c_str()), 1) << value;
      (i < kBuiltinFunctionsFirstFile ? first : second) += ", " + name;
    }
    Line(first.c_str());
    Line(second.c_str());
  }
};

// Every row of the two files against the closed forms of the argument in its first column.
void ExpectBuiltinFunctionValues(const std::vector<std::vector<double>>& rows, unsigned file, size_t count,
                                 const std::string& what) {
  ASSERT_EQ(rows.size(), count) << what << "." << file;
  const size_t offset = file == 1 ? 0 : kBuiltinFunctionsFirstFile;
  for (const auto& row : rows) {
    for (size_t c = 1; c < row.size(); ++c) {
      const BuiltinFunctionCase& f = kBuiltinFunctions[offset + c - 1];
      const double expected = f.closedForm(row[0]);
      EXPECT_NEAR(row[c], expected, 1e-6 * std::max(1.0, std::fabs(expected)))
          << what << ": " << f.value << " at " << row[0];
    }
  }
}

// The in-program run evaluates every one of them, as the programs do.
TEST_F(BuiltinFunctionsTest, InTheRun) {
  Line("Variable x'");
  Line("x' = 0");
  DefineBuiltinFunctions("f", "t");
  Line("Input x = 0, tInitial = -2.5, tFinal = 2.5, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  ASSERT_EQ(Line("ODE() functions"), 1) << Numbers();
  for (unsigned file = 1; file <= 2; ++file) ExpectBuiltinFunctionValues(Rows("functions", file), file, 21, "run");
}

TEST_F(BuiltinFunctionsTest, InEveryLanguage) {
  Line("Constant m");
  DefineBuiltinFunctions("g", "m");
  for (const Language& language : kLanguages) {
    const std::string name = std::string("functions") + language.suffix;
    if (!WriteBuildRun("Algebraic() [m = -2.5, 2.5, 0.25]", name, language)) continue;
    for (unsigned file = 1; file <= 2; ++file) ExpectBuiltinFunctionValues(Rows(name, file), file, 21, name);
  }
}

// Inputs in every kind of unit (mass, length, time, angle, a compound unit and rpm): every
// program converts them into the unit system as the in-program run does, each conversion
// marked by a comment the compilers take as one, and every file's columns hold their numbers
// in the units the headings name: the quantity's own units (those of its Input value), or
// those typed after it in the request.
TEST_F(GeneratedProgramTest, InputsInUnitsInEveryLanguage) {
  Line("Variable q'', x'");
  Line("Constant J, k, tau, m");
  Line("q'' = -k/J*q");
  Line("x' = -x/tau");
  Line("E = 0.5*J*q'^2 + 0.5*k*q^2");
  Line("p = m*x'");
  ASSERT_EQ(Line("Input J = 2000 g*m^2, k = 8, tau = 0.05 min, m = 500 g, q = 30 deg, q' = 60 rpm, x = 10 cm"), 1)
      << Numbers();
  Line("Input tFinal = 0.05 min, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-11");
  Line("Output t, q, q', x, E, p");
  Line("Output t min, q rad, q' deg/s, x mm, p g*m/s");
  CompareOdeInEveryLanguage("units", 2);
  // J = 2 kg*m^2: q = q0*cos(2t) + q0'/2*sin(2t) with q0 = pi/6, q0' = 2*pi; x = 0.1*exp(-t/3).
  const double pi = 3.14159265358979323846, q0 = pi / 6, w0 = 2 * pi;
  const auto q = [&](double t) { return q0 * std::cos(2 * t) + w0 / 2 * std::sin(2 * t); };
  const auto qDt = [&](double t) { return -2 * q0 * std::sin(2 * t) + w0 * std::cos(2 * t); };
  const auto x = [](double t) { return 0.1 * std::exp(-t / 3); };
  const double energy = 0.5 * 2 * w0 * w0 + 0.5 * 8 * q0 * q0;
  std::vector<std::vector<double>> first, second;
  for (int i = 0; i <= 12; ++i) {
    const double t = 0.25 * i;
    first.push_back({t, q(t) * 180 / pi, qDt(t) * 60 / (2 * pi), x(t) * 100, energy, 0.5 * -x(t) / 3});
    second.push_back({t / 60, q(t), qDt(t) * 180 / pi, x(t) * 1000, 500 * -x(t) / 3});
  }
  for (const std::string suffix : {"", "_c", "_cc", "_fix", "_free", "_m"}) {
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows("units" + suffix), first, 1e-6, &why)) << why << "\n" << Read("units" + suffix + ".1");
    EXPECT_TRUE(TablesAgree(Rows("units" + suffix, 2), second, 1e-6, &why)) << why << "\n" << Read("units" + suffix + ".2");
  }
  EXPECT_EQ(SplitLines(Read("units.1")).at(3), "%   (second)         (deg)          (rpm)          (cm)          (UNITS)        (UNITS)");
  EXPECT_EQ(SplitLines(Read("units.2")).at(3), "%     (min)          (rad)         (deg/s)         (mm)          (g*m/s)");
  // Each conversion with its comment, as the language writes a comment.
  for (const auto& [file, line] : {std::pair{"units_c.c", "\n   x *= 0.01;                  /* Converted from cm */\n"},
                                   std::pair{"units_cc.cc", "\n  tau *= 60;                     // Converted from min\n"},
                                   std::pair{"units_m.m", "\nJ = J * 0.001;                       % Converted from g*m^2\n"},
                                   std::pair{"units_c.c", " /* Converted to rpm */\n"},
                                   std::pair{"units_m.m", " % Converted to g*m/s\n"}}) {
    EXPECT_NE(Read(file).find(line), std::string::npos) << file << ": " << line << "\n" << Read(file);
  }
}

// Algebraic and nonlinear programs with Inputs in units and a loop over a length in cm: the
// closed forms in every language, in the units the headings name.
TEST_F(GeneratedProgramTest, AlgebraicAndNonlinearInputsInUnitsInEveryLanguage) {
  Line("Constant m, L, J0, a, w, dur");
  ASSERT_EQ(Line("Input m = 250 g, L = 40 cm, J0 = 500 g*m^2, a = 30 deg, w = 30 rpm, dur = 2 min"), 1) << Numbers();
  Line("I = J0 + m*L^2");
  Line("s = L*sin(a)");
  Line("v = w*L");
  Line("n = w*dur");
  Line("Output I, I g*m^2, s, s cm, v, n, a, L");
  const double pi = 3.14159265358979323846, I = 0.5 + 0.25 * 0.4 * 0.4, rate = 30 * 2 * pi / 60;
  const std::vector<std::vector<double>> expected = {{I, I * 1000, 0.2, 20, rate * 0.4, rate * 120, 30, 40}};
  for (const Language& language : kLanguages) {
    const std::string name = std::string("alg") + language.suffix;
    if (!WriteBuildRun("Algebraic()", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), expected, 1e-6, &why)) << name << ": " << why << "\n" << Read(name + "." + language.file);
    EXPECT_EQ(SplitLines(Read(name + ".1")).at(3),
              "%    (UNITS)        (g*m^2)        (UNITS)         (cm)          (UNITS)        (UNITS)         (deg)          (cm)")
        << name;
  }
  // A loop over a length h in cm (h has no Input value): its bounds are converted in every
  // language, and it is written back in them.
  Line("Constant h");
  Line("Ih = J0 + m*h^2");
  Line("sh = h*sin(a)");
  Line("ClearOutput");
  Line("Output h, Ih, sh");
  std::vector<std::vector<double>> looped;
  for (double length : {0.1, 0.2, 0.3}) looped.push_back({100 * length, 0.5 + 0.25 * length * length, length / 2});
  for (const Language& language : kLanguages) {
    const std::string name = std::string("lp") + language.suffix;
    if (!WriteBuildRun("Algebraic(), [h cm = 10, 30, 10]", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), looped, 1e-6, &why)) << name << ": " << why << "\n" << Read(name + "." + language.file);
    EXPECT_EQ(SplitLines(Read(name + ".1")).at(3), "%     (cm)          (UNITS)        (UNITS)") << name;
  }
  // A program argument given in cm on the command line of the C and C++ programs.
  for (const Language& language : kLanguages) {
    if (language.file[0] != 'c') continue;
    const std::string name = std::string("arg") + language.suffix;
    if (!WriteBuildRun("Algebraic()", name, language, "(h cm)", " 20")) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {{20, 0.5 + 0.25 * 0.2 * 0.2, 0.1}}, 1e-6, &why)) << name << ": " << why;
  }
  // A root in cm from guesses in cm: x = R*sin(a), y = R*cos(a).
  Line("ClearOutput");
  Line("Variable x, y");
  Line("Constant R");
  ASSERT_EQ(Line("Input R = 50 cm, x = 40 cm, y = 20 cm"), 1) << Numbers();
  Line("Eqs = [x^2 + y^2 - R^2; x - y*tan(a)]");
  for (const Language& language : kLanguages) {
    const std::string name = std::string("nl") + language.suffix;
    if (!WriteBuildRun("Nonlinear(Eqs, x, y)", name, language)) continue;
    const std::string text = Read(name + ".1");
    const auto rows = Rows(name);
    ASSERT_EQ(rows.size(), 1u) << text;
    EXPECT_NEAR(rows.back()[1], 25, 1e-5) << text;
    EXPECT_NEAR(rows.back()[2], 50 * std::cos(pi / 6), 1e-5) << text;
    EXPECT_EQ(SplitLines(text).at(3), "%    (UNITS)         (cm)           (cm)") << name;
  }
  // The MATLAB S-function converts its initial values as well.
  Line("Variable z'");
  Line("z' = -z/dur");
  ASSERT_EQ(Line("Input z = 10 cm"), 1) << Numbers();
  ASSERT_EQ(Line("ODE() splant.MSFunction"), 1) << Numbers();
  folder->Write("simsizes.m", "function s = simsizes( s )\nif( nargin == 0 ), s = struct(); end\nend\n");
  const CommandResult run = RunInFolder(folder->path(), "octave-cli --no-gui --norc --quiet --no-window-system --eval "
                                                        "'[s, z0] = splant(0, [], [], 0); disp(z0); disp(splant(0, 0.12, [], 1))'");
  EXPECT_NE(run.output.find("0.1000\n-1.0000e-03\n"), std::string::npos) << run.output << Read("splant.m");
}

// A run that fails right at an output point (x' = sqrt(0.5 - t) has no value past 0.5) ends
// with that point's row once, then the error, in every language as in the in-program run;
// with every second point written the failure point is new and is written. Octave's ode45
// takes sqrt of a negative number to a complex value and goes on: the MATLAB program is run
// over a stand-in for ode45 that cannot leave 0.5.
TEST_F(GeneratedProgramTest, AFailureAtAnOutputPointWritesItsRowOnce) {
  Line("Variable x'");
  Line("x' = sqrt(0.5 - t)");
  Line("Output t, x");
  folder->Write("ode45.m",
                "function [tv, y, te, ye, ie] = ode45( f, tspan, y0, opts )\nte = [];  ye = [];  ie = [];\n"
                "x = @(t) 1 + 2/3*(0.5^1.5 - (0.5 - t).^1.5);\n"
                "if( tspan(1) < 0.45 ),  tv = tspan(:);  y = x(tv);  else  tv = tspan(1);  y = y0;  end\nend\n");
  for (const int every : {1, 2}) {
    const std::string stem = "fails" + std::to_string(every);
    ASSERT_EQ(Line(("Input x = 1, tFinal = 1, tStep = 0.1, absError = 1.0E-9, relError = 1.0E-9, printIntScreen = " +
                    std::to_string(every) + ", printIntFile = " + std::to_string(every))
                       .c_str()),
              1)
        << Numbers();
    Line(("ODE() " + stem).c_str());
    std::vector<std::vector<double>> expected;
    for (int i = 0; i <= 5; i += every) expected.push_back({0.1 * i, 1 + 2.0 / 3 * (std::pow(0.5, 1.5) - std::pow(0.5 - 0.1 * i, 1.5))});
    if (every == 2) expected.push_back({0.5, 1 + 2.0 / 3 * std::pow(0.5, 1.5)});
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(stem), expected, 1e-6, &why)) << why << "\n" << Read(stem + ".1");
    EXPECT_NE(Read(stem + ".1").find("\n\n% ERROR: Numerical method failed at t =  5.00000000E-01 (a derivative is not a "
                                     "finite number)\n"),
              std::string::npos)
        << Read(stem + ".1");
    for (const Language& language : kLanguages) {
      const std::string name = stem + language.suffix;
      if (!WriteBuildRun("ODE()", name, language, "", "", true)) continue;
      const std::string text = Read(name + ".1");
      EXPECT_TRUE(TablesAgree(Rows(name), expected, 1e-6, &why)) << name << ": " << why << "\n" << text;
      // The rows end with an empty line and the program's error.
      EXPECT_NE(text.find("\n\n% Error: Numerical integration failed"), std::string::npos) << name << "\n" << text;
    }
    Line("SetAutoOverwrite ALL");
  }
}

// Coefficients and right-hand sides of coupled equations that hold the time, solved in
// closed form (two equations) and by the solver routine (three) in every language:
// (1+t)*p' = 1, p' + (1+t)*q' = t and q' + r' = cos(t) give p = ln(1+t),
// q = t - ln(1+t) + 1/(1+t) - 1 and r = sin(t) - q. A forced cart pendulum by Kane's method
// without intermediate variables has the time in its right-hand sides.
TEST_F(GeneratedProgramTest, TimeInCoupledEquationsInEveryLanguage) {
  Line("SetAutoOverwrite ALL");  // the cart's Input gives tFinal and tStep anew
  Line("Variable p', q', r'");
  Line("Two = [(1+t)*p' - 1; p' + (1+t)*q' - t]");
  Line("Three = [(1+t)*p' - 1; p' + (1+t)*q' - t; q' + r' - cos(t)]");
  Line("Input tFinal = 2, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-11");
  Line("Output t, p, q, r");
  for (const auto& [equations, unknowns] : {std::pair{"Two", "p', q'"}, std::pair{"Three", "p', q', r'"}}) {
    const std::string command = std::string("ODE(") + equations + ", " + unknowns + ")";
    const std::string stem = std::string("coupled") + equations;
    ASSERT_EQ(Line((command + " " + stem).c_str()), 1) << Numbers();
    const auto rows = Rows(stem);
    ASSERT_EQ(rows.size(), 9u);
    for (const auto& row : rows) {
      const double t = row[0], q = t - std::log(1 + t) + 1 / (1 + t) - 1;
      // The files hold 7 digits.
      EXPECT_NEAR(row[1], std::log(1 + t), 1e-6) << t;
      EXPECT_NEAR(row[2], q, 1e-6) << t;
      if (std::string(equations) == "Three") {
        EXPECT_NEAR(row[3], std::sin(t) - q, 1e-6) << t;
      }
    }
    for (const Language& language : kLanguages) {
      const std::string name = stem + language.suffix;
      if (WriteBuildRun(command, name, language)) ExpectSameFiles(name, stem);
    }
  }
  for (const char* line : {"SetAutoZee OFF", "NewtonianFrame N", "RigidBody C", "Particle Q", "Constant L, mC, mQ, g",
                           "Variable x'', a''", "SetGeneralizedSpeed(x', a')", "SetGeneralizedCoordinate(x, a)",
                           "C.SetMass(mC)", "Q.SetMass(mQ)", "C.SetInertia(Ccm, 0, 0, 0)", "Ccm.Translate(No, x*Nx>)",
                           "Q.Translate(Ccm, L*(sin(a)*Nx> - cos(a)*Ny>))", "System.AddForceGravity(-g*Ny>)",
                           "Ccm.AddForce(2*sin(3*t)*Nx>)", "Cart = GetDynamicsKane()",
                           "Input L = 0.5, mC = 2, mQ = 1, g = 9.81, x = 0, a = 0.3, x' = 0, a' = 0, tFinal = 2, tStep = 0.1",
                           "Input absError = 1.0E-10, relError = 1.0E-11", "ClearOutput", "Output t, x, a"}) {
    ASSERT_NE(Line(line), 0) << line << " " << Numbers();
  }
  ASSERT_EQ(Line("ODE(Cart, x'', a'') cart"), 1) << Numbers();
  for (const Language& language : kLanguages) {
    const std::string name = std::string("cart") + language.suffix;
    if (WriteBuildRun("ODE(Cart, x'', a'')", name, language)) ExpectSameFiles(name, "cart");
  }
  EXPECT_NE(Read("cart_c.c").find("sin(3*t)"), std::string::npos);
}

// A disk whose rolling is solved by SolveDt: x' = -R*w, x'' = -R*w'. Kane's equation holds
// x'', whose value holds the unknown w': the program takes the coefficient of w' through it,
// counts x'' among what it uses, and writes it after solving. Against the closed form
// w' = (Tq - F*R)/(J + m*R^2), and in C, Fortran and MATLAB (one of each writer) against the
// in-program run.
TEST_F(GeneratedProgramTest, AQuantityWrittenOutIntoTheEquationsIsUsedByEachWriter) {
  for (const char* line : kSolveDtDiskModel) ASSERT_NE(Line(line), 0) << line << " " << Numbers();
  for (const char* line : {"Input R = 0.5, m = 2, J = 0.3, F = 1, Tq = 3, w = 0, x = 0, th = 0, tFinal = 1, tStep = 0.25",
                           "Input absError = 1.0E-10", "Output t, w, x"}) {
    ASSERT_NE(Line(line), 0) << line << " " << Numbers();
  }
  console->Take();
  ASSERT_EQ(Line("ODE(KaneEq, w') disk"), 1) << Numbers();
  const std::string text = console->Text();
  const size_t note = text.find("not used by the program:");
  ASSERT_NE(note, std::string::npos) << text;  // th'' = w' is not
  const std::string unused = text.substr(note, text.find('\n', text.find('\n', note) + 1) - note);
  EXPECT_EQ(unused.find("x''"), std::string::npos) << unused;
  EXPECT_NE(unused.find("th''"), std::string::npos) << unused;
  const double rate = (3 - 1 * 0.5) / (0.3 + 2 * 0.25);
  const auto rows = Rows("disk");
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) {
    EXPECT_NEAR(row[1], rate * row[0], 1e-6) << row[0];
    EXPECT_NEAR(row[2], -0.5 * rate * row[0] * row[0] / 2, 1e-6) << row[0];
  }
  for (const Language& language : {kLanguages[0], kLanguages[2], kLanguages[4]}) {
    const std::string name = std::string("disk") + language.suffix;
    if (WriteBuildRun("ODE(KaneEq, w')", name, language)) ExpectSameFiles(name, "disk");
  }
}

// One group of the input file with 1000, 1001 and 3000 values (the constants of an
// algebraic program, the initial values of an ODE program) is read whole in every language:
// Fortran's format does not start a new record past its repeat count.
TEST_F(GeneratedProgramTest, LargeGroupsOfInputValuesInEveryLanguage) {
  Line("SetAutoOverwrite ALL");
  // stem1..stemn declared (those from `from` on) and given the Input values 1..n.
  auto declare = [&](const std::string& word, const std::string& stem, size_t from, size_t n, const std::string& suffix) {
    for (size_t first = from; first <= n; first += 100) {
      std::string line = word + " ";
      for (size_t i = first; i < first + 100 && i <= n; ++i) line += (i > first ? ", " : "") + stem + std::to_string(i) + suffix;
      ASSERT_EQ(Line(line.c_str()), 1) << line.substr(0, 80) << " " << Numbers();
      line = "Input ";
      for (size_t i = first; i < first + 100 && i <= n; ++i) {
        line += (i > first ? ", " : "") + stem + std::to_string(i) + " = " + std::to_string(i);
      }
      ASSERT_EQ(Line(line.c_str()), 1) << line.substr(0, 80) << " " << Numbers();
    }
  };
  size_t declared = 0;
  for (const size_t n : {1000, 1001, 3000}) {
    // Constants k1..kn: their sum n(n+1)/2 and the last one.
    declare("Constant", "k", declared + 1, n, "");
    declared = n;
    // The sum in parts of 100 terms, as a user would write it.
    std::string sum = "S = 0";
    for (size_t first = 1; first <= n; first += 100) {
      const std::string part = "P" + std::to_string(first / 100);
      std::string line = part + " = 0";
      for (size_t i = first; i < first + 100 && i <= n; ++i) line += "+k" + std::to_string(i);
      ASSERT_EQ(Line(line.c_str()), 1) << Numbers();
      sum += "+" + part;
    }
    ASSERT_EQ(Line(sum.c_str()), 1) << Numbers();
    Line("ClearOutput");
    ASSERT_EQ(Line(("Output S, k" + std::to_string(n)).c_str()), 1) << Numbers();
    for (const Language& language : kLanguages) {
      const std::string name = "sum" + std::to_string(n) + language.suffix;
      if (!WriteBuildRun("Algebraic()", name, language)) continue;
      std::string why;
      EXPECT_TRUE(TablesAgree(Rows(name), {{n * (n + 1) / 2.0, static_cast<double>(n)}}, 1e-9, &why)) << name << ": " << why;
    }
  }
  // 1001 states x1'..x1001', each xi' = -xi from xi = i.
  declare("Variable", "x", 1, 1001, "'");
  for (size_t i = 1; i <= 1001; ++i) ASSERT_EQ(Line(("x" + std::to_string(i) + "' = -x" + std::to_string(i)).c_str()), 1);
  Line("Input tFinal = 1, tStep = 0.5, absError = 1.0E-10, relError = 1.0E-10");
  Line("ClearOutput");
  Line("Output t, x1, x1001");
  // The other languages' readers took the largest groups above: the Fortran forms here.
  ASSERT_EQ(Line("ODE() states"), 1) << Numbers();
  for (const Language& language : kLanguages) {
    const std::string name = std::string("states") + language.suffix;
    if (language.file[0] == 'f' && WriteBuildRun("ODE()", name, language)) ExpectSameFiles(name, "states");
  }
  const auto rows = Rows("states_fix");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows.back()[2], 1001 * std::exp(-1.0), 1e-6 * 1001);
}

// Without an Output request the other languages write the default file of the states; a
// Fortran program writes no file and still compiles without a warning.
TEST_F(GeneratedProgramTest, OdeProgramsWithoutOutputRequests) {
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 1, tStep = 0.5, absError = 1.0E-10, relError = 1.0E-10");
  ASSERT_EQ(Line("ODE() bare"), 1) << Numbers();
  for (const Language& language : kLanguages) {
    const std::string name = std::string("bare") + language.suffix;
    if (!WriteBuildRun("ODE()", name, language)) continue;
    if (language.file[0] == 'f') {
      EXPECT_FALSE(Exists(name + ".1")) << name;
    } else {
      ExpectSameFiles(name, "bare");
    }
  }
}

// Quantities without a definition whose Input value is their number: a variable whose
// derivative is not defined, a specified quantity, a constant, a derivative that only Input
// gives (the links above it are integrated with it) and a quantity named in an Output request
// only. Each keeps its Input value through the run and in every program, and nothing is left
// to be specified as 0.
struct HeldColumn {
  const char* name;
  double (*closedForm)(double t);
};
constexpr HeldColumn kHeldColumns[] = {
    {"t", [](double t) { return t; }},
    {"x", [](double t) { return 3 * t; }},  // x' = y
    {"y", [](double) { return 3.0; }},
    {"v", [](double t) { return 1 + 2.5 * t; }},  // v' = F + k
    {"F", [](double) { return 2.0; }},
    {"z", [](double t) { return 1 + 4 * t; }},
    {"z'", [](double) { return 4.0; }},
    {"q", [](double t) { return 1 + t * t; }},
    {"q'", [](double t) { return 2 * t; }},
    {"q''", [](double) { return 2.0; }},
    {"w", [](double) { return 7.0; }},
};

TEST_F(GeneratedProgramTest, QuantitiesHeldAtTheirInputValuesInEveryLanguage) {
  Line("Variable x', y', v', z', q'', w");
  Line("Specified F");
  Line("Constant k");
  Line("x' = y");
  Line("v' = F + k");
  ASSERT_EQ(Line("Input y = 3, F = 2, k = 0.5, w = 7, x = 0, v = 1, z = 1, z' = 4, q = 1, q'' = 2"), 1) << Numbers();
  Line("Input tFinal = 2, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  std::string request = "Output t";
  for (const HeldColumn& column : kHeldColumns) {
    if (column.name != std::string("t")) request += std::string(", ") + column.name;
  }
  ASSERT_EQ(Line(request.c_str()), 1) << Numbers();
  CompareOdeInEveryLanguage("held");
  // y' leads nowhere: y is not integrated, and it is not left to be specified either.
  EXPECT_EQ(log->Count("141"), std::size(kLanguages) + 1) << Numbers();
  EXPECT_FALSE(log->Has("038")) << Numbers();
  for (const std::string suffix : {"", "_c", "_cc", "_fix", "_free", "_m"}) {
    const auto rows = Rows("held" + suffix);
    ASSERT_EQ(rows.size(), 9u) << suffix;
    for (const auto& row : rows) {
      ASSERT_EQ(row.size(), std::size(kHeldColumns)) << suffix;
      for (size_t c = 0; c < row.size(); ++c) {
        EXPECT_NEAR(row[c], kHeldColumns[c].closedForm(row[0]), 1e-6) << "held" << suffix << ": " << kHeldColumns[c].name
                                                                      << " at t = " << row[0];
      }
    }
  }
  // An algebraic program reads the same kinds of quantity from its input values.
  Line("ClearOutput");
  Line("a = y*F + k");
  Line("Output a, y, F, w");
  for (const Language& language : kLanguages) {
    const std::string name = std::string("heldalg") + language.suffix;
    if (!WriteBuildRun("Algebraic()", name, language)) continue;
    std::string why;
    EXPECT_TRUE(TablesAgree(Rows(name), {{6.5, 3, 2, 7}}, 1e-9, &why)) << name << ": " << why << "\n" << Read(name + ".1");
  }
}

// The MATLAB program's input section takes the defaults of the other languages' input files
// (and of the in-program run) for what Input does not give.
TEST_F(GeneratedProgramTest, MatlabInputDefaultsAgreeWithTheInputFiles) {
  Line("Variable x'");
  Line("x' = -x");
  Line("Input x = 1, tFinal = 2");
  ASSERT_EQ(Line("ODE() plain.c"), 1) << Numbers();
  ASSERT_EQ(Line("ODE() plain.m"), 1) << Numbers();
  const std::string in = Read("plain.in"), m = Read("plain.m");
  for (const char* name : {"tInitial", "tFinal", "tStep", "printIntScreen", "printIntFile", "absError", "relError"}) {
    std::string value;
    for (const std::string& line : SplitLines(in)) {
      if (line.size() > 58 && line.compare(21, std::strlen(name), name) == 0 && line[21 + std::strlen(name)] == ' ') {
        value = line.substr(line.find_first_not_of(' ', line.find('|') + 1));
      }
    }
    ASSERT_FALSE(value.empty()) << name << "\n" << in;
    char row[128];
    std::snprintf(row, sizeof row, "\n%-32s= %s;", name, value.c_str());
    EXPECT_NE(m.find(row), std::string::npos) << row << "\n" << m;
  }
}

// The C++ header can be included twice; the C and C++ programs are indented with blanks and
// broken only after a comma or an operator.
TEST_F(GeneratedProgramTest, TheProgramsAsText) {
  Line("Variable x'");
  Line("Constant k");
  Line("x' = -k*x");
  Line("Input k = 1, x = 1, tFinal = 1, tStep = 0.5");
  Line("Output t, x");
  ASSERT_EQ(Line("ODE() text.c"), 1) << Numbers();
  ASSERT_EQ(Line("ODE() texts.cc"), 1) << Numbers();
  const std::string header = Read("texts.h");
  EXPECT_EQ(header.find("\n#ifndef KINETRA_TEXTS_H\n#define KINETRA_TEXTS_H\n"), header.find("\n#ifndef"));
  EXPECT_NE(header.find("\n#endif  // KINETRA_TEXTS_H\n"), std::string::npos);
  folder->Write("twice.cc", "#include \"texts.h\"\n#include \"texts.h\"\nint f() { return Kinetra::texts::Kteqns( 0, 0, 0, 0 ) != 0; }\n");
  const CommandResult built = RunInFolder(folder->path(), "g++ -std=c++17 -Wall -Wextra -Werror -c twice.cc");
  EXPECT_EQ(built.status, 0) << built.output;
  for (const char* file : {"text.c", "texts.cc", "texts.h"}) {
    const std::vector<std::string> lines = SplitLines(Read(file));
    ASSERT_GT(lines.size(), 20u);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_EQ(line.find('\t'), std::string::npos) << file << ":" << i + 1 << ": " << line;
      if (line.empty()) continue;
      // A continued line ends with a comma or an operator, not inside a cast or before an
      // operand.
      const size_t last = line.find_last_not_of(' ');
      if (last == std::string::npos || i + 1 >= lines.size()) continue;
      EXPECT_FALSE(line[last] == '&' && (last == 0 || line[last - 1] != '&')) << file << ":" << i + 1 << ": " << line;
      EXPECT_NE(lines[i + 1].find_first_not_of(' ') == std::string::npos ? "" : lines[i + 1].substr(lines[i + 1].find_first_not_of(' '), 4),
                "int)")
          << file << ":" << i + 2;
    }
  }
  EXPECT_NE(Read("text.c").find("relError,\n       (int)printIntScreenDbl, (int)printIntFileDbl );"), std::string::npos)
      << Read("text.c");
}

// Names longer than Fortran and MATLAB take (63 characters), also once a derivative's
// suffix lengthens them, are shortened there, each to a name of its own; the outputs need
// not use the time.
// A MATLAB program keeps within its width of 128: long expressions and long fixed lines
// (function heads, calls) are continued with "  ..." and a line that begins with a tab,
// and the program still computes what the in-program run does.
TEST_F(GeneratedProgramTest, MatlabLinesKeepWithinTheWidth) {
  const std::string k = "k" + std::string(40, 'a');
  Line("Variable x'");
  Line(("Constant " + k + ", c1, c2, c3, c4, c5, c6, c7").c_str());
  Line(("x' = -" + k + "*x + c1*sin(x)*cos(x)*exp(-x) + c2*x^2*sin(x)*cos(x)*exp(-x^2) + c3*x^3*sin(x)*cos(x)*exp(-x^3)"
        " + c4*x^4*sin(x)*cos(x)*exp(-x^4) + c5*x^5*sin(x)*cos(x)*exp(-x^5) + c6*x^6*sin(x)*cos(x)*exp(-x^6)"
        " + c7*x^7*sin(x)*cos(x)*exp(-x^7)").c_str());
  Line(("Input x = 1, " + k + " = 0.5, c1 = 0.1, c2 = 0.2, c3 = 0.3, c4 = 0.4, c5 = 0.5, c6 = 0.6, c7 = 0.7").c_str());
  Line("Input tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x");
  ASSERT_EQ(Line("ODE() widthrun"), 1) << Numbers();
  const Language& matlab = kLanguages[4];
  ASSERT_TRUE(WriteBuildRun("ODE()", "width_m", matlab));
  ExpectSameFiles("width_m", "widthrun");
  const auto lines = SplitLines(Read("width_m.m"));
  size_t continued = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 128u) << i + 1 << ": " << lines[i];
    if (lines[i].size() >= 5 && lines[i].compare(lines[i].size() - 5, 5, "  ...") == 0) {
      ++continued;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i + 1].substr(0, 1), "\t") << i + 2 << ": " << lines[i + 1];
    }
  }
  EXPECT_GE(continued, 3u);  // the right side, the head of EventDetection, the integration call
}

TEST_F(GeneratedProgramTest, LongNamesInEveryLanguage) {
  const std::string k = "k" + std::string(63, 'a'), v = "v" + std::string(61, 'b');
  Line(("Variable x', " + v + "''").c_str());
  Line(("Constant " + k).c_str());
  Line(("x' = -" + k + "*x").c_str());
  Line((v + "'' = -" + v).c_str());
  ASSERT_EQ(Line(("Input x = 1, " + k + " = 0.5, " + v + " = 1, " + v + "' = 0, tFinal = 1, tStep = 0.5").c_str()), 1)
      << Numbers();
  Line("Input absError = 1.0E-10, relError = 1.0E-10");
  ASSERT_EQ(Line(("Output x, " + v).c_str()), 1);
  CompareOdeInEveryLanguage("long");
  EXPECT_EQ(Read("long_fix.for").find(k), std::string::npos);
  EXPECT_NE(Read("long_c.c").find(k), std::string::npos);
  EXPECT_NEAR(Rows("long_free").back()[0], std::exp(-0.5), 1e-6);
  EXPECT_NEAR(Rows("long_m").back()[1], std::cos(1.0), 1e-6);
}

// Under SetAutoZee ON, Evaluate of a chain of names gives the changed links intermediate
// variables: the rate they make is integrated in the program as in the in-program run, and
// its first value is the rate of the chain worked out in numbers.
TEST_F(GeneratedProgramTest, ARateFromEvaluateUnderAutoZeeInEveryLanguage) {
  Line("SetAutoZee ON");
  Line("Variable x'");
  Line("Constant b, k");
  Line("a1 = x + b");
  for (int i = 1; i < 6; ++i) {
    const std::string p = "a" + std::to_string(i);
    Line(("a" + std::to_string(i + 1) + " = " + p + "*" + p + " - " + p + "/2").c_str());
  }
  ASSERT_EQ(Line("growth = Evaluate(a6 - k*x, b = 0.3)"), 1) << Numbers();
  ASSERT_NE(console->Text().find("z1 = "), std::string::npos) << console->Text();
  Line("x' = growth");
  Line("Input k = 2, x = 0.1, tFinal = 1, tStep = 0.25, absError = 1.0E-10, relError = 1.0E-10");
  Line("Output t, x, x'");
  CompareOdeInEveryLanguage("chain");
  double a = 0.1 + 0.3;
  for (int i = 1; i < 6; ++i) a = a * a - a / 2;
  const auto rows = Rows("chain_c");
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(rows[0][2], a - 2 * 0.1, 1e-6);
}

}  // namespace
