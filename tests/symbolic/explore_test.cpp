/*
 * Prints each non-empty line of a fixed file beside its simplified form, asserting nothing; if the
 * file cannot be opened, nothing is printed.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "simplifier_fixture.h"
#include "symbolic/expr/builtin_symbols_standin.h"

TEST_F(SimplifierTest, Explore) {
  std::ifstream in("/tmp/explore.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::printf("%-40s => %s\n", line.c_str(), Simplify(line.c_str()).c_str());
  }
}
