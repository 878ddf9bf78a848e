// The pass that continues the long lines of a C or C++ program: where it may cut a line
// and where it must not (inside an escape, a comment or a directive; after a condition or
// between two statements, which gcc would take for a misleading indentation). The cut
// lines are compiled with warnings as errors and print what the uncut ones print.
#include <gtest/gtest.h>

#include <string>

#include "codegen/languages/c_line_wrap.h"
#include "program_runner.h"

namespace {

TEST(CLineWrapTest, CutsOnlyWhereCAllowsALineEnd) {
  const struct {
    const char* line;
    const char* wrapped;  // at width 24
  } cases[] = {
      {"x = a + b;", "x = a + b;"},
      {"   value = alpha + beta - gamma*delta;", "   value = alpha + beta\n       - gamma*delta;"},
      // A literal goes on as a second literal; an escape stays whole.
      {"   puts( \"a long literal text that goes on\" );",
       "   puts( \"a long \"\n       \"literal text \"\n       \"that goes on\" );"},
      {"   puts( \"ab\\n\\012cdefghijklmnopqrstu\" );", "   puts( \"ab\\n\\012cdefg\"\n       \"hijklmnopqrstu\"\n       );"},
      // Comments, code that fits before its comment, and directives stay as they are.
      {"/* a long comment that runs past the width */", "/* a long comment that runs past the width */"},
      {"   x = 1;       /* a comment past it */", "   x = 1;       /* a comment past it */"},
      {"#define A_LONG_NAME_OF_A_MACRO 12345678", "#define A_LONG_NAME_OF_A_MACRO 12345678"},
      // The statement a condition guards, and the next one, begin on the guard's line.
      {"   if( a > b ) c = d + e + f + g;  h = i;", "   if( a > b ) c = d + e\n       + f + g;  h = i;"},
      {"   for( i = 0;  i < n;  i++ ) s += v[i];", "   for( i = 0;  i < n;  i++ ) s\n       += v[i];"},
      // Nothing to cut at: the line stays.
      {"abcdefghijklmnopqrstuvwxyz0123456789;", "abcdefghijklmnopqrstuvwxyz0123456789;"},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapCLines(c.line, 24), c.wrapped) << c.line;
  // The line that ends a comment continued from the line before is left as it is, and the
  // code after it is cut again.
  EXPECT_EQ(WrapCLines("/* one\n   two x = a + b + c + d + e; */\ny = a + b + c + d + e + f;\n", 24),
            "/* one\n   two x = a + b + c + d + e; */\ny = a + b + c + d + e +\n    f;\n");
}

TEST(CLineWrapTest, CutLinesCompileAndPrintWhatTheyDid) {
  const std::string body =
      "   int a = 1, b = 2, c = 0, i, n = 3, v[3] = { 4, 5, 6 }, s = 0;\n"
      "   if( a > b ) c = a + b + a * b + a - b;\n"
      "   else c = a * b * a * b * a * b * a * b;\n"
      "   for( i = 0;  i < n;  i++ ) s += v[i] * a + v[i] * b + v[i] * c + v[i];\n"
      "   printf( \"%d \\\"%s\\\"\\n\", c, \"a text with a \\\\ and \\012 in it\" );  printf( \"%d\\n\", s );\n";
  const std::string program = "#include <stdio.h>\nint main( void )\n{\n" + body + "   return 0;\n}\n";
  const std::string folder = MakeScratchFolder("c_line_wrap");
  WriteTextFile(folder + "/whole.c", program);
  const std::string wrapped = WrapCLines(program, 20);
  ASSERT_NE(wrapped, program);
  WriteTextFile(folder + "/cut.c", wrapped);
  const CommandResult built = RunInFolder(folder, "gcc -std=c99 -Wall -Wextra -Werror -o whole whole.c && "
                                                  "gcc -std=c99 -Wall -Wextra -Werror -o cut cut.c");
  ASSERT_EQ(built.status, 0) << built.output << wrapped;
  const CommandResult whole = RunInFolder(folder, "./whole");
  const CommandResult cut = RunInFolder(folder, "./cut");
  EXPECT_EQ(cut.output, whole.output);
  EXPECT_EQ(whole.output, "16 \"a text with a \\ and \n in it\"\n300\n");
}

}  // namespace
