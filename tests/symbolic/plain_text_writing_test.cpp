// The display writes the tokens of an expression that need no wrapping straight to its
// stream and spells the names of scalars without building strings. What reaches the console
// and the transcript must be what the general path writes, token by token through
// WriteString and with every name spelled by GetVariableName: compared here over random
// expressions at several widths and with the settings that change spelling and wrapping.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "writer_test_support.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/writer/unnamed_reference.h"

namespace {

// The display writer with neither short cut: every text through WriteString, every name
// through GetVariableName.
class GeneralPathScreenWriter final : public ScreenSyntaxWriter {
 public:
  std::FILE* PlainTextStream() const override { return nullptr; }
  std::string_view SpellName(const Symbol& symbol) override { return SyntaxWriter::SpellName(symbol); }
};

struct Written {
  std::string console;
  std::string transcript;
  unsigned column = 0;
  uint64_t unnamed = 0;
  bool operator==(const Written&) const = default;
};

class PlainTextWritingTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    for (int i = 1; i <= 6; ++i) {
      Make(kKindConstant, ("c" + std::to_string(i)).c_str());
      Make(kKindVariable, ("q" + std::to_string(i)).c_str());
      Make(kKindVariableDt, ("q" + std::to_string(i) + "'").c_str());
    }
    Make(kKindSpecified, "aVeryLongSpecifiedQuantityName");
    // Intermediate variables, spelled by the stem and their number.
    for (uint32_t number : {1u, 9u, 10u, 407u, 123456u}) {
      Symbol* z = NewSymbol(kKindAssignedOther, kZeeVariableName);
      z->rows = number;
      zees_.push_back("zee" + std::to_string(number));
      symbols_.Add(zees_.back().c_str(), z);
    }
    // Basis vectors of frame N, by axis.
    for (uint32_t axis = 0; axis < 3; ++axis) {
      const std::string name = std::string("N") + "xyz"[axis] + ">";
      Symbol* vector = NewSymbol(kKindUnitVector, "N");
      vector->rows = axis;
      symbols_.Add(name.c_str(), vector);
    }
    GetWriterSessionState().currentWriter = nullptr;
  }

  // Writes "y = <expression>" as a response with the writer, from a fresh prompt and
  // transcript.
  Written Respond(ScreenSyntaxWriter& writer, ExprNode* expression, uint32_t command) {
    MemoryStream transcript;
    GetTranscriptState().responseTranscript = transcript.file();
    LoopState& loop = GetLoopState();
    loop.commandNumber = command;
    loop.lastRecordedNumber = command;
    loop.lastPromptKind = PromptKind::kResponse;
    const uint64_t unnamedBefore = CountUnnamedReferencesWritten();
    testing::internal::CaptureStdout();
    writer.WriteAssignment("y", expression, nullptr);
    Written written;
    written.console = testing::internal::GetCapturedStdout();
    written.transcript = transcript.Text();
    written.column = writer.CurrentColumn();
    written.unnamed = CountUnnamedReferencesWritten() - unnamedBefore;
    GetTranscriptState().responseTranscript = transcript_.file();
    return written;
  }

  // Writes the expression alone from column 7, as a response's text after its prompt.
  Written WriteAlone(ScreenSyntaxWriter& writer, ExprNode* expression) {
    MemoryStream transcript;
    GetTranscriptState().responseTranscript = transcript.file();
    writer.Column() = 7;
    const uint64_t unnamedBefore = CountUnnamedReferencesWritten();
    testing::internal::CaptureStdout();
    writer.WriteExpression(expression, nullptr);
    Written written;
    written.console = testing::internal::GetCapturedStdout();
    written.transcript = transcript.Text();
    written.column = writer.CurrentColumn();
    written.unnamed = CountUnnamedReferencesWritten() - unnamedBefore;
    GetTranscriptState().responseTranscript = transcript_.file();
    return written;
  }

  // A random expression of sums, products, groups, functions and powers.
  std::string RandomExpression(std::mt19937& random, int depth) {
    std::string tokens;
    const int terms = 1 + static_cast<int>(random() % (depth == 0 ? 9 : 3));
    for (int t = 0; t < terms; ++t) {
      if (t > 0) tokens += " + ";
      switch (random() % 6) {
        case 0: tokens += "-1 * "; break;
        case 1: tokens += Pick(random, {"0.5", "-2.5", "3", "1.000000001", "-0.333333333333", "1E-20", "123456.789"}) + " * "; break;
        default: break;
      }
      const int factors = 1 + static_cast<int>(random() % 3);
      for (int f = 0; f < factors; ++f) {
        if (f > 0) tokens += random() % 5 == 0 ? " / " : " * ";
        tokens += RandomFactor(random, depth);
      }
      if (random() % 7 == 0) tokens += " * " + Pick(random, {"Nx>", "Ny>", "Nz>"});
    }
    return tokens;
  }

  std::string RandomFactor(std::mt19937& random, int depth) {
    std::string factor;
    const unsigned kind = random() % (depth < 2 ? 10 : 7);
    if (kind < 5) {
      factor = random() % 2 ? zees_[random() % zees_.size()] : Pick(random, {"c1", "c2", "q3", "q4'", "q6", "aVeryLongSpecifiedQuantityName"});
    } else if (kind < 7) {
      factor = Pick(random, {"2", "0.25", "17.5", "-4"});
    } else if (kind < 9) {
      factor = Pick(random, {"sin", "cos", "abs", "exp"}) + " ( " + RandomExpression(random, depth + 1) + " )";
    } else {
      factor = "( " + RandomExpression(random, depth + 1) + " )";
    }
    if (random() % 6 == 0) factor += " ^ " + Pick(random, {"2", "-1", "0.5", "-0.5", "3", "q1"});
    return factor;
  }

  static std::string Pick(std::mt19937& random, std::initializer_list<const char*> choices) {
    return *(choices.begin() + random() % choices.size());
  }

  std::vector<std::string> zees_;
};

