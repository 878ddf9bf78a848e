// The code writers' language facts: function names, powers, numbers, comments, helper
// functions and the continuation of long lines, each checked by compiling what they write
// (gcc, gfortran in both source forms, Octave).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "codegen/languages/c_syntax_writer.h"
#include "codegen/languages/cpp_syntax_writer.h"
#include "codegen/languages/fortran_syntax_writer.h"
#include "codegen/languages/matlab_syntax_writer.h"
#include "program_runner.h"
#include "support/message_log.h"
#include "symbolic/writer_test_support.h"

namespace {

// Unless a test gives a writer a stream of its own, the writer writes into out_. SetUp declares
// the variables a, b, x and y that the token strings below use.
class LanguageSlotsTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    for (const char* name : {"a", "b", "x", "y"}) Make(kKindVariable, name);
  }
  // The extension alone picks the language form: the Fortran writer is in fixed form for FOR and
  // in free form for F, as SlotValuesTheSectionsUse checks.
  CodeWriterSetup Options(const char* extension) {
    CodeWriterSetup options;
    options.file = out_.file();
    options.baseName = "model";
    options.extension = extension;
    return options;
  }
  // One expression in a writer, from a fresh stream.
  template <class Writer>
  std::string Spell(const char* tokens, const char* extension) {
    // A fresh stream per call keeps each spelling apart from out_ and from the previous case, so
    // the returned text is that one expression alone.
    MemoryStream out;
    CodeWriterSetup options = Options(extension);
    options.file = out.file();
    Writer writer(options);
    writer.WriteExpression(Build(tokens), out.file());
    return out.Text();
  }
  // Collects what writers built from Options write, such as the comment and separator lines
  // checked in SlotValuesTheSectionsUse.
  MemoryStream out_;
};

