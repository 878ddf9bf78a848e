// Numbers at the ends of the double range: a product or quotient of numbers is folded when
// the number it comes to can be represented, whatever its partial products do, and is kept as
// written (never 0, never a number that lost its digits) when it cannot; what is kept still
// has the value. Checked against products in long double held by the test.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "scanner_fixture.h"
#include "support/expr_builder.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"

namespace {

class NumberRangeTest : public ScannerTest {
 protected:
  static ExprNode* Simplified(const std::string& text) {
    return EvaluateExpressionCopy(text.c_str(), true, nullptr, 0, ReportMode::kFull);
  }
};

// The test's own reading of a list of numbers, products, sums, powers and groups, in long
// double; NaN for anything else.
struct WideReader {
  const ExprNode* p;
  long double Sum() {
    long double v = Term();
    while (p && p->kind == kNodePlus) {
      p = p->next;
      v += Term();
    }
    return v;
  }
  long double Term() {
    long double v = Factor();
    while (p && p->kind == kNodeTimes) {
      p = p->next;
      v *= Factor();
    }
    return v;
  }
  long double Factor() {
    const long double base = Base();
    if (!p || p->kind != kNodePower) return base;
    p = p->next;
    return std::pow(base, Base());
  }
  long double Base() {
    if (!p) return NAN;
    if (p->kind == kNodeNumber) {
      const long double v = p->Number();
      p = p->next;
      return v;
    }
    if (p->kind != kNodeOpen) return NAN;
    p = p->next;
    const long double v = Sum();
    if (!p || p->kind != kNodeClose) return NAN;
    p = p->next;
    return v;
  }
};

long double WideValue(const ExprNode* list) {
  WideReader r{list};
  const long double v = r.Sum();
  return r.p ? NAN : v;
}

bool Representable(long double v) {
  const double d = static_cast<double>(v);
  return v == 0 || (std::fabs(d) >= DBL_MIN && std::fabs(d) <= DBL_MAX);
}

TEST_F(NumberRangeTest, PowersAndProductsFoldWhenTheirValueFits) {
  const struct {
    const char* text;
    double value;  // 0: no number holds it
  } cases[] = {
      {"10^400*10^(-399)", 10},
      {"2^(-1100)*2^1100", 1},
      {"1e-200*1e-200*1e300", 1e-100},
      {"1e300*1e300*1e-300", 1e300},
      {"1e-300/1e10*1e20", 1e-290},
      {"1e-200^2*1e300", 1e-100},
      {"(3e200^2+4e200^2)^0.5", 5e200},
      {"sqrt(3e-200^2+4e-200^2)", 5e-200},
      {"1+1e-200^2", 1},
      {"1e-300*(3e140*4e210-2e140*3e210)", 6e50},
      {"log(1e200^2)", 921.03403719761836},
      {"exp(-800)*exp(800)", 1},
      {"1e-200*1e-200", 0},
      {"1e300/1e-100", 0},
      {"10^(-400)", 0},
      {"exp(-800)", 0},
      {"1e-160^2", 0},
  };
  for (const auto& c : cases) {
    ExprNode* r = Simplified(c.text);
    ASSERT_NE(r, nullptr) << c.text;
    if (c.value != 0) {
      ASSERT_TRUE(IsNumberExpression(r)) << c.text << " gives " << DumpExpression(r);
      EXPECT_NEAR(r->Number(), c.value, 4e-16 * c.value) << c.text;
    } else {
      EXPECT_FALSE(IsNumberExpression(r)) << c.text << " gives " << DumpExpression(r);
    }
  }
}

// Products and quotients of three to six numbers from 1e-300 to 1e300, some factors
// symbolic: the numbers fold into one coefficient exactly when the coefficient is a normal
// double, and then to within the rounding of a few products; otherwise the numbers stay, and
// their value is the product still.
TEST_F(NumberRangeTest, RandomProductsAndQuotientsAcrossTheRange) {
  std::mt19937 random(20261216u);
  std::uniform_int_distribution<int> exponent(-300, 300);
  std::uniform_real_distribution<double> mantissa(1.0, 9.99);
  for (int round = 0; round < 400; ++round) {
    const int count = 3 + static_cast<int>(random() % 4);
    const bool withSymbol = random() % 3 == 0;
    const bool negative = random() % 2 == 0;
    std::string text = negative ? "-" : "";
    long double want = negative ? -1 : 1;
    for (int i = 0; i < count; ++i) {
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", mantissa(random) * std::pow(10.0, exponent(random)));
      const double v = std::strtod(number, nullptr);
      const bool divide = i > 0 && random() % 2 == 0;
      if (i > 0) text += divide ? "/" : "*";
      text += number;
      want = divide ? want / v : want * v;
      if (withSymbol && i == 1) text += "*x";
    }
    ExprNode* r = Simplified(text);
    ASSERT_NE(r, nullptr) << text;
    // The numbers of the result: the whole of it, or what stands before the symbol.
    const ExprNode* x = nullptr;
    for (const ExprNode* p = r; p; p = p->next) {
      if (p->kind != kNodeNumber && p->kind != kNodeTimes && p->kind != kNodePower && p->kind != kNodeOpen &&
          p->kind != kNodeClose && p->kind != kNodePlus) {
        x = p;
      }
    }
    if (Representable(want)) {
      ASSERT_TRUE(r->kind == kNodeNumber && (withSymbol ? r->next && r->next->next == x && !x->next : !r->next))
          << text << " gives " << DumpExpression(r);
      EXPECT_NEAR(r->Number() / static_cast<double>(want), 1.0, 8 * DBL_EPSILON) << text;
    } else {
      EXPECT_FALSE(IsNumberExpression(r)) << text << " gives " << DumpExpression(r);
      // Without the symbol, what is kept is numbers alone and has the value.
      if (!withSymbol) {
        const long double got = WideValue(r);
        EXPECT_NEAR(static_cast<double>(std::log(std::fabs(got)) - std::log(std::fabs(want))), 0.0, 1e-12)
            << text << " gives " << DumpExpression(r);
        EXPECT_EQ(got < 0, want < 0) << text;
      }
    }
  }
}

}  // namespace
