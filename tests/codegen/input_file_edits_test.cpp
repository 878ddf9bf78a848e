// The input file of a generated program as a user edits it: every language that reads one
// (C, C++, Fortran in both forms) reads the same file of its name to the same numbers. Each
// edit either gives the numbers the test computes itself (the closed form of the model, with
// the edited units converted by the test) or stops every program with a message and a
// non-zero status.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codegen/generated_program_fixture.h"
#include "program_runner.h"

namespace {

class InputFileEditsTest : public GeneratedProgramTest {
 protected:
  // The row of the file that names the quantity, replaced by the given text.
  static std::string WithRow(const std::string& file, const std::string& quantity, const std::string& row) {
    std::vector<std::string> lines = SplitLines(file);
    std::string out;
    bool replaced = false;
    for (const std::string& line : lines) {
      const bool match = !replaced && line.size() > 42 && line.compare(21, quantity.size() + 1, quantity + " ") == 0;
      out += (match ? row : line) + "\n";
      replaced = replaced || match;
    }
    EXPECT_TRUE(replaced) << quantity;
    return out;
  }
  static std::string Row(const std::string& description, const std::string& quantity, const std::string& units,
                         const std::string& value) {
    char text[256];
    std::snprintf(text, sizeof text, "%-21s%-21s%-16s| %s", description.c_str(), quantity.c_str(), units.c_str(),
                  value.c_str());
    return text;
  }
};

// x' = -k*x/R from x = 1: x = exp(-k*t/R) with R in meters and t in seconds.
TEST_F(InputFileEditsTest, EveryLanguageReadsOneEditedInputFileToTheSameNumbers) {
  for (const char* line : {"Constant R, k", "Variable x'", "x' = -k*x/R",
                           "Input R = 10 cm, k = 2, x = 1, tFinal = 1, tStep = 0.1, printIntScreen = 0, printIntFile = 2",
                           "Input absError = 1.0E-12, relError = 1.0E-12", "Output t, x", "SetAutoOverwrite ALL"}) {
    ASSERT_EQ(Line(line), 1) << line << " " << Numbers();
  }
  std::vector<const Language*> languages;
  for (const Language& language : kLanguages) {
    if (!*language.build) continue;  // MATLAB holds its values in the program itself
    ASSERT_EQ(Line((std::string("Code ODE() p.") + language.extension).c_str()), 1) << Numbers();
    const CommandResult built =
        RunInFolder(folder->path(), Fill(language.build, "p") + " && mv p p" + language.suffix);
    ASSERT_EQ(built.status, 0) << built.output;
    ASSERT_EQ(built.output, "");
    languages.push_back(&language);
  }
  const std::string original = Read("p.in");
  // Every language wrote this very file: both intervals, each row of its own.
  EXPECT_NE(original.find(Row("Print-Integer", "printIntScreen", "0 or +integer", " 0")), std::string::npos) << original;
  EXPECT_NE(original.find(Row("Print-Integer", "printIntFile", "0 or +integer", " 2")), std::string::npos) << original;
  EXPECT_NE(original.find(Row("Constant", "R", "cm", " 10")), std::string::npos) << original;

  struct Edit {
    const char* quantity;
    std::string row;
    double R, tFinal;     // what the programs compute with, in meters and seconds
    unsigned interval;    // printIntFile
    const char* error;    // or the start of the message that stops every program
  };
  const double inch = 0.0254, foot = 0.3048;
  const Edit edits[] = {
      {"R", Row("Constant", "R", "cm", " 10"), 0.1, 1, 2, nullptr},
      {"R", Row("Constant", "R", "mm", " 100"), 0.1, 1, 2, nullptr},
      {"R", Row("Constant", "R", "km", " 2.5E-4"), 0.25, 1, 2, nullptr},
      {"R", Row("Constant", "R", "in", " 5"), 5 * inch, 1, 2, nullptr},
      {"R", Row("Constant", "R", "Feet", " 0.5"), 0.5 * foot, 1, 2, nullptr},
      {"R", Row("Constant", "R", "m", " 0.2"), 0.2, 1, 2, nullptr},
      {"R", "Constant  R   meters  |  0.3D0", 0.3, 1, 2, nullptr},
      {"tFinal", Row("Final Time", "tFinal", "min", " 0.02"), 0.1, 1.2, 2, nullptr},
      {"tFinal", Row("Final Time", "tFinal", "ms", " 600"), 0.1, 0.6, 2, nullptr},
      {"tFinal", Row("Final Time", "tFinal", "hour", " 2.5E-4"), 0.1, 0.9, 2, nullptr},
      {"printIntFile", Row("Print-Integer", "printIntFile", "0 or +integer", " 5"), 0.1, 1, 5, nullptr},
      {"printIntScreen", Row("Print-Integer", "printIntScreen", "0 or +integer", " 3"), 0.1, 1, 2, nullptr},
      // Units the table does not know, that read two ways, or of another kind.
      {"R", Row("Constant", "R", "furlongs2", " 10"), 0, 0, 0, "Error: The units furlongs2 of R in the input file are not units"},
      {"R", Row("Constant", "R", "Min", " 10"), 0, 0, 0, "Error: The units Min of R in the input file read more than one way"},
      {"R", Row("Constant", "R", "kg", " 10"), 0, 0, 0, "Error: The units kg of R in the input file are not of the kind of cm"},
      {"R", Row("Constant", "R", "cm/s", " 10"), 0, 0, 0, "Error: The units cm/s of R in the input file are not of the kind"},
      {"k", Row("Constant", "k", "Hz", " 2"), 0, 0, 0, "Error: The units Hz of k in the input file are not of the kind of a"},
      {"tStep", Row("Integration Step", "tStep", "kg", " 0.1"), 0, 0, 0, "Error: The units kg of tStep"},
      // Values that are no number a double holds.
      {"x", Row("Initial Value", "x", "", " 1,5"), 0, 0, 0, "Error: Unable to read a number from the value column"},
      {"k", Row("Constant", "k", "", " 2,5"), 0, 0, 0, "Error: Unable to read a number from the value column"},
      {"tFinal", Row("Final Time", "tFinal", "second", " inf"), 0, 0, 0, "Error: Unable to read a number"},
      {"tFinal", Row("Final Time", "tFinal", "second", " 1e999"), 0, 0, 0, "Error: Unable to read a number"},
      {"tFinal", Row("Final Time", "tFinal", "second", " -1e999"), 0, 0, 0, "Error: Unable to read a number"},
      {"k", Row("Constant", "k", "", " 1e-999"), 0, 0, 0, "Error: Unable to read a number"},
      {"R", Row("Constant", "R", "cm", " 0x10"), 0, 0, 0, "Error: Unable to read a number"},
      {"R", Row("Constant", "R", "cm", ""), 0, 0, 0, "Error: Unable to read a number"},
      // Integration parameters no integration can use, and intervals that are no count.
      {"tStep", Row("Integration Step", "tStep", "second", " -0.25"), 0, 0, 0, "Error: Invalid integration parameters"},
      {"tStep", Row("Integration Step", "tStep", "second", " 0"), 0, 0, 0, "Error: Invalid integration parameters"},
      {"absError", Row("Absolute Error", "absError", "", " -1"), 0, 0, 0, "Error: Invalid integration parameters"},
      {"printIntFile", Row("Print-Integer", "printIntFile", "0 or +integer", " 2.5"), 0, 0, 0,
       "Error: printIntFile in the input file must be 0 or a positive integer."},
      {"printIntScreen", Row("Print-Integer", "printIntScreen", "0 or +integer", " -1"), 0, 0, 0,
       "Error: printIntScreen in the input file must be 0 or a positive integer."},
      // A row that is not the quantity's own.
      {"k", Row("Constant", "kk", "", " 2"), 0, 0, 0, "Error: The input file does not hold the row of k where"},
  };
  for (const Edit& edit : edits) {
    folder->Write("p.in", WithRow(original, edit.quantity, edit.row));
    for (const Language* language : languages) {
      std::remove(Path("p.1").c_str());
      const CommandResult ran = RunInFolder(folder->path(), std::string("./p") + language->suffix);
      const std::string where = edit.row + " (" + language->extension + "): " + ran.output;
      if (edit.error) {
        EXPECT_NE(ran.status, 0) << where;
        EXPECT_NE(ran.output.find(edit.error), std::string::npos) << where;
        EXPECT_TRUE(Rows("p").empty()) << where;
        continue;
      }
      ASSERT_EQ(ran.status, 0) << where;
      const auto rows = Rows("p");
      const size_t steps = static_cast<size_t>(std::lround(edit.tFinal / 0.1));
      ASSERT_EQ(rows.size(), (steps + edit.interval - 1) / edit.interval + 1) << where;
      for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 2u) << where;
        // The files hold 7 significant digits; absError bounds the error of the smallest.
        const double expected = std::exp(-2 * row[0] / edit.R);
        EXPECT_NEAR(row[1], expected, 1e-6 * expected + 1e-11) << where << " t = " << row[0];
      }
      EXPECT_NEAR(rows.back()[0], edit.tFinal, 1e-12) << where;
    }
  }
  // No file interval: no file is written (an older one stays as it was), and the program
  // says so instead of offering it.
  folder->Write("p.in", WithRow(original, "printIntFile", Row("Print-Integer", "printIntFile", "0 or +integer", " 0")));
  for (const Language* language : languages) {
    folder->Write("p.1", "an older file\n");
    const CommandResult ran = RunInFolder(folder->path(), std::string("./p") + language->suffix);
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_NE(ran.output.find("No output file is written (printIntFile is 0)."), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find("Output is in the file"), std::string::npos) << ran.output;
    EXPECT_EQ(Read("p.1"), "an older file\n") << language->extension;
  }
}

}  // namespace
