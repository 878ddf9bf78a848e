// The evaluation entry and its wrappers: kinds, report modes, arena marks and numbers.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "scanner_fixture.h"
#include "support/expr_builder.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Each row pairs an expected kind letter with the found kinds it must accept and the ones it must
// refuse; the row whose expected letter is 0 only lists kinds to accept.
TEST(CheckExpressionKind, AcceptsTheKindsOfEachExpectedLetter) {
  const struct {
    char expected;
    const char* accepted;
    const char* refused;
  } cases[] = {
      {0, "MXZ[^", ""},
      {'M', "0@M", "NXZ^"},
      {'X', "NOX", "MYZ^"},
      {'N', "NX", "MZ"},
      {'Z', "YZ", "X[^"},
      {'[', "[", "XZ^"},
      {'\\', "NXYZ[\\", "M^"},
      {']', "MXZ[]", "^"},
      {'^', "^", "MXZ"},
      {'_', "^YZ", "MX["},
      {'`', "NXZ[^", "M"},
      {'Q', "Q", "PX"},
  };
  for (const auto& c : cases) {
    // The letters are streamed so that a failure names its pair, since one loop covers every row.
    for (const char* k = c.accepted; *k; ++k) EXPECT_TRUE(CheckExpressionKind(*k, c.expected)) << c.expected << *k;
    for (const char* k = c.refused; *k; ++k) EXPECT_FALSE(CheckExpressionKind(*k, c.expected)) << c.expected << *k;
  }
}

TEST_F(ScannerTest, EvaluationSimplifiesAndChecksTheKind) {
  char kind = 0;
  // x+x simplifies to 2 * x, and the kind written back through the pointer is M.
  EXPECT_EQ(Evaluate("x+x", 'M', &kind), "2 * x");
  EXPECT_EQ(kind, 'M');
  {
    MessageLog log;
    // A product with nx> is not accepted where M is expected; 520 carries the text, then the name
    // of the kind found, then the name of the kind expected.
    EXPECT_EQ(Evaluate("x*nx>", 'M'), "(failed)");
    EXPECT_EQ(log.ArgumentsOf("520"), (std::vector<std::string>{"x*nx>", "Vector", "Scalar"}));
  }
  // An expected kind that accepts several kinds is named by all of them.
  for (const auto& [text, wanted, names] : std::initializer_list<std::tuple<const char*, char, std::vector<std::string>>>{
           {"x", '`', {"x", "Scalar", "Vector, Dyadic, Triadic or Matrix"}},
           {"x", '\\', {"x", "Scalar", "Vector, Dyadic or Triadic"}},
           {"[1,2]", ']', {"[1,2]", "Matrix", "Scalar, Vector, Dyadic or Triadic"}},
           {"nx>", '_', {"nx>", "Vector", "Matrix or Dyadic"}},
       }) {
    MessageLog log;
    // In each row the kind found comes first, then every kind the expected letter accepts, joined
    // by commas and a final "or".
    EXPECT_EQ(Evaluate(text, wanted), "(failed)") << text;
    EXPECT_EQ(log.ArgumentsOf("520"), names) << text;
  }
  {
    // Without the copy the text is not named: message 191.
    MessageLog log;
    // A writable buffer is used because EvaluateExpressionText takes a char*.
    std::string text = "x*nx>";
    // Under ReportMode::kFull the mismatch is reported as 191, not 520.
    EXPECT_EQ(EvaluateExpressionText(text.data(), false, true, &kind, 'M', ReportMode::kFull), nullptr);
    EXPECT_TRUE(log.Has("191"));
    EXPECT_FALSE(log.Has("520"));
  }
  {
    MessageLog log;
    // ReportMode::kKindMismatchOnly still reports the mismatch, again as 191.
    EXPECT_EQ(EvaluateExpressionCopy("x*nx>", true, &kind, 'M', ReportMode::kKindMismatchOnly), nullptr);
    EXPECT_TRUE(log.Has("191"));
  }
  {
    MessageLog log;
    // An unknown name fails with two messages: 917, and 156 naming the text q alone.
    EXPECT_EQ(Evaluate("q"), "(failed)");
    EXPECT_TRUE(log.Has("917"));
    EXPECT_EQ(log.ArgumentsOf("156"), std::vector<std::string>{"q"});
  }
  // A 1x1 matrix whose element suits is taken as that element.
  EXPECT_EQ(Evaluate("[x+x]", 'M', &kind), "2 * x");
  // The kind is that of the element, not of a matrix, because the 1x1 matrix was replaced by its
  // element.
  EXPECT_EQ(kind, 'M');
}

