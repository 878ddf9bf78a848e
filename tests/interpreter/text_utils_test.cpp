/*
 * Checks the text helpers case by case: bounded copying, number reading with its marker values,
 * near-integer tests, counting numbers on a data line, bracket matching around quotes, quoting,
 * case-insensitive comparison against a reference fold, word substitution and the range of random
 * integers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "interpreter/text/text_utils.h"
#include "symbolic/expr_node.h"

namespace {

TEST(TextUtils, CopyStringBounded) {
  char out[8];
  // A source cut to three characters gives 4, one that fits gives its length, 2, and a null source
  // gives 0 with an empty result.
  EXPECT_EQ(CopyStringBounded(out, "abcdef", 3), 4u);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(CopyStringBounded(out, "ab", 3), 2u);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(CopyStringBounded(out, nullptr, 3), 0u);
  EXPECT_STREQ(out, "");
}

TEST(TextUtils, NumberParsing) {
  // Overflow gives the marker rather than an infinity.
  EXPECT_EQ(TextToDouble("1e400"), kNotANumberMarker);
  EXPECT_EQ(TextToDouble("-1e400"), kNotANumberMarker);  // not consumed: end is null
  EXPECT_EQ(TextToDouble("abc"), kNotANumberMarker);
  EXPECT_EQ(TextToDouble("2.5"), 2.5);
  EXPECT_EQ(TextToDouble("2.5x"), kNotANumberMarker);
  // Only decimal numbers: no infinities, NaNs or hexadecimal.
  EXPECT_EQ(TextToDouble("inf"), kNotANumberMarker);
  EXPECT_EQ(TextToDouble("nan"), kNotANumberMarker);
  EXPECT_EQ(TextToDouble("0x10"), kNotANumberMarker);
  // The marker is no number a text can give: the largest numbers stay numbers.
  for (const char* text : {"9.9999999999e305", "-9.9999999999e305", "1.7976931348623157e308", "1e306"}) {
    const double number = TextToDouble(text);
    EXPECT_NE(number, kNotANumberMarker) << text;
    EXPECT_EQ(number, std::strtod(text, nullptr)) << text;
  }
  const char* end = "set";
  // A text with no number gives a different marker, and end is cleared.
  EXPECT_EQ(StringToDouble("abc", &end), kNoInputValueMarker);
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(StringToDouble("1e400", &end), kNotANumberMarker);
  EXPECT_EQ(StringToDouble("-1e400", &end), -kNotANumberMarker);
  // A number followed by text is accepted, and end then points at what follows.
  EXPECT_EQ(StringToDouble("3 kg", &end), 3.0);
  EXPECT_STREQ(end, " kg");
  EXPECT_EQ(TextToWholeNumber("42"), 42u);
  // Trailing letters or a sign give 0.
  EXPECT_EQ(TextToWholeNumber("42a"), 0u);
  EXPECT_EQ(TextToWholeNumber("-4"), 0u);
  EXPECT_EQ(ParseDecimalLong("2147483647", &end), 2147483647L);
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(ParseDecimalLong("-17", &end), -17L);
  EXPECT_NE(end, nullptr);
}

TEST(TextUtils, IsNearInteger) {
  struct Case {
    double x;
    bool near;
    long n;
  } cases[] = {{2.9999999, true, 3}, {-2.0000001, true, -2}, {2.5, false, 0},
               {-2.9999999, true, -3}, {3e9, false, 0}};
  for (const Case& c : cases) {
    // Starting from 99 shows that a refusal writes 0 into n.
    long n = 99;
    EXPECT_EQ(IsNearInteger(c.x, &n, 1e-6), c.near) << c.x;
    EXPECT_EQ(n, c.n) << c.x;
  }
}

TEST(TextUtils, CountNumbersInDataLine) {
  // Text after % is ignored; a comma or a word makes the line -1, and a blank or comment-only line
  // gives 0.
  EXPECT_EQ(CountNumbersInDataLine("1 2.5 -3 % comment"), 3);
  EXPECT_EQ(CountNumbersInDataLine("1, 2"), -1);
  EXPECT_EQ(CountNumbersInDataLine("   "), 0);
  EXPECT_EQ(CountNumbersInDataLine("% only a comment"), 0);
  EXPECT_EQ(CountNumbersInDataLine("t x"), -1);
}

TEST(TextUtils, BracketsAndQuotes) {
  // Only parentheses are counted from a '(' even when a '[' is open in between.
  const char* text = "(a[1)]";
  // Index 4 is the ')', though the '[' before it is still open.
  EXPECT_EQ(FindClosingBracket(text, '('), text + 4);
  EXPECT_EQ(FindClosingBracket("(a(b)", '('), nullptr);
  // A bracket inside a quoted text belongs to the text; a quote no other closes does not hide
  // the brackets after it.
  const struct {
    const char* text;
    long close;  // -1: none
  } quoted[] = {
      {"(\"a)b\", \"a)b\")", 13}, {"(\"a(b\")", 6}, {"(\")\")", 4}, {"(a\")", 3}, {"(\"(\"", -1}, {"(\"\")", 3},
  };
  // Positions count from the opening '(': in the first case the ')' at 3 and at 10 lie inside
  // quotes, so the match is the last character, at 13.
  for (const auto& c : quoted) {
    const char* close = FindClosingBracket(c.text, '(');
    EXPECT_EQ(close ? close - c.text : -1, c.close) << c.text;
  }
  char buffer[32];
  // Quotes are added only to a text that has a space and is not already quoted.
  EXPECT_STREQ(QuoteIfContainsSpace(buffer, "my file.txt", sizeof buffer), "\"my file.txt\"");
  EXPECT_STREQ(QuoteIfContainsSpace(buffer, "\"my file.txt\"", sizeof buffer), "\"my file.txt\"");
  EXPECT_STREQ(QuoteIfContainsSpace(buffer, "plain", sizeof buffer), "plain");
  EXPECT_STREQ(StripQuotes(buffer, "\"a b\"", sizeof buffer), "a b");
}

TEST(TextUtils, CaseInsensitiveComparison) {
  EXPECT_EQ(CompareNoCase("abc", "ABC"), 0);
  EXPECT_EQ(CompareNoCase("abc", "abd"), -1);
  EXPECT_EQ(CompareNoCase("b", "A"), 1);
  // A null text gives 32767.
  EXPECT_EQ(CompareNoCase(nullptr, "A"), 32767);
  // Only the first three characters are compared, and a count of 0 compares equal.
  EXPECT_EQ(CompareNoCaseN("SetDigits", "setx", 3), 0);
  EXPECT_EQ(CompareNoCaseN("a", "b", 0), 0);
  EXPECT_NE(FindSubstring("Hello World", "WORLD", false), nullptr);
  EXPECT_EQ(FindSubstring("Hello World", "WORLD", true), nullptr);
}

// Against every byte folded: random texts of letters in both cases, digits, signs and bytes
// above 127, many sharing their first characters.
TEST(TextUtils, CaseInsensitiveComparisonAgreesWithFoldingEveryByte) {
  // Folds only a to z, so the bytes above 127 in the alphabet stay distinct.
  auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  auto reference = [&](const std::string& a, const std::string& b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      // A text that has ended reads as 0, so a prefix sorts before its longer texts.
      const int x = i < a.size() ? fold(static_cast<unsigned char>(a[i])) : 0;
      const int y = i < b.size() ? fold(static_cast<unsigned char>(b[i])) : 0;
      // The result must be exactly -1, 0 or 1, not a difference of bytes.
      if (x != y) return x < y ? -1 : 1;
      if (x == 0) return 0;
    }
    return 0;
  };
  const char alphabet[] = "aAbBzZ_09[`{@\xe9\xc9";
  std::mt19937 rng(31337);
  auto randomText = [&] {
    std::string t = rng() % 2 ? "Ab" : "";
    const size_t length = rng() % 5;
    for (size_t i = 0; i < length; ++i) t += alphabet[rng() % (sizeof alphabet - 1)];
    return t;
  };
  for (int n = 0; n < 20000; ++n) {
    const std::string a = randomText(), b = randomText();
    EXPECT_EQ(CompareNoCase(a.c_str(), b.c_str()), reference(a, b, SIZE_MAX)) << a << " / " << b;
    // Counts up to 7 reach past the longest text, which has six characters.
    const size_t count = rng() % 8;
    EXPECT_EQ(CompareNoCaseN(a.c_str(), b.c_str(), count), reference(a, b, count)) << a << " / " << b << " " << count;
  }
}

TEST(TextUtils, SubstituteWords) {
  const char* words[] = {"pi", "e"};
  const char* replacements[] = {"3.14", "2.71"};
  char out[64];
  // The word and its empty parentheses give way to the replacement, and true reports a
  // substitution.
  EXPECT_TRUE(SubstituteWords(out, sizeof out, "pi()*x", words, true, replacements, 2, true));
  EXPECT_STREQ(out, "3.14*x");
  // With one word and none found, the text is copied unchanged and false is returned.
  EXPECT_FALSE(SubstituteWords(out, sizeof out, "abc", words, true, replacements, 1, false));
  EXPECT_STREQ(out, "abc");
}

TEST(TextUtils, RandomIntegersAreFifteenBits) {
  for (int i = 0; i < 100; ++i) {
    const int r = GetRandomInteger();
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 0x7fff);
  }
}

}  // namespace
