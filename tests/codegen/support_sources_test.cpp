// The support sources that generated C and Fortran programs copy from the program folder:
// the Kutta-Merson integrator (against the in-program integrator), the linear-equation
// solver, the input-file reader and the text-to-number routine, each compiled with a small
// driver by the real compilers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "symbolic/numeric/kutta_merson.h"

namespace {

// Put at the very top of every C driver, so these includes come before both the driver and the
// support sources appended after it in the same file.
const char kCHeaders[] =
    "#include <ctype.h>\n#include <math.h>\n#include <stdarg.h>\n#include <stdio.h>\n"
    "#include <stdlib.h>\n#include <string.h>\n";

// Copies the named program files after the driver text, as a generated program does.
std::string WithSupportSources(std::string driver, std::initializer_list<const char*> files) {
  // Each file is read from the program folder and appended in the order given. An empty read is
  // reported but does not stop the loop, so the build still runs and fails or warns on its own.
  for (const char* file : files) {
    const std::string text = ReadTextFile(ProgramFilePath(file));
    EXPECT_FALSE(text.empty()) << file;
    // Two newlines keep each appended source starting on a fresh line after the driver's last
    // line.
    driver += "\n\n" + text;
  }
  return driver;
}

// Compiles a C program with every warning on; a warning is a failure.
CommandResult CompileAndRunC(const std::string& folder, const std::string& source, const std::string& args = "") {
  // Every call writes the same driver.c in the given folder, so a folder reused across cases holds
  // only the latest source and binary.
  WriteTextFile(folder + "/driver.c", source);
  // The math library is linked because the drivers and the integrator use math.h functions such as
  // NAN and HUGE_VAL.
  CommandResult built = RunInFolder(folder, "gcc -std=c99 -Wall -Wextra -pedantic -o driver driver.c -lm");
  EXPECT_EQ(built.status, 0) << built.output;
  // With the warning flags on, any text from the compiler counts as a warning, so even a
  // successful build must print nothing.
  EXPECT_EQ(built.output, "") << "warnings from gcc";
  // A failed build returns its own status and output, so the caller's status check shows the
  // compiler messages instead of running a stale binary.
  if (built.status != 0) return built;
  return RunInFolder(folder, "./driver " + args);
}

// Each line is read as whitespace-separated numbers until the first field that is not one. A line
// such as "boundary 11" or "Error: ..." starts with a word, gives an empty row and is dropped,
// while "1 1 0.5 0.3" becomes a row of four.
std::vector<std::vector<double>> ParseRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    double value;
    while (fields >> value) row.push_back(value);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// The in-program integrator on the oscillator x'' = -omega^2 x (and x' = -k x when omega is
// 0), rows of t and the states at every output point.
class OscillatorSource : public IntegratorDerivativeSource, public IntegratorOutputWriter {
 public:
  OscillatorSource(KuttaMersonIntegrator& integrator, double omega) : integrator_(integrator), omega_(omega) {}
  // The model is chosen by the integrator's state count, not by omega: one state gives x' = -0.7
  // x, two give x'' = -omega^2 x. These match the derivatives the C driver writes for the same n.
  bool ComputeDerivatives(double, const double* y, double* d) override {
    if (integrator_.size() == 1) {
      d[0] = -0.7 * y[0];
    } else {
      d[0] = y[1];
      d[1] = -omega_ * omega_ * y[0];
    }
    return true;
  }
  // The row's first number is the time the integrator passes in; the states are read through
  // integrator_.state, which points at the caller's vector. This gives the same t-then-states
  // shape as StatesOnly makes of the C output.
  bool WriteIntegratorOutput(double x, bool, IntegratorRowCounters&) override {
    std::vector<double> row = {x};
    for (uint32_t i = 0; i < integrator_.size(); ++i) row.push_back(integrator_.state[i]);
    rows.push_back(row);
    return true;
  }
  std::vector<std::vector<double>> rows;