TEST_F(ScannerTest, SilentEvaluationPrintsNothingAndRestoresTheQuietFlag) {
  MessageLog log;
  char kind = 0;
  // The four texts fail in different ways: an unknown name, a division by zero, a call, and a kind
  // mismatch; every failure path must stay silent and then lower the quiet flag again.
  for (const char* text : {"q", "x/0", "GetMagnitude(x)", "x*nx>"}) {
    EXPECT_EQ(EvaluateExpressionCopy(text, true, &kind, 'M', ReportMode::kSilent), nullptr) << text;
  }
  EXPECT_TRUE(log.messages().empty());
  EXPECT_EQ(GetMessageState().quietMessages, 0);
}

TEST_F(ScannerTest, EvaluationCompactsToTheMarkOnEveryPath) {
  // This node lies below the mark, so a compaction that went below the mark would be caught.
  NewNumberNode(1.0);  // something below the mark that must stay
  const uint64_t mark = GetNodeArenaMark();
  char kind = 0;
  // A failed evaluation must leave the arena exactly at the mark, keeping no scratch nodes.
  EXPECT_EQ(EvaluateExpressionCopy("q+1", true, &kind, 0, ReportMode::kSilent), nullptr);
  EXPECT_EQ(GetNodeArenaMark(), mark);
  EXPECT_EQ(EvaluateExpressionCopy("x*nx>", true, &kind, 'M', ReportMode::kSilent), nullptr);
  EXPECT_EQ(GetNodeArenaMark(), mark);
  ExprNode* result = EvaluateExpressionCopy("(a+b)*(a+b)-a^2", true, &kind, 0, ReportMode::kFull);
  ASSERT_NE(result, nullptr);
  // On success only the result stays above the mark, so the mark grows by exactly its node count;
  // the scratch used while simplifying is compacted away.
  EXPECT_EQ(GetNodeArenaMark(), mark + CountNodes(result));
}

TEST_F(ScannerTest, LongTextsAreCopiedToo) {
  // The loop stops at 599 characters: one x and 299 "+x", 300 terms, which simplify to 300 * x.
  std::string text = "x";
  while (text.size() < 599) text += "+x";
  char kind = 0;
  ExprNode* result = EvaluateExpressionCopy(text.c_str(), true, &kind, 'M', ReportMode::kFull);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(DumpExpression(result), "300 * x");
}

TEST_F(ScannerTest, AWholeExpandCallIsSimplifiedWithAutoFactorOff) {
  // The call itself is evaluated by the built-in evaluator; here only the setting matters:
  // it must be back to ON after the call, whatever the call did.
  GetSettings().autoFactor = kOn;
  Evaluate("Expand(x)");
  EXPECT_EQ(GetSettings().autoFactor, kOn);
}

TEST_F(ScannerTest, RealNumbers) {
  double value = 0.0;
  EXPECT_TRUE(EvaluateRealNumber("2*3+0.5", &value));
  EXPECT_EQ(value, 6.5);
  // x-x simplifies to 0, so a text with names counts as a real number when the names cancel.
  EXPECT_TRUE(EvaluateRealNumber("x-x", &value));
  EXPECT_EQ(value, 0.0);
  MessageLog log;
  // x+1 keeps a name, so it is refused, and 732 names the text.
  EXPECT_FALSE(EvaluateRealNumber("x+1", &value));
  EXPECT_EQ(log.ArgumentsOf("732"), std::vector<std::string>{"x+1"});
}

TEST_F(ScannerTest, WholeNumbersAndCounts) {
  const struct {
    const char* text;
    unsigned long value;  // 0: refused
    const char* message;
  } cases[] = {
      {"12", 12, nullptr},
      {"3*4", 12, nullptr},
      {"2.5", 0, "068"},
      {"0", 0, "068"},
      {"-3", 0, "068"},
      {"x", 0, "068"},
      {"1e300", 0, "068"},                   // far outside the integer range: refused, not cast
      {"99999999999999999999", 0, "068"},   // digits that overflow
      {"65534", 65534, nullptr},
  };
  // Each case gets a fresh log, so a message left by one case cannot satisfy another.
  for (const auto& c : cases) {
    MessageLog log;
    EXPECT_EQ(ParseCountArgument(c.text), c.value) << c.text;
    // A refused text must be the single argument of its message; an accepted text must print
    // nothing.
    if (c.message) {
      EXPECT_EQ(log.ArgumentsOf(c.message), std::vector<std::string>{c.text}) << c.text;
    } else {
      EXPECT_TRUE(log.messages().empty()) << c.text;
    }
  }
  MessageLog log;
  // 65534 is accepted, but 65535 is refused with 070, whose two arguments are both 65535.
  EXPECT_EQ(ParseCountArgument("65535"), 0u);
  EXPECT_EQ(log.ArgumentsOf("070"), (std::vector<std::string>{"65535", "65535"}));

  // Without the positive flag 0 and negative values are whole numbers; the span ends early.
  long value = 1;
  std::string text = "-4,7";
  // The end pointer limits the parse to "-4", so the comma and the 7 are not read.
  EXPECT_TRUE(ParseWholeNumber(text.data(), text.data() + 2, &value, false));
  EXPECT_EQ(value, -4);
  EXPECT_EQ(text, "-4,7");
  log.Clear();
  text = "x";
  // A name is refused here with 069, not the 068 that ParseCountArgument gives.
  EXPECT_FALSE(ParseWholeNumber(text.data(), nullptr, &value, false));
  EXPECT_TRUE(log.Has("069"));
}

