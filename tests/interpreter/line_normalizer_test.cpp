#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/console/line_normalizer.h"
#include "interpreter/settings/settings.h"
#include "support/message_log.h"
#include "support/test_session.h"

namespace {

class LineNormalizerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetSessionForTest(); }
  ConsoleCapture console;
};

struct NormalizeCase {
  const char* input;
  const char* output;
  bool nonEmpty;
};

TEST_F(LineNormalizerTest, NormalizesCommandLines) {
  const NormalizeCase cases[] = {
      // Blanks next to operators go, and a '%' remark with them.
      {"x = a + b   % remark", "x=a+b", true},
      {"  Constant  a , b ,c", "Constant a,b,c", true},
      // Between two words, between a name and '(' and before '>' a blank stays.
      {"Variable q1  q2", "Variable q1 q2", true},
      {"f (x)", "f (x)", true},
      {"x' (t)", "x' (t)", true},
      {"v = 2 >", "v=2 >", true},
      {"a ) (b", "a) (b", true},
      {"M = [1 2 ; 3 4]", "M=[1 2;3 4]", true},
      {"a [1]", "a [1]", true},
      {"v = (x) y", "v=(x) y", true},
      {"A[1] \"t\"", "A[1] \"t\"", true},
      // Tabs are blanks; quoted strings are left alone.
      {"Echo(\t\"a  +  b\" )", "Echo(\"a  +  b\")", true},
      {"s = \"x \\\" y\"  + 1", "s=\"x \\\" y\"+1", true},
      // Comment and operating-system lines stay as typed (after blank compression).
      {"   %  a  comment ", "% a comment", true},
      {"! ls   -l", "! ls -l", true},
      {"help %", "help %", true},
      {"HELP %%", "HELP %%", true},
      {"help % x", "help", true},
      // Nothing left.
      {"   ", "", false},
      {"% only", "% only", true},
      {"   % ", "%", true},
      {"x% all remark", "x", true},
      // The centre-of-mass token is replaced, the rest of the line kept.
      {"P = #CMSYMBOL# + #cmsymbol#x", "P=cm+cmx", true},
      // After a command word that takes file or folder names a blank before '/' begins
      // an absolute path; elsewhere '/' is the division operator.
      {"Run /home/user/pend.txt", "Run /home/user/pend.txt", true},
      {"load   /m/p", "load /m/p", true},
      {"cd /home/user", "cd /home/user", true},
      {"SetWorkingDirectory /home/user", "SetWorkingDirectory /home/user", true},
      {"Plot /a/x.1 /a/y.1", "Plot /a/x.1 /a/y.1", true},
      {"x = 1; Run /a/b.txt", "x=1;Run /a/b.txt", true},
      {"x = a / b", "x=a/b", true},
      {"Runner /a", "Runner/a", true},
      // A Code statement's file name keeps its blanks, to the end of the statement; what
      // comes before it (the equations, the loops) is normalised as any other text.
      {"ODE() a, b < 0", "ODE() a, b < 0", true},
      {"Code ODE(Zero, x'') my run.c ( a , b )", "Code ODE(Zero,x'') my run.c ( a , b )", true},
      {"ODE (), [x = 0, 1, 0.1] i  j", "ODE (),[x=0,1,0.1] i j", true},
      {"Code Algebraic() t.c; y = a + 1", "Code Algebraic() t.c;y=a+1", true},
      {"ODE = 1 + 2", "ODE=1+2", true},
      {"y = ODE(1) + 2", "y=ODE(1)+2", true},
  };
  for (const NormalizeCase& c : cases) {
    char line[2048];
    std::strcpy(line, c.input);
    EXPECT_EQ(NormalizeCommandLine(line, sizeof line), c.nonEmpty) << c.input;
    EXPECT_STREQ(line, c.output) << c.input;
  }
}

TEST_F(LineNormalizerTest, RejectsAnUnclosedString) {
  char line[2048] = "Echo(\"no end)";
  EXPECT_FALSE(NormalizeCommandLine(line, sizeof line));
  EXPECT_STREQ(line, "");
  EXPECT_NE(console.Text().find("no closing double quote"), std::string::npos);
}

TEST_F(LineNormalizerTest, NewtonianTokenWithoutFrameFails) {
  char line[2048] = "w = #Newtonian#.x>";
  EXPECT_FALSE(NormalizeCommandLine(line, sizeof line));
  EXPECT_NE(console.Text().find("NewtonianFrame  is missing"), std::string::npos);
}

