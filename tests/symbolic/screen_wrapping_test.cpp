// Wrapping of displayed results: continuation lines under the text after the response
// prompt, breaks before sign operators, and the pieces that are never split.
#include <cctype>
#include <random>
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

namespace {

// The display's wrapping written the plain way, one character at a time, as a reference for
// the writer, which writes runs of characters at once and plain texts whole.
bool ReferenceIsWordChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '.' || c == '\'' || c == '>';
}

size_t ReferenceWordLength(const char* text, const char* p) {
  if (!ReferenceIsWordChar(*p) || *p == '>' || (p > text && ReferenceIsWordChar(p[-1]))) return 0;
  const char* q = p;
  for (;;) {
    if (ReferenceIsWordChar(*q)) {
      ++q;
    } else if ((*q == '+' || *q == '-') && q > p && (q[-1] == 'E' || q[-1] == 'e') &&
               std::isdigit(static_cast<unsigned char>(*p)) && std::isdigit(static_cast<unsigned char>(q[1]))) {
      ++q;
    } else {
      break;
    }
  }
  return static_cast<size_t>(q - p);
}

struct ReferenceScreen {
  unsigned width;
  unsigned indent;
  bool legacy;
  unsigned column;
  std::string out;

  void Continue() {
    out += '\n';
    out.append(indent, ' ');
    column = indent;
  }
  void Write(const char* text) {
    const char* wordEnd = nullptr;
    for (const char* p = text; *p; ++p) {
      const char c = *p;
      if (c == '\r') {
        column = 0;
        continue;
      }
      if (c == '\n') {
        out += '\n';
        column = 0;
        continue;
      }
      if (c == '\t') {
        Write("  ");
        continue;
      }
      if (wordEnd && p < wordEnd) {
        out += c;
        ++column;
        continue;
      }
      wordEnd = nullptr;
      if (const size_t word = ReferenceWordLength(text, p); word > 1) {
        if (column + word > width && column > indent && indent + word <= width) Continue();
        wordEnd = p + word;
        out += c;
        ++column;
        continue;
      }
      const long room = static_cast<long>(width) - static_cast<long>(column);
      if (room <= 1 && c == ' ') {
        column = width;
        continue;
      }
      bool fits;
      if (room >= 3 || (room == 2 && p != text)) {
        fits = true;
      } else if (room >= 1) {
        fits = p[1] == '\0' || p[1] == '\n' || p[1] == ' ';
      } else {
        fits = false;
      }
      if (!fits) {
        if (!legacy) {
          while (*p == ' ') ++p;
          if (!*p) break;
          if (*p == '\n' || *p == '\r' || *p == '\t') {
            --p;
            continue;
          }
        }
        Continue();
      }
      out += *p;
      ++column;
    }
  }
};

TEST_F(ScreenWrappingTest, WriteTextAgreesWithCharacterByCharacterWrapping) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  std::mt19937 random(1217);
  const std::string alphabet = "abcxyzE0123456789 '+-*/()>._=,\n\r\t";
  const std::vector<std::string> pieces = {"q1'", "1.5E+07", "2E-05", "Nx>", "  ", " + ", "-> ", "(", ")", "0.5"};
  size_t wrapped = 0;
  for (int round = 0; round < 3000; ++round) {
    const unsigned width = 8 + random() % 80;
    const bool legacy = random() % 4 == 0;
    const uint32_t number = std::vector<uint32_t>{0, 7, 42, 12345}[random() % 4];
    std::string text;
    const int length = static_cast<int>(random() % 50);
    while (static_cast<int>(text.size()) < length) {
      if (random() % 3 == 0) {
        text += pieces[random() % pieces.size()];
      } else {
        text += alphabet[random() % alphabet.size()];
      }
    }
    GetSettings().lineWidth = width;
    GetSettings().legacyDefaults = legacy;
    GetLoopState().commandNumber = number;
    const unsigned start = static_cast<unsigned>(random() % (width + 6));

    ReferenceScreen reference{width, screen.ContinuationIndent(), legacy, start, {}};
    reference.Write(text.c_str());
    const std::string before = Transcript();
    screen.Column() = start;
    EXPECT_EQ(screen.WriteText(text.c_str()), reference.column) << '"' << text << "\" width " << width;
    EXPECT_EQ(Transcript().substr(before.size()), reference.out) << '"' << text << "\" width " << width;
    if (reference.out.find('\n') != std::string::npos) ++wrapped;
  }
  // Many texts met the width, not only the plain ones.
  EXPECT_GT(wrapped, 1000u);
}

}  // namespace
