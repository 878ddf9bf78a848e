// Wrapping of displayed results: continuation lines under the text after the response
// prompt, breaks before sign operators, and the pieces that are never split.
#include <sstream>
#include <vector>

#include "writer_test_support.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ScreenWrappingTest : public WriterTest {
 protected:
  // Writes "y = <expression>" as a response and returns the transcript's lines.
  std::vector<std::string> Display(ExprNode* expression, std::string* console = nullptr) {
    testing::internal::CaptureStdout();
    GetScreenSyntaxWriter().WriteAssignment("y", expression, nullptr);
    const std::string shown = testing::internal::GetCapturedStdout();
    if (console) *console = shown;
    return Lines(Transcript());
  }
  // "c1 * alpha1 + -1 * c2 * alpha2 + ..." with alternating signs.
  std::string LongSum(int terms) {
    std::string tokens;
    for (int i = 1; i <= terms; ++i) {
      const std::string c = "c" + std::to_string(i), v = "alpha" + std::to_string(i);
      Make(kKindConstant, c.c_str());
      Make(kKindVariable, v.c_str());
      if (i > 1) tokens += " + ";
      if (i % 3 == 0) tokens += "-1 * ";
      tokens += c + " * " + v;
    }
    return tokens;
  }
};

TEST_F(ScreenWrappingTest, LongSumBreaksBeforeSignOperators) {
  std::string console;
  const std::vector<std::string> lines = Display(Build(LongSum(30)), &console);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("-> (1) y = c1*alpha1 + c2*alpha2 - c3*alpha3", 0), 0u) << lines[0];
  std::string joined = lines[0];
  for (size_t i = 0; i < lines.size(); ++i) {
    // A short name that ends its term may cross the width by up to 13 percent.
    EXPECT_LE(lines[i].size(), 79u + 10u) << lines[i];
    if (i == 0) continue;
    // Continuation lines start under the text after "-> (1) " with the operator.
    EXPECT_TRUE(lines[i].rfind("       + ", 0) == 0 || lines[i].rfind("       - ", 0) == 0) << lines[i];
    if (i + 1 < lines.size()) {
      EXPECT_GE(lines[i].size(), 79u - 30u) << lines[i];
    }
    joined += " " + lines[i].substr(7);
  }
  // Nothing is lost or split: the lines read back as the console's single line, whose copy
  // is the plain character stream.
  EXPECT_EQ(joined + "\n", console.substr(1));  // the console copy begins with the prompt's "\r"
  EXPECT_EQ(console.find('\n'), console.size() - 1);
}

TEST_F(ScreenWrappingTest, ContinuationIndentFollowsThePromptWidth) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  // Before the first prompt the line number has no digits yet; the indent is still that of
  // a one-digit prompt.
  screen.WriteContinuation();
  GetLoopState().commandNumber = 123;
  screen.WriteContinuation();
  EXPECT_EQ(Transcript(), "\n       \n         ");
  EXPECT_EQ(screen.CurrentColumn(), 9u);
}

TEST_F(ScreenWrappingTest, WriteTextWrapsAtTheWidth) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  GetSettings().lineWidth = 20;
  screen.WriteText("abcdefghij klmnopqrst uvwxyz");
  // A word is never split: one that does not fit starts the continuation line.
  EXPECT_EQ(Transcript(), "abcdefghij \n       klmnopqrst \n       uvwxyz");
  EXPECT_EQ(screen.WriteText(nullptr), 13u);
  screen.WriteText("\r\tx\n");
  EXPECT_EQ(Transcript(), "abcdefghij \n       klmnopqrst \n       uvwxyz  x\n");
  // A blank at the edge is dropped and the next word starts the continuation line.
  const std::string before = Transcript();
  screen.WriteText("abcdefghij klmnopqrs tuvwxyz");
  EXPECT_EQ(Transcript(), before + "abcdefghij klmnopqrs\n       tuvwxyz");
  // Names, numbers with their exponent and unit vectors stay whole.
  screen.WriteText("\n");
  const std::string start = Transcript();
  screen.WriteText("aaaaaaaaaaaaa*Nx> + 1.5E+07*q' + b");
  EXPECT_EQ(Transcript(), start + "aaaaaaaaaaaaa*Nx> +\n       1.5E+07*q' +\n       b");
}