// A character outside printable ASCII is not dropped (that would run another command than
// the one typed: an accented name losing its accents may become the time t): the line is
// refused, the character named with control bytes escaped, and quoted texts and remarks
// keep any character.
TEST_F(LineNormalizerTest, RefusesLinesWithCharactersOutsideAscii) {
  const struct {
    const char* input;
    const char* shown;  // the character as message 600 names it
    const char* line;   // the line as message 600 shows it
  } refused[] = {
      {"x = 1\x01 + 2", "\\x01 (unsigned char 1)", "x = 1\\x01 + 2"},
      {"Point \x1b[31mP", "\\x1B (unsigned char 27)", "Point \\x1B[31mP"},
      {"x\x7f = 2", "\\x7F (unsigned char 127)", "x\\x7F = 2"},
      {"\xC3\xA9t\xC3\xA9 = 2", "\xC3\xA9 (U+00E9)", "\xC3\xA9t\xC3\xA9 = 2"},
      {"Input L = 5 \xC2\xB5m", "\xC2\xB5 (U+00B5)", "Input L = 5 \xC2\xB5m"},
      {"x = \xCE\xBC", "\xCE\xBC (U+03BC)", "x = \xCE\xBC"},
      // Bytes that are no printable UTF-8 character: a Latin-1 byte, a C1 control.
      {"y = 2\xE9", "\\xE9 (unsigned char 233)", "y = 2\\xE9"},
      {"y = \xC2\x9B" "1", "\\xC2 (unsigned char 194)", "y = \\xC2\\x9B1"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.input);
    MessageLog log;
    char line[2048];
    std::strcpy(line, c.input);
    EXPECT_FALSE(NormalizeCommandLine(line, sizeof line));
    EXPECT_STREQ(line, "");
    EXPECT_EQ(log.ArgumentsOf("600"), (std::vector<std::string>{c.shown, c.line}));
    EXPECT_EQ(log.Count("600"), 1u);
  }
  const std::string text = console.Take();
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x01'), std::string::npos);
  size_t notes = 0;
  for (size_t at = text.find("printable ASCII"); at != std::string::npos; at = text.find("printable ASCII", at + 1)) {
    ++notes;
  }
  EXPECT_EQ(notes, 1u);  // 492, the first time only

  const NormalizeCase kept[] = {
      {"Title(\"5 \xC2\xB5m\")", "Title(\"5 \xC2\xB5m\")", true},
      {"x = 3   % 5 \xC2\xB5m", "x=3", true},
      {"% \xC3\xA9t\xC3\xA9", "% \xC3\xA9t\xC3\xA9", true},
  };
  MessageLog log;
  for (const NormalizeCase& c : kept) {
    char line[2048];
    std::strcpy(line, c.input);
    EXPECT_EQ(NormalizeCommandLine(line, sizeof line), c.nonEmpty) << c.input;
    EXPECT_STREQ(line, c.output) << c.input;
  }
  EXPECT_FALSE(log.Has("600"));
}

struct CompressCase {
  const char* input;
  int mode;
  bool brackets;
  const char* output;
  int result;
};

TEST_F(LineNormalizerTest, CompressesBlanks) {
  const CompressCase cases[] = {
      {"  a   b  ", 0, false, "a b", 1},
      {"a\t\tb", 0, false, "a b", 1},
      {"f (x)  + g  (y)", 0, false, "f (x) + g (y)", 1},
      {"f (x)  + g  (y)", 1, false, "f(x) + g(y)", 1},
      {"a b  c", 2, false, "abc", 1},
      {"\"a   b\"   c", 0, false, "\"a   b\" c", 1},
      {"[1, 2;]", 0, true, "[1, 2]", 1},
      {"[1, 2;]", 0, false, "[1, 2;]", 1},
      {"x;]", 0, true, "x;]", 1},
      {"a  \"open  end", 0, false, "a \"open  end", 0},
  };
  for (const CompressCase& c : cases) {
    char text[256];
    std::strcpy(text, c.input);
    EXPECT_EQ(CompressBlanks(text, c.mode, c.brackets), c.result) << c.input;
    EXPECT_STREQ(text, c.output) << c.input << " mode " << c.mode;
  }
}

}  // namespace