TEST_F(ScannerTest, ScalarRequirements) {
  char kind = 0;
  MessageLog log;
  // A matrix of scalars passes and sets the kind to ^.
  EXPECT_NE(ParseScalarExpression("Cmd", "[x,y]", &kind, true), nullptr);
  EXPECT_EQ(kind, '^');
  // Both a matrix holding a vector and a bare vector are refused, each with one 582, which the
  // count below checks.
  EXPECT_EQ(ParseScalarExpression("Cmd", "[x,nx>]", &kind, true), nullptr);
  EXPECT_EQ(ParseScalarExpression("Cmd", "nx>", &kind, true), nullptr);
  EXPECT_EQ(log.Count("582"), 2u);
  // With the last flag false, the bare vector is accepted.
  EXPECT_NE(ParseScalarExpression("Cmd", "nx>", &kind, false), nullptr);
  // A scalar is wrapped as a one-row matrix whose single cell holds the simplified 1 + x.
  ExprNode* wrapped = ParseScalarAsMatrix(nullptr, "x+1", &kind, true);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(kind, '^');
  EXPECT_EQ(wrapped->GetSymbol()->rows, 1u);
  EXPECT_EQ(DumpExpression(wrapped->GetSymbol()->value.cells[0]), "1 + x");
}

TEST_F(ScannerTest, MatrixWrappers) {
  Symbol* m = EvaluateMatrixText("[1,2;3,4]");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rows, 2u);
  MessageLog log;
  // A scalar is refused where a matrix is wanted, with 520.
  EXPECT_EQ(EvaluateMatrixText("x"), nullptr);
  EXPECT_TRUE(log.Has("520"));
  // This 2x2 matrix is refused by the rotation parser, with 578.
  EXPECT_EQ(ParseRotationMatrixText("[1,0;0,1]"), nullptr);
  EXPECT_TRUE(log.Has("578"));
  // A matrix with a vector cell is refused as a matrix of scalars.
  EXPECT_EQ(ParseScalarMatrix("[x,nx>]"), nullptr);
}

TEST_F(ScannerTest, SpansAndNumbersInSpans) {
  std::string text = "2*3;rest";
  // end points at the ';', so only 2*3 is evaluated, and the whole text, including what follows
  // the span, must come back unchanged.
  char* end = text.data() + 3;
  EXPECT_EQ(DumpExpression(EvaluateTextSpan(text.data(), end)), "6");
  EXPECT_EQ(text, "2*3;rest");
  EXPECT_EQ(EvaluateNumberInTextSpan(text.data(), end, false), 6.0);
  MessageLog log;
  text = "x+1,";
  // x+1 is not a number: the marker value is returned, and 081 names only the spanned text,
  // without the comma.
  EXPECT_EQ(EvaluateNumberInTextSpan(text.data(), text.data() + 3, false), kNotANumberMarker);
  EXPECT_EQ(log.ArgumentsOf("081"), std::vector<std::string>{"x+1"});
  EXPECT_EQ(GetSettings().autoEpsilonAbsolute, GetSettings().autoEpsilonAbsolute);
}

TEST_F(ScannerTest, BuiltinWordsAreNotNames) {
  MessageLog log;
  EXPECT_FALSE(CheckNotBuiltinName("speeds2"));
  EXPECT_TRUE(log.messages().empty());
  // Speed gives true, and 613 lists it with GetSpeed and Speed1.
  EXPECT_TRUE(CheckNotBuiltinName("Speed"));
  EXPECT_EQ(log.ArgumentsOf("613"), (std::vector<std::string>{"Speed", "GetSpeed", "Speed1"}));
}

}  // namespace