 private:
  KuttaMersonIntegrator& integrator_;
  double omega_;
};

// The starting states, 2.0 for one state and (1, 0) for two, are the ones the C driver's main
// uses, so both runs start from the same point.
std::vector<std::vector<double>> RunInProgram(unsigned n, double t0, double t1, double step, double tolerance) {
  KuttaMersonIntegrator integrator(n);
  double t = 0.0;
  std::vector<double> y = n == 1 ? std::vector<double>{2.0} : std::vector<double>{1.0, 0.0};
  // An omega of 3.0 matches the -3.0*3.0 the C driver writes for the two-state model.
  OscillatorSource source(integrator, 3.0);
  integrator.time = &t;
  integrator.state = y.data();
  integrator.derivativeSource = &source;
  // The integrator holds pointers to the local t and y, so the run must finish here. The rows are
  // copied out before those locals go out of scope.
  EXPECT_TRUE(integrator.RunKuttaMersonIntegration(t0, t1, step, tolerance, tolerance, &source));
  return source.rows;
}

// A C driver over the copied integrator: the same models, every output row printed.
std::string IntegratorDriver(unsigned n, double t0, double t1, double step, double tolerance, int printScreen,
                             int printFile, bool failAfterHalf) {
  std::ostringstream c;
  // Seventeen significant digits let t0, t1, step and tolerance round-trip exactly when written
  // into the C source, so both integrators see the same numbers.
  c.precision(17);
  // The emitted program declares the three functions, which KtIntegrator.c defines after it.
  // Kteqns counts the calls flagged as boundaries and keeps a copy of the states in VAR for the
  // output routine. Each output line is the two print flags, then t and one or two states. With
  // failAfterHalf the derivative becomes NaN once t passes 0.5. main returns 1 whenever the
  // integrator returns a message.
  c << kCHeaders
    << "static char* Kteqns( double t, double VAR[], double VARp[], char isIntegratorBoundary );\n"
       "static void OutputToScreenOrFile( double t, double Output[], int isPrintToScreen, int isPrintToFile );\n"
       "static char* KtIntegrateForwardOrBackward( int numVariables, double varArrayToIntegrate[], "
       "double OutputToFill[], double tInitial, double tFinal, double tStep, double absError, double relError, "
       "int printIntScreen, int printIntFile );\n"
       "static double VAR[2], Output[3];\nstatic int boundaryCalls = 0;\n"
       "static char* Kteqns( double t, double y[], double yp[], char isIntegratorBoundary ) {\n"
       "  boundaryCalls += isIntegratorBoundary;\n"
    << (failAfterHalf ? "  if( t > 0.5 ) { yp[0] = NAN;  return NULL; }\n" : "")
    << (n == 1 ? "  yp[0] = -0.7*y[0];\n" : "  yp[0] = y[1];  yp[1] = -3.0*3.0*y[0];\n")
    << "  VAR[0] = y[0];  VAR[1] = y[1];  (void)t;  return NULL;\n}\n"
       "static void OutputToScreenOrFile( double t, double Out[], int isPrintToScreen, int isPrintToFile ) {\n"
       "  Out[0] = t;  Out[1] = VAR[0];  Out[2] = VAR[1];\n"
       "  printf( \"%d %d %.17g %.17g"
    << (n == 2 ? " %.17g" : "") << "\\n\", isPrintToScreen, isPrintToFile, Out[0], Out[1]"
    << (n == 2 ? ", Out[2]" : "") << " );\n}\n"
    << "int main( void ) {\n  double y[2] = { " << (n == 1 ? "2.0, 0.0" : "1.0, 0.0") << " };\n"
    << "  char* message = KtIntegrateForwardOrBackward( " << n << ", y, Output, " << t0 << ", " << t1 << ", " << step
    << ", " << tolerance << ", " << tolerance << ", " << printScreen << ", " << printFile << " );\n"
    << "  if( message ) printf( \"%s\\n\", message );\n"
       "  printf( \"boundary %d\\n\", boundaryCalls );\n  return message ? 1 : 0;\n}\n";
  return WithSupportSources(c.str(), {"KtIntegrator.c"});
}

// Drops the two print flags in front of each row.
std::vector<std::vector<double>> StatesOnly(std::vector<std::vector<double>> rows) {
  // Rows with fewer than three numbers cannot hold the two flags plus t, so they are skipped. The
  // rest keep t and the states only, which is the shape RunInProgram returns.
  std::vector<std::vector<double>> out;
  for (auto& row : rows) {
    if (row.size() < 3) continue;
    out.emplace_back(row.begin() + 2, row.end());
  }
  return out;
}

TEST(SupportSources, CIntegratorMatchesTheInProgramIntegrator) {
  const struct {
    unsigned n;
    double t0, t1, step, tolerance;
  } cases[] = {
      {1, 0.0, 5.0, 0.25, 1e-9},   // x' = -k x
      {2, 0.0, 10.0, 0.1, 1e-8},   // harmonic oscillator
      {2, 0.0, 1.05, 0.1, 1e-10},  // a last interval shortened to end on tFinal
      {2, 2.0, 0.0, -0.2, 1e-9},   // backwards
  };
  // One scratch folder serves all four cases; each case rewrites and rebuilds the driver there.
  const std::string folder = MakeScratchFolder("c_integrator");
  for (const auto& c : cases) {
    // Both print flags at 1 make every output point print, so the C rows line up one for one with
    // the in-program rows.
    const CommandResult run = CompileAndRunC(folder, IntegratorDriver(c.n, c.t0, c.t1, c.step, c.tolerance, 1, 1, false));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto generated = StatesOnly(ParseRows(run.output));
    const auto inProgram = RunInProgram(c.n, c.t0, c.t1, c.step, c.tolerance);
    std::string why;
    // The tolerance of 1e-12 is far below the integration tolerances, so the two runs must take
    // the same steps, not merely reach close answers.
    EXPECT_TRUE(TablesAgree(generated, inProgram, 1e-12, &why)) << why << " case t1=" << c.t1;
    // Closed form as an independent check of the oscillator case.
    if (c.n == 2 && c.t0 == 0.0 && c.t1 == 10.0) {
      // From x = 1 and x' = 0 with omega = 3, the exact motion is x = cos(3t). The looser 1e-5
      // allows for the integration error at a tolerance of 1e-8.
      for (const auto& row : generated) EXPECT_NEAR(row[1], std::cos(3.0 * row[0]), 1e-5) << row[0];
    }
  }
}

TEST(SupportSources, CIntegratorPrintIntervalsAndFailure) {
  const std::string folder = MakeScratchFolder("c_integrator_print");
  // Screen every output point suppressed, files every third point plus the last one.
  CommandResult run = CompileAndRunC(folder, IntegratorDriver(1, 0.0, 1.0, 0.1, 1e-9, 0, 3, false));
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<double> times;
  for (const auto& row : ParseRows(run.output)) {
    // Rows of the one-state model hold four numbers: the screen flag, the file flag, t and x.
    // Shorter rows come from other lines and are skipped.
    if (row.size() < 4) continue;
    EXPECT_EQ(row[0], 0.0);
    EXPECT_EQ(row[1], 1.0);
    times.push_back(row[2]);
  }
  // Eleven output points from 0 to 1 at step 0.1 leave these five file rows.
  const std::vector<double> expected = {0.0, 0.3, 0.6, 0.9, 1.0};
  ASSERT_EQ(times.size(), expected.size()) << run.output;
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-12);
  // One boundary evaluation per output point (eleven), not per step.
  EXPECT_NE(run.output.find("boundary 11"), std::string::npos) << run.output;

