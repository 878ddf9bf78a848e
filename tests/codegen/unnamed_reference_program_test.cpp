// A program that would name a quantity without a name is refused with message 621.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"

namespace {

using UnnamedReferenceProgramTest = CodegenTest;

TEST_F(UnnamedReferenceProgramTest, AProgramNamingSomethingWithoutANameFails) {
  for (const char* line : {"Variable x'", "Constant k", "x' = -k*x", "Input x = 1, k = 2, tFinal = 0.2, tStep = 0.1"}) {
    ASSERT_EQ(Line(line), 1) << line;
  }
  // What a value read from freed nodes looks like: its constant has lost its name.
  Symbol* k = Find("k");
  ASSERT_NE(k, nullptr);
  k->name = "";
  ASSERT_NE(Line("ODE() lost.c"), 1);
  EXPECT_EQ(log->ArgumentsOf("621"), std::vector<std::string>{"the generated program"}) << Numbers();
  k->name = "k";
}

}  // namespace
