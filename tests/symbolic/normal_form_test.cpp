// Exact normal forms, pass by pass: the token text users (and later stages) see. Every case
// is also simplified a second time, which must change nothing.
#include <string>
#include <vector>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "simplifier_fixture.h"

namespace {

// One case: the text handed to the simplifier and the exact token text it must come back as, with
// every token separated by one space, as in the expected strings below.
struct Case {
  const char* input;
  const char* expected;
};


// Adds Check on top of SimplifierTest, so each test below is a flat table of cases run in order.
class NormalFormTest : public SimplifierTest {
 protected:
  // EXPECT_EQ does not stop the loop, so every mismatching case of a table is reported, each
  // tagged with its input because the expected text alone may not identify it.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(SimplifyTwice(c.input), c.expected) << "input: " << c.input;
  }
};

// Parentheses go where dropping them keeps the value and stay where not. For x = -3, ( x ^ 2 ) ^
// 0.5 is 3, hence abs ( x ) rather than x, and ( x ^ -2 ) ^ 0.5 at x = -2 is 0.5, which is abs (
// -2 ) ^ -1. In ( -2 * a + -4 * b ) ^ 0.5 the common factor 2 leaves the root as 1.4142135623731,
// while the sign stays inside.
TEST_F(NormalFormTest, Groups) {
  Check({
      {"a + ( b + c )", "a + b + c"},
      {"( a * b ) * c", "a * b * c"},
      {"x ^ ( y )", "x ^ y"},
      {"a * ( b + c )", "a * ( b + c )"},
      {"( 2 * x ) ^ 2", "4 * x ^ 2"},
      {"( x ^ 2 ) ^ 0.5", "abs ( x )"},
      {"( x ^ 0.5 ) ^ 2", "x"},
      {"( -8 * x ) ^ 0.3333333333333333", "2 * ( -1 * x ) ^ 0.333333333333333"},
      {"( a * b ) ^ 2", "a ^ 2 * b ^ 2"},
      {"( a * b ) ^ -1", "( a * b ) ^ -1"},
      {"( a * b ^ -1 ) ^ -1", "b * a ^ -1"},
      {"( x ^ 2 * y ) ^ 0.5", "y ^ 0.5 * abs ( x )"},
      {"( x * y ) ^ 0.5", "( x * y ) ^ 0.5"},
      // Powers of powers: merged where that keeps every value, kept where not.
      {"( x ^ y ) ^ 0", "1"},
      {"( x ^ y ) ^ 2", "x ^ ( 2 * y )"},
      {"( x ^ y ) ^ 1.5", "( x ^ y ) ^ 1.5"},
      {"( x ^ 3 ) ^ 0.5", "x ^ 1.5"},
      {"( x ^ -2 ) ^ 0.5", "abs ( x ) ^ -1"},
      {"( x ^ -1 ) ^ 0.5", "x ^ -0.5"},
      {"( x ^ 2 ) ^ y", "abs ( x ) ^ ( 2 * y )"},
      {"x * ( 2 * a + 4 * b )", "2 * x * ( a + 2 * b )"},
      {"x * ( -1 * a + -1 * b )", "-1 * x * ( a + b )"},
      {"x * ( -1 * a + b )", "-1 * x * ( a + -1 * b )"},
      {"( -2 * a + -4 * b ) ^ 0.5", "1.4142135623731 * ( -2 * b + -1 * a ) ^ 0.5"},
      {"( 2 * a + 4 * b ) ^ 3", "8 * ( a + 2 * b ) ^ 3"},
  });
}

