// The first line of every numbered output file names the file as it is opened, folder and
// all: the in-program run and the programs written in C, Fortran and MATLAB (run in Octave)
// into a folder of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codegen/codegen_fixture.h"
#include "program_runner.h"

namespace {

using OutputFileLineTest = CodegenTest;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(OutputFileLineTest, TheFileLineNamesTheFolderToo) {
  std::filesystem::create_directory(folder->path() + "/runs");
  for (const char* line : {"Variable x'", "x' = -x", "Input x = 1, tFinal = 0.2, tStep = 0.1", "Output t, x"}) {
    ASSERT_EQ(Line(line), 1) << line;
  }
  ASSERT_EQ(Line("ODE() runs/inprogram"), 1) << Numbers();
  EXPECT_EQ(FirstLine(Read("runs/inprogram.1")), "% FILE: runs/inprogram.1");
  const struct {
    const char* name;
    const char* extension;
    const char* build;
    const char* run;
  } programs[] = {
      {"three", "c", "gcc -std=c99 -o runs/three runs/three.c -lm", "./runs/three"},
      {"free", "F", "gfortran -ffree-form -o runs/free runs/free.f90", "./runs/free"},
      {"mfile", "m", "", "octave-cli --no-gui --norc --quiet --no-window-system --eval 'addpath(\"runs\"); mfile;'"},
  };
  for (const auto& p : programs) {
    const std::string command = std::string("ODE() runs/") + p.name + "." + p.extension;
    ASSERT_EQ(Line(command.c_str()), 1) << command << " " << Numbers();
    if (*p.build) {
      const CommandResult built = RunInFolder(folder->path(), p.build);
      ASSERT_EQ(built.status, 0) << built.output;
    }
    const CommandResult run = RunInFolder(folder->path(), p.run);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string file = std::string("runs/") + p.name + ".1";
    // Fortran pads the file number to two places.
    std::string first = FirstLine(Read(file));
    while (!first.empty() && first.back() == ' ') first.pop_back();
    EXPECT_EQ(first, "% FILE: " + file) << p.extension;
  }
}

}  // namespace