TEST_F(ScreenWrappingTest, NumbersAreNeverSplit) {
  const std::string name(64, 'q');
  Make(kKindVariable, name.c_str());
  const std::string last(12, 'w');
  Make(kKindVariable, last.c_str());
  ExprNode* expression = Build(name + " * 1.234567 * " + last);
  // "-> (1) y = " and the name and "*" bring the number to column 76.
  std::vector<std::string> lines = Display(expression);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "-> (1) y = " + name + "*1.234567");
  EXPECT_EQ(lines[1], "       *" + last);

  // The legacy dialect has no keep-together rules, but a number is not cut either: it goes
  // to the next line whole.
  GetSettings().legacyDefaults = true;
  GetLoopState().commandNumber = 0;
  MemoryStream legacy;
  GetTranscriptState().responseTranscript = legacy.file();
  GetScreenSyntaxWriter().Column() = 0;
  testing::internal::CaptureStdout();
  GetScreenSyntaxWriter().WriteAssignment("y", expression, nullptr);
  testing::internal::GetCapturedStdout();
  lines = Lines(legacy.Text());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "-> (1) y = " + name + "*");
  EXPECT_EQ(lines[1], "       1.234567*" + last);
}

TEST_F(ScreenWrappingTest, ShortClosingTailStaysWithItsParenthesis) {
  const std::string name(64, 'q');
  Make(kKindVariable, name.c_str());
  Make(kKindVariable, "b");
  Make(kKindUnitVector, "Ux")->name = "A";
  // The ")" falls on column 78, one before the width.
  std::vector<std::string> lines = Display(Build("( " + name + " + b ) * Ux"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "-> (1) y = (" + name + "+b)*Ax>");
}

TEST_F(ScreenWrappingTest, PowersKeepTheirExponentOrMoveWhole) {
  for (const char* n : {"a", "b", "c", "d", "e", "x"}) Make(kKindVariable, n);
  const std::string name64(64, 'q'), name62(62, 'p');
  Make(kKindVariable, name64.c_str());
  Make(kKindVariable, name62.c_str());
  // x on column 76: the operator and the exponent stay on its line.
  std::vector<std::string> lines = Display(Build(name64 + " * x ^ 12"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "-> (1) y = " + name64 + "*x^12");

  // Near the end of the line with many tokens to come, a compound power starts the next line.
  GetLoopState().commandNumber = 0;
  MemoryStream second;
  GetTranscriptState().responseTranscript = second.file();
  GetScreenSyntaxWriter().Column() = 0;
  testing::internal::CaptureStdout();
  GetScreenSyntaxWriter().WriteAssignment(
      "y", Build(name62 + " * ( a + b ) ^ 2 * c * d * e"), nullptr);
  testing::internal::GetCapturedStdout();
  lines = Lines(second.Text());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "-> (1) y = " + name62 + "*");
  EXPECT_EQ(lines[1], "       (a+b)^2*c*d*e");
}

TEST_F(ScreenWrappingTest, ShortLastTermOfAVectorIsKeptWhole) {
  const std::string name(56, 'q');
  Make(kKindVariable, name.c_str());
  for (const char* n : {"b", "c", "d", "e"}) Make(kKindVariable, n);
  Make(kKindUnitVector, "Ux")->name = "A";
  Make(kKindUnitVector, "Uy")->name = "A";
  symbols_.Find("Uy")->rows = 1;
  ExprNode* vector = Build(name + " * Ux + b * c * d * e * Uy");
  std::vector<std::string> lines = Display(vector);
  ASSERT_EQ(lines.size(), 1u) << Transcript();
  EXPECT_EQ(lines[0], "-> (1) y = " + name + "*Ax> + b*c*d*e*Ay>");
}

}  // namespace