// Folding stops where a result would leave the double range: 2 ^ 1100, 10 ^ 400, exp ( 710 ) and
// factorial ( 171 ) all exceed about 1.8E308, so they stay as written. round sends halves away
// from zero, so -2.5 gives -3, and int truncates, so -2.7 gives -2.
TEST_F(NormalFormTest, Numbers) {
  Check({
      {"0.1 + 0.2 + -0.3", "0"},
      {"x + 3 + 2", "5 + x"},
      {"3 + x + -3", "x"},
      {"x * 2 * y * 3", "6 * x * y"},
      {"2 ^ 0.5 * 2 ^ 0.5", "2"},
      {"4 ^ 0.5", "2"},
      {"-2 ^ 3", "-8"},
      {"-2 ^ 1100", "-2 ^ 1100"},
      {"10 ^ 400", "10 ^ 400"},
      {"x ^ 0 * y", "y"},
      {"x ^ 1", "x"},
      {"1 ^ 7", "1"},
      {"0 ^ 2 + x", "x"},
      {"i ^ 2", "-1"},
      {"i * i", "-1"},
      {"( 1 + i ) ^ 2", "2 * i"},
      {"( 1 + i ) * ( 1 + -1 * i )", "2"},
      {"-1 ^ 0.5", "i"},
      {"x + i + 2 * i", "3 * i + x"},
      {"3 * ( 2 ^ x * y )", "3 * y * 2 ^ x"},
      {"1 ^ x * y", "y * 1 ^ x"},
      {"exp ( 710 )", "exp ( 710 )"},
      {"factorial ( 171 )", "factorial ( 171 )"},
      {"factorial ( 5 )", "120"},
      {"round ( -2.5 )", "-3"},
      {"round ( 2.5 )", "3"},
      {"int ( -2.7 )", "-2"},
      {"sign ( -3 ) + 4", "3"},
      {"IsNegative ( -1 )", "true"},
      {"IsPositive ( 0 )", "false"},
      // In arithmetic true and false are 1 and 0, as the programs written from them have it.
      {"-1.9 * IsPositive ( 3 )", "-1.9"},
      {"IsNegative ( 3 ) * x", "0"},
      {"x * IsPositive ( 2 ) + y * IsPositive ( -2 )", "x"},
      {"2 + IsPositive ( 2 )", "3"},
      {"x + IsNegativeOr0 ( 0 )", "1 + x"},
      {"sin ( 0.5235987755982989 )", "0.5"},
      {"atan2 ( 1 )", "atan2 ( 1 )"},
      {"atan2 ( 0 )", "atan2 ( 0 )"},
  });
}

// A group whose sum is written in the other order is turned round when the outer operation lets
// the -1 be dropped or carried out. An even power and cos drop it, and an odd power and sin carry
// it out. A 0.5 power is kept, since the root of -u is not -1 times the root of u.
TEST_F(NormalFormTest, SignsOfGroups) {
  Check({
      {"( b + -1 * a ) ^ 2", "( a + -1 * b ) ^ 2"},
      {"( b + -1 * a ) ^ 3", "-1 * ( a + -1 * b ) ^ 3"},
      {"sin ( b + -1 * a )", "-1 * sin ( a + -1 * b )"},
      {"cos ( b + -1 * a )", "cos ( a + -1 * b )"},
      {"( b + -1 * a ) ^ 0.5", "( b + -1 * a ) ^ 0.5"},
      {"x + -1", "x + -1"},
  });
}

// Factors with equal bases add their exponents, and the factors with negative exponents gather
// into one group raised to -1, as x ^ -2 * a * y ^ -1 becoming a * ( y * x ^ 2 ) ^ -1. A number in
// an exponent becomes a coefficient: exp ( 2 + x ) carries e^2 = 7.38905609893065 out.
TEST_F(NormalFormTest, Terms) {
  Check({
      {"x * x", "x ^ 2"},
      {"y * x", "x * y"},
      {"x * x ^ 2", "x ^ 3"},
      {"x ^ 2 * x ^ -2", "1"},
      {"x ^ a * x ^ b", "x ^ ( a + b )"},
      {"y * x ^ 2", "y * x ^ 2"},
      {"x ^ -2 * a * y ^ -1", "a * ( y * x ^ 2 ) ^ -1"},
      {"a * b ^ -2 * c ^ -1", "a * ( c * b ^ 2 ) ^ -1"},
      {"( x * a + b ) * x ^ -1", "a + b * x ^ -1"},
      {"x ^ a * ( x ^ b * y ) ^ -2", "x ^ ( a + -2 * b ) * y ^ -2"},
      {"x ^ 2 * ( x ^ -1 * a + b ) ^ 2", "( a + b * x ) ^ 2"},
      {"x ^ 2 * ( ( x * a ) ^ -1 + b ) ^ 2", "( a ^ -1 + b * x ) ^ 2"},
      {"x ^ 3 * ( x ^ -1 * a + b + c ) ^ 3", "( a + x * ( b + c ) ) ^ 3"},
      {"sin ( u ) * ( cos ( u ) * y ) ^ -1", "tan ( u ) * y ^ -1"},
      {"sin ( u ) ^ 2 * ( tan ( u ) * y ) ^ -1", "sin ( u ) * cos ( u ) * y ^ -1"},
      {"2 * 2 ^ x", "2 ^ ( 1 + x )"},
      {"0 * x + y", "y"},
      {"sin ( x ) * cos ( x ) ^ -1", "tan ( x )"},
      {"sin ( x ) ^ 2 * tan ( x )", "sin ( x ) ^ 3 * cos ( x ) ^ -1"},
      {"cos ( x ) ^ 3 * tan ( x )", "sin ( x ) * cos ( x ) ^ 2"},
      {"exp ( 2 + x )", "7.38905609893065 * exp ( x )"},
      {"exp ( x ) * exp ( y )", "exp ( x + y )"},
      {"exp ( x ) ^ 2", "exp ( 2 * x )"},
      {"abs ( x ) * abs ( y )", "abs ( x * y )"},
      {"a1> * x", "x * a1>"},
      {"a2> * a1> * x", "x * a2> * a1>"},
  });
}