  // A derivative that is not a number fails the run with a message naming t. The run fails
  // right at the output point 0.5, whose row was just written: it is not written again.
  run = CompileAndRunC(folder, IntegratorDriver(2, 0.0, 2.0, 0.1, 1e-9, 1, 1, true));
  // main returns 1 because the integrator returned a message.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Error: Numerical integration failed at t =  5.00000000E-01"), std::string::npos)
      << run.output;
  const auto rows = ParseRows(run.output);
  // The output points 0, 0.1, ..., 0.5 give six rows. The error and boundary lines parse to
  // nothing, and index 2 is t, after the two flags.
  ASSERT_EQ(rows.size(), 6u) << run.output;
  EXPECT_NEAR(rows.back()[2], 0.5, 1e-12);

  // Arguments that could never reach the end are refused before anything is integrated.
  run = CompileAndRunC(folder, IntegratorDriver(1, 0.0, 1.0, -0.1, 1e-9, 1, 1, false));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Error: Invalid integration parameters"), std::string::npos) << run.output;
}

TEST(SupportSources, CLinearSolverSolvesLeavesTheRightHandSideAndReportsSingular) {
  const std::string folder = MakeScratchFolder("c_solver");
  // The first matrix has 0 in its first pivot. Its solution (7/3, 4/3, 7/3) checks: 2*4/3 + 7/3 =
  // 5, 7/3 + 4/3 + 7/3 = 6 and 14/3 + 4/3 + 21/3 = 13. The second matrix's second row is twice its
  // first, so it is singular.
  const std::string driver = std::string(kCHeaders) +
      "static char* KtSolveLinearEquation( int size, double* a[], double b[], double x[] );\n"
      "int main( void ) {\n"
      "  double m[3][3] = { {0,2,1}, {1,1,1}, {2,1,3} }, b[3] = { 5, 6, 13 }, x[3];\n"
      "  double s[2][2] = { {1,2}, {2,4} }, c[2] = { 1, 2 }, y[2];\n"
      "  double* rows[3] = { m[0], m[1], m[2] };  double* srows[2] = { s[0], s[1] };\n"
      "  char* message = KtSolveLinearEquation( 3, rows, b, x );\n"
      "  printf( \"%s %.17g %.17g %.17g %g %g %g\\n\", message ? message : \"ok\", x[0], x[1], x[2], b[0], b[1], b[2] );\n"
      "  message = KtSolveLinearEquation( 2, srows, c, y );\n"
      "  printf( \"%s\\n\", message ? message : \"ok\" );\n"
      "  return 0;\n}\n";
  const CommandResult run = CompileAndRunC(folder, WithSupportSources(driver, {"KtSolveLinearEquation.c"}));
  ASSERT_EQ(run.status, 0) << run.output;
  std::istringstream in(run.output);
  std::string ok;
  double x0, x1, x2, b0, b1, b2;
  in >> ok >> x0 >> x1 >> x2 >> b0 >> b1 >> b2;
  EXPECT_EQ(ok, "ok");
  // The zero in the first pivot position needs a row exchange.
  EXPECT_NEAR(x0, 7.0 / 3.0, 1e-14);
  EXPECT_NEAR(x1, 4.0 / 3.0, 1e-14);
  EXPECT_NEAR(x2, 7.0 / 3.0, 1e-14);
  // The right-hand side 5, 6, 13 sums exactly to 24 in doubles, so an exact comparison shows that
  // b came back unchanged.
  EXPECT_EQ(b0 + b1 + b2, 24.0);
  // The singular message is searched anywhere in the output, since it is the second printed line.
  EXPECT_NE(run.output.find("Error: The coefficient matrix of the linear equations is singular."), std::string::npos);
}