// Spellings are compared exactly, so the blanks around + and their absence around * are part of
// each expected text. In Fortran, each whole number that is an argument becomes a D0 literal, and
// 2 ^ 0.5 becomes sqrt or SQRT in every language.
TEST_F(LanguageSlotsTest, FunctionNamesPowersAndNumbersOfEachLanguage) {
  const struct {
    const char* tokens;
    const char* c;
    const char* fortran;
    const char* matlab;
  } cases[] = {
      {"x ^ 2", "pow(x,2)", "x**2", "x^2"},
      {"abs ( x )", "fabs(x)", "ABS(x)", "abs(x)"},
      {"sign ( x )", "sign0IsZero(x)", "sgn0Zero(x)", "sign(x)"},
      {"round ( x )", "roundToNearest(x)", "DNINT(x)", "round(x)"},
      {"int ( x )", "trunc(x)", "DINT(x)", "fix(x)"},
      {"ceil ( x ) + floor ( x )", "ceil(x) + floor(x)", "dCeil(x) + dFloor(x)", "ceil(x) + floor(x)"},
      {"factorial ( x )", "factorial(x)", "FACTORIAL(x)", "factorial(x)"},
      {"0.1 * x + 1e-05", "0.1*x + 1.0E-05", "0.1D0*x + 1.0D-05", "0.1*x + 1.0E-05"},
      {"3.141592653589793 * x", "Pi*x", "Pi*x", "pi*x"},
      {"atan ( 1 ) + factorial ( 3 ) * cos ( -2 ) + 2 ^ 0.5", "atan(1) + factorial(3)*cos(-2) + sqrt(2)",
       "ATAN(1.0D0) + FACTORIAL(3.0D0)*COS(-2.0D0) + SQRT(2.0D0)", "atan(1) + factorial(3)*cos(-2) + sqrt(2)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Spell<CSyntaxWriter>(c.tokens, "c"), c.c) << c.tokens;
    EXPECT_EQ(Spell<FortranSyntaxWriter>(c.tokens, "FOR"), c.fortran) << c.tokens;
    EXPECT_EQ(Spell<MatlabSyntaxWriter>(c.tokens, "m"), c.matlab) << c.tokens;
  }
}

TEST_F(LanguageSlotsTest, SlotValuesTheSectionsUse) {
  {
    // The C writer lives in its own block, which ends before out_ is read below.
    CSyntaxWriter c(Options("c"));
    EXPECT_EQ(c.lineWidth, 128u);
    EXPECT_EQ(c.numberDigits, 16);
    EXPECT_EQ(c.IndexOrigin(), 0u);
    EXPECT_STREQ(c.DerivativeArrayName(), "SolutionToAxEqualsB");
    std::string name;
    // Index 12 gives z[12] with no shift, which matches IndexOrigin 0.
    c.IndexedName(12, name);
    EXPECT_EQ(name, "z[12]");
    c.WriteCommentLine("\tEvaluate constants", true);
    c.WriteSeparatorLine(1, 1);
  }
  // The comment is indented with the code's blanks.
  EXPECT_EQ(out_.Text(), "   /* Evaluate constants                                                 */"
                         "\n/* ------------------------------------------------------------------ */\n");
  CppSyntaxWriter cpp(Options("cc"));
  EXPECT_EQ(cpp.lineWidth, 77u);
  EXPECT_STREQ(cpp.CommentStart(), "// ");
  // FOR and F build the same class. Fixed form gets 72 columns and C** comments, and free form
  // gets 120 columns and !** comments.
  FortranSyntaxWriter fixed(Options("FOR"));
  EXPECT_TRUE(fixed.fixedWidth);
  EXPECT_EQ(fixed.lineWidth, 72u);
  EXPECT_STREQ(fixed.CommentStart(), "C**   ");
  FortranSyntaxWriter free(Options("F"));
  EXPECT_FALSE(free.fixedWidth);
  EXPECT_EQ(free.lineWidth, 120u);
  EXPECT_STREQ(free.CommentStart(), "!**   ");  // "C" in column 1 is no comment in free form
  MatlabSyntaxWriter matlab(Options("M"));
  EXPECT_EQ(matlab.coupledThreshold, 1);
  std::string element;
  // Row 2, column 3 of A is spelled with the array name and both indices.
  matlab.ElementName(element, "A", false, 2, 3);
  EXPECT_EQ(element, "A(2,3)");  // indexed: element-wise assignments must not overwrite the array
}

// A long sum of products, and its value at a = 1.25, b = -0.5, x = 2, y = 3.
const char kLongExpression[] =
    "a * x + b * y + a * b * x * y + x ^ 2 + y ^ 3 + a ^ 2 * b + 0.125 * x * y * a + "
    "3 * a * x + 4 * b * y + 5 * a * y + 6 * b * x + 7 * a * b + 8 * x * y + "
    "9 * a * a + 10 * b * b + 11 * x * x + 12 * y * y";
// The closed form of kLongExpression in double arithmetic, with each power written as repeated
// products. The programs' printed values are compared with it to within 1e-12.
double LongExpressionValue() {
  const double a = 1.25, b = -0.5, x = 2, y = 3;
  return a * x + b * y + a * b * x * y + x * x + y * y * y + a * a * b + 0.125 * x * y * a + 3 * a * x + 4 * b * y +
         5 * a * y + 6 * b * x + 7 * a * b + 8 * x * y + 9 * a * a + 10 * b * b + 11 * x * x + 12 * y * y;
}

// Fixed form keeps its 72 columns whatever SetLineWidth says (at 60 a quoted text was cut
// and padded with blanks to column 72, at 100 lines ran past it), free form its 132. A
// quoted text is never cut: one that reaches the end of the line goes on as a second text,
// joined by // in a statement and as an item of its own in a FORMAT.
TEST_F(LanguageSlotsTest, FortranFixedFormBreaksAtColumn72AndCompiles) {
  const std::string folder = MakeScratchFolder("fortran_fixed_lines");
  // A file name long enough to cross column 72 inside its quotes.
  const std::string longName = folder + "/a_rather_long_output_file_name_for_the_continuation.1";
  // The message is longer than any line tested, so it must be split both in the list-directed
  // WRITE and in the FORMAT. Its apostrophe tests the doubling of quotes.
  const std::string message = "it's a message long enough to reach past the end of any line of the program, "
                              "whatever its form: " + std::string(60, 'w');
  std::string quoted;  // the message as a Fortran literal
  // Inside a Fortran quoted text an apostrophe is written twice, so it's becomes it''s.
  for (char c : message) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  // Settings 0, 1, 60 and 100 each run both forms. Whatever the setting, fixed-form lines must
  // stay within 72 columns and free-form lines within 132.
  for (unsigned setting : {0u, 1u, 60u, 100u}) {
    GetSettings().lineWidth = setting;
    for (const char* extension : {"FOR", "F"}) {
      MemoryStream out;
      CodeWriterSetup options = Options(extension);
      options.file = out.file();
      FortranSyntaxWriter writer(options);
      writer.WriteRaw("      PROGRAM LINES\n      IMPLICIT DOUBLE PRECISION (A - Z)\n      a = 1.25D0\n"
                      "      b = -0.5D0\n      x = 2.0D0\n      y = 3.0D0\n");
      writer.WriteAssignment("value", Build(kLongExpression), out.file());
      // The OPEN's file name and the two copies of the message are the quoted texts that reach
      // past the end of a line.
      writer.WriteText(("\tOPEN(UNIT=21, FILE='" + longName + "',  STATUS='UNKNOWN', ACCESS='STREAM', FORM='FORMATTED')").c_str());
      writer.WriteText(("\n\tWRITE(*,*) '" + quoted + "'\n\tWRITE(*,6001)\n6001  FORMAT(1X,'" + quoted + "')").c_str());
      writer.WriteRaw("\n      WRITE(21,*) 'ok'\n      WRITE(*,'(1X,1PE24.16E3)') value\n      END\n");
      const std::string text = out.Text();
      std::istringstream lines(text);
      std::string line;
      bool continued = false;
      while (std::getline(lines, line)) {
        // Every quoted text ends on the line it begins.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\'') % 2, 0) << line;
        // Fixed form marks a continued line with & in column 6, after five blanks. Free form
        // instead ends the line that goes on with &.
        if (writer.IsFixedForm()) {
          EXPECT_LE(line.size(), 72u) << line;
          if (line.rfind("     &", 0) == 0) continued = true;
        } else {
          EXPECT_LE(line.size(), 132u) << line;
          if (!line.empty() && line.back() == '&') continued = true;
        }
      }
      // At least one line must be continued, or the long texts would not have tested the breaking
      // at all.
      EXPECT_TRUE(continued) << text;
      WriteTextFile(folder + "/lines.f", text);
      const CommandResult built = RunInFolder(
          folder, std::string("gfortran -Wall -Werror ") + (writer.IsFixedForm() ? "" : "-ffree-form ") + "-o lines lines.f");
      ASSERT_EQ(built.status, 0) << built.output << text;
      const CommandResult run = RunInFolder(folder, "./lines");
      ASSERT_EQ(run.status, 0) << run.output;
      // The message is printed twice, once by WRITE(*,*) and once by the FORMAT, each time whole
      // and after a leading blank.
      EXPECT_EQ(run.output.find(" " + message + "\n " + message + "\n"), 0u) << run.output << text;
      // The value starts after both message lines, each of which is the message plus its leading
      // blank and newline: hence 2 * (size + 2).
      EXPECT_NEAR(std::strtod(run.output.c_str() + 2 * (message.size() + 2), nullptr), LongExpressionValue(), 1e-12)
          << run.output;
      // The ok line reaches the file only if the long name was joined back exactly.
      EXPECT_EQ(ReadTextFile(longName), " ok\n") << extension << " " << setting;
    }
  }
  // The setting is global, so it is put back to 0 for the tests that follow.
  GetSettings().lineWidth = 0;
}

TEST_F(LanguageSlotsTest, CLongLinesContinueOutsideStringsAndCompileWithoutWarnings) {
  const std::string folder = MakeScratchFolder("c_lines");
  MemoryStream out;
  CodeWriterSetup options = Options("c");
  options.file = out.file();
  CSyntaxWriter writer(options);
  // Every helper flag is set, so WriteHelperFunctions writes all the helpers that the second
  // printf calls.
  for (unsigned i = 0; i < kHelperFunctionFlagCount; ++i) writer.helperFunctionFlags[i] = true;
  writer.WriteRaw("#include <math.h>\n#include <stdio.h>\n");
  writer.WriteHelperFunctions();
  writer.WriteRaw("\nint main( void )\n{\n\tdouble a = 1.25, b = -0.5, x = 2, y = 3, value;\n");
  writer.WriteAssignment("value", Build(kLongExpression), out.file());
  // A long literal with blanks and a % in it stays on its line.
  const std::string literal(140, 'w');
  // The format's %% prints a single %, so the run must show 100% done. The 140 w's pass any line
  // width, yet this literal must not be split.
  writer.WriteText(("\tprintf( \"%.17g " + literal + " 100%% done\\n\", value );").c_str());
  writer.WriteText(("\n\tprintf( \"%g %g %g %g %g %g %g %g %g %g\\n\", " + std::string(kCRoundHelperName) +
                    "(2.5), " + kCRoundHelperName + "(-2.5), sign0IsZero(-3), sign0IsPositive1(0), "
                    "sign0IsNegative1(0), signDerivative(1), IsNegative(-1), IsNegativeOr0(0), IsPositiveOr0(0), "
                    "IsPositive(0) );\n\treturn 0;\n}\n").c_str());
  const std::string text = out.Text();
  // The long sum must have been broken, which shows as a line starting with seven blanks and a
  // plus.
  EXPECT_NE(text.find("\n       + "), std::string::npos) << text;  // a continuation line
  WriteTextFile(folder + "/lines.c", text);
  const CommandResult built = RunInFolder(folder, "gcc -std=c99 -Wall -Wextra -o lines lines.c -lm");
  ASSERT_EQ(built.status, 0) << built.output << text;
  // Besides a zero status, an empty compiler output means that the helpers and the continued lines
  // raise no warning under -Wall -Wextra.
  EXPECT_EQ(built.output, "") << text;
  const CommandResult run = RunInFolder(folder, "./lines");
  ASSERT_EQ(run.status, 0);
  EXPECT_NEAR(std::strtod(run.output.c_str(), nullptr), LongExpressionValue(), 1e-12);
  // The expected values follow the helper calls in order. Rounding 2.5 and -2.5 gives 3 and -3,
  // sign0IsZero(-3) gives -1, sign0IsPositive1(0) gives 1 and sign0IsNegative1(0) gives -1.
  // signDerivative(1) gives 0, then IsNegative(-1), IsNegativeOr0(0) and IsPositiveOr0(0) each
  // give 1, and IsPositive(0) gives 0.
  EXPECT_NE(run.output.find(literal + " 100% done\n3 -3 -1 1 -1 0 1 1 1 0\n"), std::string::npos) << run.output;
}

TEST_F(LanguageSlotsTest, FortranHelperFunctionsCompileAndAnswer) {
  const std::string folder = MakeScratchFolder("fortran_helpers");
  for (const char* extension : {"FOR", "F"}) {
    MemoryStream out;
    CodeWriterSetup options = Options(extension);
    options.file = out.file();
    FortranSyntaxWriter writer(options);
    for (unsigned i = 0; i < kHelperFunctionFlagCount; ++i) writer.helperFunctionFlags[i] = true;
    // The WRITE statement is left open so that the written expression and the text after it
    // complete its list.
    writer.WriteText("\tPROGRAM HELPERS\n\tIMPLICIT DOUBLE PRECISION (A - Z)\n\tx = 5.0D0\n\tWRITE(*,'(10(1X,F6.1))') ");
    writer.WriteExpression(Build("factorial ( x )"), out.file());
    writer.WriteText(", sgn0Zero(0.0D0), sgn0Pos1(0.0D0), sgn0Neg1(0.0D0), sgnDeriv(1.0D0),"
                    " IsNegative(-1.0D0), IsNegativeOr0(1.0D0), IsPositiveOr0(0.0D0), IsPositive(0.0D0),"
                    " FACTORIAL(0.0D0)\n\tWRITE(*,*) sgnDeriv(0.0D0) .GT. 1.0D300\n\tEND\n");
    // The helpers are written after END, following the main program.
    writer.WriteHelperFunctions();
    const std::string text = out.Text();
    // No helper may hold the literal division 1.0D0/0.0D0, yet sgnDeriv(0) must still print a
    // value above 1e300, which the run shows as T.
    EXPECT_EQ(text.find("1.0D0/0.0D0"), std::string::npos);
    WriteTextFile(folder + "/helpers.f", text);
    const CommandResult built = RunInFolder(
        folder, std::string("gfortran ") + (writer.IsFixedForm() ? "" : "-ffree-form ") + "-o helpers helpers.f");
    ASSERT_EQ(built.status, 0) << built.output << text;
    const CommandResult run = RunInFolder(folder, "./helpers");
    // In order: factorial 5 is 120, sgn0Zero 0, sgn0Pos1 1, sgn0Neg1 -1 and sgnDeriv(1) 0. Then
    // IsNegative(-1) gives 1, IsNegativeOr0(1) gives 0, IsPositiveOr0(0) gives 1, IsPositive(0)
    // gives 0 and FACTORIAL(0) gives 1.
    EXPECT_EQ(run.output, "  120.0    0.0    1.0   -1.0    0.0    1.0    0.0    1.0    0.0    1.0\n T\n") << text;
  }
}

// A whole number alone as the argument of an intrinsic or of FACTORIAL must be a real
// literal: gfortran refuses an integer where a double precision argument is declared.
TEST_F(LanguageSlotsTest, FortranNumberArgumentsCompileAsReals) {
  const std::string folder = MakeScratchFolder("fortran_number_arguments");
  for (const char* extension : {"FOR", "F"}) {
    MemoryStream out;
    CodeWriterSetup options = Options(extension);
    options.file = out.file();
    FortranSyntaxWriter writer(options);
    writer.WriteText("\tPROGRAM ARGS\n\tIMPLICIT DOUBLE PRECISION (A - Z)\n\tx = 0.5D0\n");
    // With x = 0.5 the value is atan(1) * 4 = pi, plus factorial 3 = 6, plus sqrt 2 times cos 0 =
    // 1, plus 0.5. The argument 1, 3 or 0 alone is the case this test is about.
    writer.WriteAssignment("value", Build("atan ( 1 ) * 4 + factorial ( 3 ) + 2 ^ 0.5 * cos ( 0 ) + x"), out.file());
    writer.WriteText("\n\tWRITE(*,'(1X,F20.15)') value\n\tEND\n");
    writer.WriteHelperFunctions();
    const std::string text = out.Text();
    WriteTextFile(folder + "/args.f", text);
    const CommandResult built = RunInFolder(
        folder, std::string("gfortran ") + (writer.IsFixedForm() ? "" : "-ffree-form ") + "-o args args.f");
    ASSERT_EQ(built.status, 0) << built.output << text;
    const CommandResult run = RunInFolder(folder, "./args");
    EXPECT_NEAR(std::strtod(run.output.c_str(), nullptr), M_PI + 6 + std::sqrt(2.0) + 0.5, 1e-12) << text;
  }
}

TEST_F(LanguageSlotsTest, MatlabContinuationAndHelpersRunInOctave) {
  const std::string folder = MakeScratchFolder("matlab_lines");
  MemoryStream out;
  CodeWriterSetup options = Options("m");
  options.file = out.file();
  // The base name matches the function and the file name, so that --eval slotlines runs it.
  options.baseName = "slotlines";
  MatlabSyntaxWriter writer(options);
  for (unsigned i = 0; i < kHelperFunctionFlagCount; ++i) writer.helperFunctionFlags[i] = true;
  writer.WriteRaw("function slotlines\na = 1.25;  b = -0.5;  x = 2;  y = 3;\n");
  // The sum written twice makes a line long enough that a continuation with ... must appear, as
  // checked below.
  writer.WriteAssignment("value", Build(kLongExpression + std::string(" + ") + kLongExpression), out.file());
  // Inside a MATLAB quoted text '' is one apostrophe, so the run prints it's done.
  writer.WriteText(("fprintf( '%.17g " + std::string(140, 'w') + " it''s done\\n', value );\n").c_str());
  writer.WriteRaw("fprintf( '%g ', fix(-2.5), IsPositive(0), IsPositiveOr0(0), IsNegativeOr0(1), IsNegative(-1),"
                  " sign0IsNegative1(0), sign0IsPositive1(0), signDerivative(0) );\n");
  writer.WriteFunctionEnd();
  writer.WriteHelperFunctions();
  const std::string text = out.Text();
  EXPECT_NE(text.find("  ...\n"), std::string::npos) << text;
  WriteTextFile(folder + "/slotlines.m", text);
  const CommandResult run = RunInFolder(folder, "octave-cli --no-gui --norc --quiet --no-window-system --eval slotlines");
  ASSERT_EQ(run.status, 0) << run.output << text;
  EXPECT_NEAR(std::strtod(run.output.c_str(), nullptr), 2 * LongExpressionValue(), 1e-12) << run.output;
  // fix(-2.5) gives -2, IsPositive(0) gives 0, IsPositiveOr0(0) gives 1, IsNegativeOr0(1) gives 0
  // and IsNegative(-1) gives 1. sign0IsNegative1(0) gives -1, sign0IsPositive1(0) gives 1 and
  // signDerivative(0) gives Inf.
  EXPECT_NE(run.output.find(" it's done\n-2 0 1 0 1 -1 1 Inf "), std::string::npos) << run.output;
}

// Every number a program holds is read by its compiler as the double the writer meant: a
// subnormal number in Fortran (gfortran made 0 of 4.940656458412465D-324 and rounded the
// others twice), the largest doubles (1.797693134862316E+308 is past them: inf, or an
// error), and whole numbers past Fortran's default integers (3000000000 is no INTEGER).
// Fortran reads each subnormal number exactly; every other number is the double of the
// text C and MATLAB are given, within the writer's 16 digits of the number itself.
TEST_F(LanguageSlotsTest, NumbersAreReadAsTheDoublesTheyStandFor) {
  // The list holds subnormals from 2^-1074 to just below DBL_MIN, the largest doubles, 2^1023, and
  // whole numbers around 2^31 and 2^32. It adds a 16-digit integer and fractions that binary
  // cannot hold exactly.
  std::vector<double> values = {std::ldexp(1.0, -1074), 3 * std::ldexp(1.0, -1074),
                                std::ldexp(1.0, -1060) + std::ldexp(1.0, -1074), DBL_MIN - std::ldexp(1.0, -1074),
                                -5 * std::ldexp(1.0, -1074), DBL_MIN, DBL_MAX, -DBL_MAX, 1.7976931348623155e308,
                                std::ldexp(1.0, 1023), 3000000000.0, 2147483647.0, 2147483648.0, -4294967296.0,
                                1000000000000001.0, 0.1, 1.0 / 3, 123456.789};
  // A fixed seed keeps the 24 random subnormals the same on every run. Odd indices are negated so
  // that both signs are covered.
  std::mt19937_64 random(60);
  for (int i = 0; i < 24; ++i) {
    const uint64_t bits = random() & ((uint64_t{1} << 52) - 1);  // a subnormal number: no exponent bits
    double value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(i % 2 ? -value : value);
  }
  const std::string folder = MakeScratchFolder("number_texts");
  CSyntaxWriter c(Options("c"));
  std::string cProgram = "#include <stdio.h>\n#include <string.h>\nstatic const double x[] = {\n";
  std::vector<double> cExpected;
  for (double v : values) {
    const std::string text = c.FormatNumber(v, false, false, true);
    cProgram += "  " + text + ",\n";
    // The expected double is what strtod makes of the written text, not v itself. For normal
    // numbers it must also lie within 1e-15 relative of v.
    cExpected.push_back(std::strtod(text.c_str(), nullptr));
    if (std::fabs(v) >= DBL_MIN) {
      EXPECT_LE(std::fabs(cExpected.back() - v), 1e-15 * std::fabs(v)) << text;
    }
  }
  cProgram += "};\nint main( void )\n{\n  for( unsigned i = 0;  i < sizeof x / sizeof x[0];  i++ )\n  {\n"
              "    unsigned long long bits;\n    memcpy( &bits, &x[i], sizeof bits );\n    printf( \"%016llX\\n\", bits );\n"
              "  }\n  return 0;\n}\n";
  std::string fortran = "      PROGRAM NUMBERS\n      DOUBLE PRECISION X(" + std::to_string(values.size()) + ")\n";
  std::vector<double> fortranExpected;
  {
    FortranSyntaxWriter writer(Options("FOR"));
    for (size_t i = 0; i < values.size(); ++i) {
      fortran += "      X(" + std::to_string(i + 1) + ") = " + writer.FormatNumber(values[i], false, false, true) + "\n";
      // For a subnormal, Fortran's expected double is the value itself. For any other number it is
      // the double C reads from the C writer's text.
      fortranExpected.push_back(std::fabs(values[i]) < DBL_MIN ? values[i] : cExpected[i]);
    }
  }
  // Z16.16 prints each element's 64 bits as 16 hexadecimal digits, as C's %016llX and Octave's
  // num2hex do, so one bit-for-bit comparison serves all three languages.
  fortran += "      WRITE(*,'(Z16.16)') X\n      END\n";
  std::string matlab = "x = [";
  std::vector<double> matlabExpected;
  {
    MatlabSyntaxWriter writer(Options("m"));
    for (double v : values) {
      const std::string text = writer.FormatNumber(v, false, false, true);
      matlab += " " + text;
      matlabExpected.push_back(std::strtod(text.c_str(), nullptr));
    }
  }
  matlab += " ];\nh = num2hex(x);\nfor i = 1:size(h, 1), printf( '%s\\n', h(i,:) );  end\n";
  WriteTextFile(folder + "/numbers.c", cProgram);
  WriteTextFile(folder + "/numbers.for", fortran);
  WriteTextFile(folder + "/numbers.m", matlab);
  const struct {
    const char* run;
    // The references point to the local vectors and texts above, which outlive the loop over
    // programs.
    const std::vector<double>& expected;
    const std::string& text;
  } programs[] = {
      {"gcc -std=c99 -Wall -Wextra -Werror -o numbers_c numbers.c && ./numbers_c", cExpected, cProgram},
      {"gfortran -Wall -Werror -o numbers_f numbers.for && ./numbers_f", fortranExpected, fortran},
      {"octave-cli --no-gui --norc --quiet --no-window-system numbers.m", matlabExpected, matlab},
  };
  for (const auto& p : programs) {
    const CommandResult run = RunInFolder(folder, p.run);
    ASSERT_EQ(run.status, 0) << run.output << p.text;
    std::istringstream lines(run.output);
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
      ASSERT_TRUE(std::getline(lines, line)) << p.run << "\n" << run.output;
      uint64_t expected;
      std::memcpy(&expected, &p.expected[i], sizeof expected);
      // The bit patterns are compared, so a flipped sign or a last-bit difference fails just as a
      // wrong magnitude does.
      EXPECT_EQ(std::strtoull(line.c_str(), nullptr, 16), expected) << p.run << ": " << values[i] << " read as " << line;
    }
  }
}