// A number times a sum is distributed, so 2 * ( a + b ) spreads out. A shared symbolic factor is
// pulled out, as x * y + x ^ 2 becoming x * ( x + y ), but a shared number alone is not, so 2 * x
// + 2 * y stays.
TEST_F(NormalFormTest, Sums) {
  Check({
      {"2 * x + 3 * x", "5 * x"},
      {"x + -1 * x", "0"},
      {"a + b + c + d + a", "b + c + d + 2 * a"},
      {"3 * x + 2 * y", "2 * y + 3 * x"},
      {"-1 * x + -2 * y", "-2 * y + -1 * x"},
      {"x * y * z + y * x * z", "2 * x * y * z"},
      {"2 * ( a + b )", "2 * a + 2 * b"},
      {"x * y + x ^ 2", "x * ( x + y )"},
      {"2 * x + 2 * y", "2 * x + 2 * y"},
      {"x * ( a + b ) + y * ( a + b )", "( a + b ) * ( x + y )"},
      {"( a + b ) ^ 2 + -1 * ( a + b ) ^ 2", "0"},
      {"a * x ^ -1 + b * x ^ -1", "( a + b ) * x ^ -1"},
      {"a + b * x ^ -1 + c * x ^ -1", "a + ( b + c ) * x ^ -1"},
      {"( x + y ) * ( x + y )", "( x + y ) ^ 2"},
  });
}

// A composition folds only where it is the identity for every argument, so sin ( asin ( x ) )
// gives x, but asin ( sin ( x ) ) stays unless autoSimplifyAsin is on. Shifts by pi or pi/2 move
// into a sign or into the cofunction, and log ( 2 * x ) splits off ln 2 = 0.693147180559945.
TEST_F(NormalFormTest, Functions) {
  Check({
      {"sin ( asin ( x ) )", "x"},
      {"exp ( log ( x ) )", "x"},
      {"asin ( sin ( x ) )", "asin ( sin ( x ) )"},
      {"abs ( abs ( x ) )", "abs ( x )"},
      {"abs ( x ^ 2 )", "x ^ 2"},
      {"abs ( x ^ y )", "abs ( x ) ^ y"},
      {"abs ( -3 * p )", "3 * p"},
      {"abs ( n * x )", "-1 * n * abs ( x )"},
      {"abs ( -1 * p + -1 * n ^ 2 )", "p + n ^ 2"},
      {"sin ( x + 3.141592653589793 )", "-1 * sin ( x )"},
      {"cos ( x + 1.5707963267948966 )", "-1 * sin ( x )"},
      {"tan ( x + -3.141592653589793 )", "tan ( x )"},
      {"sin ( x + -1.5707963267948966 )", "-1 * cos ( x )"},
      {"cos ( x + -3.141592653589793 )", "-1 * cos ( x )"},
      {"sin ( -1 * x )", "-1 * sin ( x )"},
      {"cos ( -1 * x )", "cos ( x )"},
      {"acos ( -1 * x )", "3.14159265358979 + -1 * acos ( x )"},
      {"exp ( -1 * x )", "exp ( -1 * x )"},
      {"log ( 2 * x )", "0.693147180559945 + log ( x )"},
      {"log ( -2 * x )", "0.693147180559945 + log ( -1 * x )"},
  });
}

// The Pythagorean identity is found through common coefficients and next to unrelated terms. sin (
// x ) + cos ( x ) becomes one sine with amplitude sqrt 2 = 1.4142135623731 and phase pi/4 =
// 0.785398163397448.
TEST_F(NormalFormTest, TrigonometricIdentities) {
  Check({
      {"sin ( x ) ^ 2 + cos ( x ) ^ 2", "1"},
      {"a * sin ( u ) ^ 2 + a * cos ( u ) ^ 2", "a"},
      {"a * sin ( x ) ^ 2 + b * cos ( x ) ^ 2", "b + sin ( x ) ^ 2 * ( a + -1 * b )"},
      {"sin ( x ) ^ 2 + sin ( y ) ^ 2 + cos ( x ) ^ 2", "1 + sin ( y ) ^ 2"},
      {"tan ( x ) ^ 2 + 1", "cos ( x ) ^ -2"},
      {"tan ( x ) ^ 2 + cos ( x ) ^ -2", "2 * cos ( x ) ^ -2 + -1"},
      {"tan ( x ) ^ 2 + sin ( x ) ^ -2", "sin ( x ) ^ -2 + tan ( x ) ^ 2"},
      {"sin ( x ) ^ 4 + -1 * sin ( x ) ^ 2", "-1 * sin ( x ) ^ 2 * cos ( x ) ^ 2"},
      {"tan ( x ) ^ 4 + tan ( x ) ^ 2", "sin ( x ) ^ 2 * cos ( x ) ^ -4"},
      {"sin ( x ) * cos ( y ) + cos ( x ) * sin ( y )", "sin ( x + y )"},
      {"sin ( x ) * cos ( y ) + -1 * cos ( x ) * sin ( y )", "sin ( x + -1 * y )"},
      {"cos ( x ) * cos ( y ) + -1 * sin ( x ) * sin ( y )", "cos ( x + y )"},
      {"cos ( x ) * cos ( y ) + sin ( x ) * sin ( y )", "cos ( x + -1 * y )"},
      {"sin ( x ) + cos ( x )", "1.4142135623731 * sin ( 0.785398163397448 + x )"},
  });
}