TEST(SupportSources, CInputFileReaderAndTextToNumber) {
  const std::string folder = MakeScratchFolder("c_reader");
  // The layout Kinetra writes: a file line, a border, the column titles, a border, rows ending
  // in "| value", empty lines between groups, CRLF line ends allowed; units edited by hand.
  WriteTextFile(folder + "/model.in",
                "File: model.in\n"
                "----------------------------------------------------------+------------------\n"
                "Description          Quantity             Units           | Value\n"
                "----------------------------------------------------------|------------------\n"
                "Constant             k                    UNITS           |  0.7\r\n"
                "Constant             m                    g               | -2.5D2\n"
                "\n"
                "Initial Value        x                                    |  1.0E+00\n"
                "Initial Value        L     mm |  25\n"
                "Print-Integer        n                    0 or +integer   |  3\n"
                "Constant             y                    kg              |  2\n"
                "Constant             y                                    | oops\n"
                "Constant             w                                    | 2.5\n");
  // A table of a few units, as the generated program holds it before the reader.
  const std::string driver = std::string(kCHeaders) +
      "static const struct KtUnitName { const char* name;  int row;  double factor;  double exps[5]; } KtUnitNames[] = {\n"
      "  { \"gram\", 0, 0.001, { 1, 0, 0, 0, 0 } }, { \"g\", 0, 0.001, { 1, 0, 0, 0, 0 } },\n"
      "  { \"meter\", 1, 1, { 0, 1, 0, 0, 0 } }, { \"m\", 1, 1, { 0, 1, 0, 0, 0 } },\n"
      "  { \"Units\", 2, 1, { 0, 0, 0, 0, 0 } } };\n"
      "static const struct KtUnitPrefix { const char* name;  const char* symbol;  double factor; } KtUnitPrefixes[] = {\n"
      "  { \"milli\", \"m\", 0.001 }, { \"kilo\", \"k\", 1000 } };\n"
      "static char* ReadFormattedNumbers( FILE* Fptr, const char* name, ... );\n"
      "static char* ReadFormattedString(  FILE* Fptr, double* numberToReturnToCallingFunction );\n"
      "static double StringToDouble( char *s );\n"
      "int main( int argc, char* argv[] ) {\n"
      "  double k = 0, m = 0, x = 0, L = 0, n = 0, y = 0;  char* e = NULL;  int i;\n"
      "  FILE* f = fopen( \"model.in\", \"r\" );\n"
      "  for( i = 0;  i < 4 && !e;  i++ ) e = ReadFormattedString( f, NULL );\n"
      "  if( !e ) e = ReadFormattedNumbers( f, \"k\", \"\", &k, \"m\", \"kg\", &m, NULL );\n"
      "  if( !e ) e = ReadFormattedNumbers( f, \"x\", \"\", &x, \"L\", \"m\", &L, \"n\", \"#\", &n, NULL );\n"
      "  printf( \"%g %g %g %g %g [%s]\\n\", k, m, x, L, n, e ? e : \"\" );\n"
      "  e = ReadFormattedNumbers( f, \"y\", \"m\", &y, NULL );\n"
      "  printf( \"[%s]\\n\", e ? e : \"\" );\n"
      "  e = ReadFormattedNumbers( f, \"y\", \"\", &y, NULL );\n"
      "  printf( \"[%s]\\n\", e ? e : \"\" );\n"
      "  e = ReadFormattedNumbers( f, \"y\", \"\", &y, NULL );\n"
      "  printf( \"[%s]\\n\", e ? e : \"\" );\n"
      "  e = ReadFormattedNumbers( f, \"y\", \"\", &y, NULL );\n"
      "  printf( \"[%s]\\n\", e ? e : \"\" );\n"
      "  fclose( f );\n"
      "  for( i = 1;  i < argc;  i++ ) printf( \"%s=%s\\n\", argv[i], StringToDouble( argv[i] ) == HUGE_VAL ? \"bad\" : \"ok\" );\n"
      "  printf( \"%.17g\\n\", StringToDouble( argv[1] ) );\n"
      "  return 0;\n}\n";
  // kg is read through the prefix table as kilo-gram: the row's 250 g are 0.25 kg.
  const std::string source = WithSupportSources(driver, {"StringToDouble.c", "ReadFormattedNumbers.c"});
  // The shell splits these words, so ' 2e2 ' arrives with its spaces and '' arrives as an empty
  // argument. The driver's last line prints argv[1], 1.5D-3, as a number.
  const CommandResult run = CompileAndRunC(folder, source, "1.5D-3 ' 2e2 ' abc inf nan 0x10 1e5000 -1e5000 1e-5000 0e-5000 '' 7,5");
  ASSERT_EQ(run.status, 0) << run.output;
  // The first line reads k = 0.7 despite the CRLF ending, m = -2.5D2 g = -0.25 kg, x = 1, L = 25
  // mm = 0.025 m through the milli prefix, and n = 3. The next four reads of y meet, in turn,
  // units of the wrong kind, the unreadable "oops", the row of w where y is expected, and the end
  // of the file.
  EXPECT_EQ(run.output,
            "0.7 -0.25 1 0.025 3 []\n"
            "[Error: The units kg of y in the input file are not of the kind of m.]\n"
            "[Error: Unable to read a number from the value column of input file (the row of y holds \"oops\").]\n"
            "[Error: The input file does not hold the row of y where the program reads it.]\n"
            "[Error: Premature end of file while reading input file.]\n"
            "1.5D-3=ok\n 2e2 =ok\nabc=bad\ninf=bad\nnan=bad\n0x10=bad\n1e5000=bad\n-1e5000=bad\n1e-5000=bad\n0e-5000=ok\n=bad\n"
            "7,5=bad\n0.0015\n");
}