TEST_F(PlainTextWritingTest, TheDisplayWritesWhatTheGeneralPathWrites) {
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  GeneralPathScreenWriter general;
  GetWriterSessionState().currentWriter = nullptr;
  std::mt19937 random(20261218);
  size_t wrapped = 0;
  for (int round = 0; round < 600; ++round) {
    Settings& settings = GetSettings();
    settings.lineWidth = std::vector<unsigned>{0, 24, 40, 79, 132, 1000}[random() % 6];
    settings.legacyDefaults = random() % 8 == 0;
    const unsigned digits = std::vector<unsigned>{3, 7, 12, 17}[random() % 4];
    screen.SetDisplayDigits(digits);
    general.numberDigits = screen.numberDigits;
    std::strcpy(settings.basisSubscripts, random() % 2 ? "xyz" : "123");
    const uint32_t command = std::vector<uint32_t>{0, 8, 99, 12345}[random() % 4];
    const std::string tokens = RandomExpression(random, 0);

    const Written fast = Respond(screen, Build(tokens), command);
    const Written slow = Respond(general, Build(tokens), command);
    EXPECT_EQ(fast, slow) << tokens << "\nwidth " << settings.lineWidth << "\nfast:\n"
                          << fast.transcript << "\ngeneral:\n" << slow.transcript;
    if (fast.transcript.find("\n ") != std::string::npos) ++wrapped;

    // The same expression as one line of text, caught in memory.
    EXPECT_EQ(screen.WriteExpressionToText(Build(tokens), digits % 5),
              general.WriteExpressionToText(Build(tokens), digits % 5)) << tokens;
  }
  // Many results met the width, not only those that fit on their line.
  EXPECT_GT(wrapped, 150u);
}

TEST_F(PlainTextWritingTest, AMessageDuringTheExpressionFollowsWhatWasWrittenBeforeIt) {
  // Every stem of intermediate-variable names taken: the search says so (message 208) while
  // the expression is being written, after the text written before the name.
  Make(kKindVariable, "z");
  Make(kKindConstant, "Z");
  for (const char letter : std::string_view("zijklmnopqrstuvwxyabcdefg")) {
    Make(kKindVariable, (std::string("z") + letter).c_str());
  }
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  GeneralPathScreenWriter general;
  GetWriterSessionState().currentWriter = nullptr;
  const std::string tokens = "c1 * c2 + q3 * " + zees_[2] + " + 0.5 * " + zees_[3];
  GetWriterSessionState().loopStemsExhaustedReported = false;
  const Written fast = Respond(screen, Build(tokens), 5);
  GetWriterSessionState().loopStemsExhaustedReported = false;
  const Written slow = Respond(general, Build(tokens), 5);
  EXPECT_EQ(fast, slow) << fast.console << "\n" << slow.console;
  // The message stands between the text before the name and the name, spelled with the
  // stem the search falls back to.
  const size_t before = fast.console.find("c1*c2 + q3");
  const size_t name = fast.console.find("*z10 + 0.5*z407");
  ASSERT_NE(before, std::string::npos) << fast.console;
  ASSERT_NE(name, std::string::npos) << fast.console;
  EXPECT_GT(name, before + std::strlen("c1*c2 + q3")) << fast.console;
}

TEST_F(PlainTextWritingTest, UnnamedReferencesAreCountedOncePerSpelling) {
  // A reference without a name is counted each time it is spelled, on either path.
  Symbol* unnamed = Make(kKindConstant, "nameless");
  ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
  GeneralPathScreenWriter general;
  GetWriterSessionState().currentWriter = nullptr;
  for (unsigned width = 8; width < 40; ++width) {
  GetSettings().lineWidth = width;
  for (const char* tokens : {"c1 * nameless", "nameless + c2 * nameless", "sin ( nameless ) * c1 + nameless",
                             "c1 * c2 * c3 * c4 * q1 * q2 + nameless + c5 + nameless * c6"}) {
    ExprNode* fastExpression = Build(tokens);
    ExprNode* slowExpression = Build(tokens);
    unnamed->name = nullptr;
    // WriteAssignment refuses such an expression; the walk itself is what is compared.
    const Written fast = WriteAlone(screen, fastExpression);
    const Written slow = WriteAlone(general, slowExpression);
    unnamed->name = "nameless";
    EXPECT_EQ(fast, slow) << tokens << " width " << width << "\n" << fast.transcript << "\n" << slow.transcript;
    EXPECT_GT(fast.unnamed, 0u) << tokens;
  }
  }
}

}  // namespace