// The second case needs the two groups merged first: x * ( a * ( sin ^ 2 + cos ^ 2 ) + b + c )
// then reduces to x * ( a + b + c ).
TEST_F(NormalFormTest, LikeTermsAcrossGroups) {
  Check({
      {"2 * x + 3 * ( x + y ) * z", "2 * x + 3 * z * ( x + y )"},
      {"x * ( a * sin ( u ) ^ 2 + b ) + x * ( a * cos ( u ) ^ 2 + c )", "x * ( a + b + c )"},
      {"x * ( y * ( a + b ) + c ) + -1 * x * y * a", "x * ( c + b * y )"},
  });
}

// The settings object is shared state, and each assignment below stays in force for every later
// Check of this test, so the order of the blocks matters.
TEST_F(NormalFormTest, DegreesAndSettings) {
  Settings& s = GetSettings();
  // In degrees, sin ( -390 ) reduces by a full turn to sin ( -30 ), which is -0.5.
  s.degrees = kOn;
  Check({
      {"sin ( 30 )", "0.5"},
      {"sin ( -390 )", "-0.5"},
      {"cos ( 60 )", "0.5"},
      // A right angle is a pole: the tangent stays as it is.
      {"tan ( 90 )", "tan ( 90 )"},
      {"tan ( 45 )", "1"},
      {"sin ( x + 180 )", "-1 * sin ( x )"},
  });
  // Degrees go off before the asin block, so asin ( cos ( x ) ) comes out as pi/2 - x in radians,
  // with pi/2 written as 1.5707963267949.
  s.degrees = kOff;
  s.autoSimplifyAsin = kOn;
  Check({
      {"asin ( sin ( x ) )", "x"},
      {"asin ( cos ( x ) )", "1.5707963267949 + -1 * x"},
  });
  s.autoFactor = kOff;
  Check({{"x * y + x ^ 2", "x * y + x ^ 2"}});
  // autoFactor goes back on before autoTrigonometry goes off, so the last block checks one switch
  // at a time.
  s.autoFactor = kOn;
  s.autoTrigonometry = kOff;
  Check({{"sin ( x ) ^ 2 + cos ( x ) ^ 2", "sin ( x ) ^ 2 + cos ( x ) ^ 2"}});
}

// With complex on, an imaginary argument turns cos and sin into cosh and sinh, and exp ( i * x )
// is split by Euler's formula, so exp ( i * pi ) folds to -1.
TEST_F(NormalFormTest, ComplexSetting) {
  Settings& s = GetSettings();
  s.complex = kOn;
  Check({
      {"cos ( i * x )", "cosh ( x )"},
      {"exp ( i * x )", "cos ( x ) + i * sin ( x )"},
      {"sin ( i * x )", "i * sinh ( x )"},
      {"abs ( x ^ 2 )", "abs ( x ) ^ 2"},
      {"exp ( i * 3.141592653589793 )", "-1"},
      // Principal values: (u^-1)^0.5 is not u^-0.5 where u < 0; |e| < 1 and whole outer
      // exponents still merge.
      {"( x ^ -1 ) ^ 0.5", "( x ^ -1 ) ^ 0.5"},
      {"( x ^ 0.5 ) ^ 0.5", "x ^ 0.25"},
      {"( x ^ 2 ) ^ 0.5", "( x ^ 2 ) ^ 0.5"},
      {"( x ^ y ) ^ 3", "x ^ ( 3 * y )"},
  });
  // Back on the real numbers, abs is dropped around a sum of squares, whose value cannot be
  // negative.
  s.complex = kOff;
  Check({
      {"abs ( x ^ y )", "abs ( x ) ^ y"},
      {"abs ( x ^ 2 + y ^ 2 )", "x ^ 2 + y ^ 2"},
      {"abs ( p ^ y )", "p ^ y"},
  });
}

}  // namespace