// The DATA for A fills the array column by column, giving the rows {0,2,1}, {1,1,1}, {2,1,3}. That
// is the matrix of the C solver test, so the same solution and the same sum of 24 are expected.
TEST(SupportSources, FortranIntegratorAndSolverCompileInBothFormsAndMatch) {
  const std::string folder = MakeScratchFolder("fortran_support");
  // In EQNS1 the zero multiples of T and BOUNDARY bring those arguments into the body without
  // changing the derivatives.
  const std::string driver =
      "      PROGRAM DRV\n"
      "      IMPLICIT DOUBLE PRECISION (A - Z)\n"
      "      EXTERNAL EQNS1\n"
      "      DIMENSION VAR(2), A(3,3), B(3), X(3)\n"
      "      INTEGER I\n"
      "      VAR(1) = 1.0D0\n"
      "      VAR(2) = 0.0D0\n"
      "      t = 0.0D0\n"
      "      CALL KUTTA(EQNS1, 2, VAR, t, 0.1D0, 1.0D-8, 1.0D-8, 0, *99)\n"
      "      WRITE(*,6000) t, VAR(1), VAR(2)\n"
      "      DO 10 I = 1, 100\n"
      "        CALL KUTTA(EQNS1, 2, VAR, t, 0.1D0, 1.0D-8, 1.0D-8, 2, *99)\n"
      "        WRITE(*,6000) t, VAR(1), VAR(2)\n"
      "10    CONTINUE\n"
      "      DATA A /0.0D0,1.0D0,2.0D0,2.0D0,1.0D0,1.0D0,1.0D0,1.0D0,3.0D0/\n"
      "      DATA B /5.0D0,6.0D0,13.0D0/\n"
      "      CALL SOLVE(3, A, B, X)\n"
      "      WRITE(*,6001) X, B\n"
      "      STOP\n"
      "99    WRITE(*,*) 'failed'\n"
      "6000  FORMAT(3(1X,1PE24.16E3))\n"
      "6001  FORMAT(6(1X,1PE24.16E3))\n"
      "      END\n"
      "      SUBROUTINE EQNS1(T, VAR, VARp, BOUNDARY)\n"
      "      IMPLICIT DOUBLE PRECISION (A - Z)\n"
      "      INTEGER BOUNDARY\n"
      "      DIMENSION VAR(*), VARp(*)\n"
      "      VARp(1) = VAR(2) + 0.0D0*T\n"
      "      VARp(2) = -9.0D0*VAR(1) + 0.0D0*BOUNDARY\n"
      "      RETURN\n"
      "      END\n";
  // The driver and both support sources go into one file, which is compiled as a whole.
  WriteTextFile(folder + "/drv.f", driver + "\n" + ReadTextFile(ProgramFilePath("KtIntegrator.f")) + "\n" +
                                       ReadTextFile(ProgramFilePath("KtSolveLinearEquation.f")));
  // The in-program run does not depend on the Fortran flags, so it is made once for both builds.
  const auto inProgram = RunInProgram(2, 0.0, 10.0, 0.1, 1e-8);
  // The same file is built as fixed form, gfortran's default for .f, and as free form, so the
  // copied sources must compile in both layouts.
  for (const char* flags : {"", "-ffree-form"}) {
    const CommandResult built = RunInFolder(folder, std::string("gfortran -Wall ") + flags + " -o drv drv.f");
    ASSERT_EQ(built.status, 0) << flags << built.output;
    const CommandResult run = RunInFolder(folder, "./drv");
    ASSERT_EQ(run.status, 0) << run.output;
    auto rows = ParseRows(run.output);
    // The integration writes the row at t = 0 and then one row after each of 100 steps of 0.1, up
    // to t = 10. That makes 101 rows, and the solver's line of six numbers is the 102nd.
    ASSERT_EQ(rows.size(), 102u) << run.output;
    // The last row holds X(1..3) followed by B(1..3), as format 6001 writes them. Taking it off
    // leaves only the integration rows for the comparison.
    const std::vector<double> solution = rows.back();
    rows.pop_back();
    std::string why;
    EXPECT_TRUE(TablesAgree(rows, inProgram, 1e-12, &why)) << why << " " << flags;
    EXPECT_NEAR(solution[0], 7.0 / 3.0, 1e-14);
    EXPECT_NEAR(solution[1], 4.0 / 3.0, 1e-14);
    EXPECT_NEAR(solution[2], 7.0 / 3.0, 1e-14);
    EXPECT_EQ(solution[3] + solution[4] + solution[5], 24.0);  // the right-hand side is kept
  }
}

}  // namespace