TEST_F(LanguageSlotsTest, FortranDerivativeNamesAndTheirClashes) {
  Symbol* x = Make(kKindVariable, "q");
  (void)x;
  Make(kKindVariableDt, "q'");
  Make(kKindVariableDt2, "q''");
  FortranSyntaxWriter writer(Options("FOR"));
  // Each prime is spelled as a p after the name.
  EXPECT_EQ(writer.GetVariableName(*symbols_.Find("q'")), "qp");
  EXPECT_EQ(writer.GetVariableName(*symbols_.Find("q''")), "qpp");
  {
    MessageLog log;
    // With no clash, CheckNames succeeds and the log in scope stays empty.
    EXPECT_TRUE(writer.CheckNames());
    EXPECT_TRUE(log.messages().empty());
  }
  // The spelling is taken: the derivative's last letter changes case, which Fortran does not
  // tell apart, so the clash is reported.
  Make(kKindConstant, "qp");
  EXPECT_EQ(writer.GetVariableName(*symbols_.Find("q'")), "qP");
  MessageLog log;
  EXPECT_FALSE(writer.CheckNames());
  // One message 303 names the derivative, the spelling it clashed with and the language.
  ASSERT_EQ(log.Count("303"), 1u);
  EXPECT_EQ(log.ArgumentsOf("303"), (std::vector<std::string>{"q'", "qp", "FORTRAN"}));
}

}  // namespace
