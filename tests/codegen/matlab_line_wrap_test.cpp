// The pass that continues the long lines of a MATLAB program: where it may cut a line and
// where it must not (character literals, comments, the elements inside brackets).
#include <gtest/gtest.h>

#include <string>

#include "codegen/languages/matlab_line_wrap.h"

namespace {

TEST(MatlabLineWrapTest, CutsOnlyWhereMatlabAllowsAContinuation) {
  const struct {
    const char* line;
    const char* wrapped;  // at width 24
  } cases[] = {
      {"x = a + b;", "x = a + b;"},
      {"value = alpha + beta - gamma*delta;", "value = alpha  ...\n\t+ beta - gamma*delta;"},
      {"y = f( first, second, third, fourth );", "y = f( first,  ...\n\tsecond, third,  ...\n\tfourth );"},
      // Where no place leaves the line within the width, a blank between two words may.
      {"y = alphabetagammadelta*epsilon;", "y =  ...\n\talphabetagammadelta  ...\n\t*epsilon;"},
      {"sys = transpose( SetMatrixOfDerivatives );", "sys = transpose(  ...\n\tSetMatrixOfDerivatives  ...\n\t);"},
      // Inside brackets a blank separates elements: only a comma is a place to cut.
      {"[tV, VM] = ode45( f, [t - 1 tEnd], V );", "[tV,  ...\n\tVM] = ode45( f,  ...\n\t[t - 1 tEnd], V );"},
      // A literal is never cut, and a quote after a name is the transpose.
      {"fprintf( 1, 'a + b, c + d, e' );", "fprintf( 1,  ...\n\t'a + b, c + d, e' );"},
      {"z = transpose(q)' + r' + s' + t';", "z = transpose(q)'  ...\n\t+ r' + s' + t';"},
      // Comments stay as they are, and so does code that fits before its comment.
      {"% a comment + that runs + past the width", "% a comment + that runs + past the width"},
      {"x = 1;  % a comment that runs + past", "x = 1;  % a comment that runs + past"},
      // Nothing to cut at: the line stays.
      {"abcdefghijklmnopqrstuvwxyz0123;", "abcdefghijklmnopqrstuvwxyz0123;"},
      // A literal longer than a line is cut into literals that square brackets join (never
      // between the quotes of a ''); one already in square brackets needs none of its own.
      {"error( 'the name abcdefghijklmnopq' );", "error( ['the name '  ...\n\t'abcdefghijklmnopq'] );"},
      {"x = ['a', 'bcdefghijklmnopqrst''uvwxyz'];",
       "x = ['a', 'bcdefgh'  ...\n\t'ijklmnopqrst''uv'  ...\n\t'wxyz'];"},
      {"c = {'abcdefghijklmnopqrstuvwxyz'};", "c = {['abcdefghijk'  ...\n\t'lmnopqrstuvwxyz']};"},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapMatlabLines(c.line, 24), c.wrapped) << c.line;
  // Several lines, each on its own; a continuation line is cut again when still too long.
  EXPECT_EQ(WrapMatlabLines("a = b;\nc = d1 + d2 + d3 + d4 + d5 + d6 + d7 + d8 + d9;\n", 24),
            "a = b;\nc = d1 + d2 + d3  ...\n\t+ d4 + d5 + d6  ...\n\t+ d7 + d8 + d9;\n");
}

}  // namespace
