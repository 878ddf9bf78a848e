// Random expressions against an evaluator of their typed text held here, in long double.
//
// A grammar draws expressions over the functions of the language, raised to whole,
// negative, fractional and symbolic exponents, powers of powers (sqrt(u)^n, sec(u)^n,
// (u^a)^b, pow(u, a)^b), odd functions of negated arguments, products and quotients of all
// of these, and very large and very small numbers. Each is assigned, and its value must
// agree with the reference evaluator's:
//  - as the program's evaluator computes the simplified result,
//  - as its display reads, typed back into the program and read by the reference evaluator,
//  - in the in-program run and in the C, C++, Fortran and MATLAB programs of one problem
//    that outputs every expression (compiled with warnings as errors).
// Where it is smooth, its derivative with respect to one of its inputs must agree with
// differences of the reference (1e-8 relative to the value and the slope).
// A draw is skipped when its reference is not a finite real number or is ill-conditioned:
// when perturbing the inputs by a relative 1e-7 changes the value by more than 100 times
// as much (summed over the inputs), or when the value is below 1e-6 of the largest term
// that was added on the way (cancellation).
// A disagreement found by the evaluator, the display or the derivative is reported in its
// smallest form: parts of the expression are replaced by their operands or by a name while
// it still fails.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "generated_program_fixture.h"
#include "interpreter/symbols/symbol.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr_node.h"
#include "symbolic/numeric/numeric_evaluation.h"

namespace {

using Real = long double;

// The inputs: y lies where sin and cos are negative, z where cos and tan are, kc is negative,
// so that odd functions and negated arguments meet both signs under fractional powers.
struct InputValue {
  const char* name;
  double value;  // the number the program reads from the Input line
};
constexpr InputValue kInputs[] = {{"x", 1.3}, {"y", 4.1}, {"z", 2.2}, {"w", 0.45},
                                  {"ka", 0.37}, {"kb", 1.9}, {"kc", -0.8}};
constexpr const char* kDeclarations[] = {"Variable x, y, z, w", "Constant ka, kb, kc",
                                      "Input x = 1.3, y = 4.1, z = 2.2, w = 0.45",
                                      "Input ka = 0.37, kb = 1.9, kc = -0.8"};

// ---- The reference evaluator of the typed text --------------------------------------------

class Reference {
 public:
  // The value of the text, NaN when it has none (or cannot be read); scale is the largest
  // magnitude of a term added or subtracted on the way.
  Real Evaluate(const std::string& text, const std::map<std::string, Real>& values, Real* scale) {
    text_ = text;
    pos_ = 0;
    values_ = &values;
    scale_ = 0;
    ok_ = true;
    Real v = Sum();
    Blanks();
    if (pos_ != text_.size()) ok_ = false;
    if (scale) *scale = scale_;
    return ok_ ? v : NAN;
  }

 private:
  void Blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool Take(char c) {
    Blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Note(Real v) {
    if (std::fabs(v) > scale_) scale_ = std::fabs(v);
  }
  Real Sum() {
    Real v = Product();
    Note(v);
    for (;;) {
      if (Take('+')) {
        const Real b = Product();
        Note(b);
        v += b;
      } else if (Take('-')) {
        const Real b = Product();
        Note(b);
        v -= b;
      } else {
        return v;
      }
    }
  }
  Real Product() {
    Real v = Unary();
    for (;;) {
      if (Take('*')) {
        v *= Unary();
      } else if (Take('/')) {
        v /= Unary();
      } else {
        return v;
      }
    }
  }
  Real Unary() {
    if (Take('-')) return -Unary();
    return Power();
  }
  Real Power() {
    const Real base = Primary();
    if (!Take('^')) return base;
    const Real e = Take('-') ? -Primary() : Primary();
    // a^b^c is no expression of the language; the display must never write it.
    if (Take('^')) ok_ = false;
    return Pow(base, e);
  }
  static Real Pow(Real base, Real e) {
    if (base < 0 && e != std::trunc(e)) return NAN;
    return std::pow(base, e);
  }
  Real Primary() {
    Blanks();
    if (Take('(')) {
      const Real v = Sum();
      if (!Take(')')) ok_ = false;
      return v;
    }
    if (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      const char* start = text_.c_str() + pos_;
      char* end = nullptr;
      const Real v = std::strtold(start, &end);
      pos_ += static_cast<size_t>(end - start);
      return v;
    }
    std::string name;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      name += text_[pos_++];
    }
    if (name.empty()) {
      ok_ = false;
      return NAN;
    }
    if (!Take('(')) {
      if (name == "pi") return 3.14159265358979323846264338327950288L;
      const auto found = values_->find(name);
      if (found == values_->end()) ok_ = false;
      return found == values_->end() ? NAN : found->second;
    }
    std::vector<Real> args{Sum()};
    while (Take(',')) args.push_back(Sum());
    if (!Take(')')) ok_ = false;
    return Call(name, args);
  }
  Real Call(const std::string& f, const std::vector<Real>& a) {
    const Real u = a[0];
    if (a.size() == 2) {
      if (f == "atan2") return std::atan2(u, a[1]);
      if (f == "pow") return Pow(u, a[1]);
      ok_ = false;
      return NAN;
    }
    static const std::map<std::string, std::function<Real(Real)>> kFunctions = {
        {"sin", [](Real v) { return std::sin(v); }},
        {"cos", [](Real v) { return std::cos(v); }},
        {"tan", [](Real v) { return std::tan(v); }},
        {"sec", [](Real v) { return 1 / std::cos(v); }},
        {"csc", [](Real v) { return 1 / std::sin(v); }},
        {"cot", [](Real v) { return 1 / std::tan(v); }},
        {"asin", [](Real v) { return std::asin(v); }},
        {"acos", [](Real v) { return std::acos(v); }},
        {"atan", [](Real v) { return std::atan(v); }},
        {"exp", [](Real v) { return std::exp(v); }},
        {"log", [](Real v) { return v > 0 ? std::log(v) : NAN; }},
        {"log10", [](Real v) { return v > 0 ? std::log10(v) : NAN; }},
        {"sinh", [](Real v) { return std::sinh(v); }},
        {"cosh", [](Real v) { return std::cosh(v); }},
        {"tanh", [](Real v) { return std::tanh(v); }},
        {"sqrt", [](Real v) { return Pow(v, 0.5L); }},
        {"abs", [](Real v) { return std::fabs(v); }},
        {"ceil", [](Real v) { return std::ceil(v); }},
        {"floor", [](Real v) { return std::floor(v); }},
        {"int", [](Real v) { return std::trunc(v); }},
        {"round", [](Real v) { return std::round(v); }},  // halves away from zero
        {"sign", [](Real v) { return Real(v > 0) - Real(v < 0); }},
        {"sign0IsPositive1", [](Real v) { return v < 0 ? -1.0L : 1.0L; }},
        {"sign0IsNegative1", [](Real v) { return v > 0 ? 1.0L : -1.0L; }},
        {"factorial", [](Real v) { return v >= 0 && v == std::trunc(v) ? std::tgamma(v + 1) : NAN; }},
        {"Squared", [](Real v) { return v * v; }},
    };
    const auto found = kFunctions.find(f);
    if (found == kFunctions.end()) {
      ok_ = false;
      return NAN;
    }
    return found->second(u);
  }

  std::string text_;
  size_t pos_ = 0;
  const std::map<std::string, Real>* values_ = nullptr;
  Real scale_ = 0;
  bool ok_ = true;
};

std::map<std::string, Real> InputMap(int perturbed, Real factor) {
  std::map<std::string, Real> values;
  int i = 0;
  for (const InputValue& input : kInputs) values[input.name] = input.value * (i++ == perturbed ? factor : 1);
  return values;
}

// The reference value, or NaN when the draw is to be skipped by the rule at the top.
Real WellConditionedValue(const std::string& text) {
  Reference reference;
  Real scale = 0;
  const Real v = reference.Evaluate(text, InputMap(-1, 1), &scale);
  if (!std::isfinite(v) || std::fabs(v) > 1e250L || (v != 0 && std::fabs(v) < 1e-250L)) return NAN;
  if (v == 0) return scale == 0 ? v : NAN;
  if (std::fabs(v) < 1e-6L * scale) return NAN;
  constexpr Real kDelta = 1e-7L;
  Real condition = 0;
  for (int i = 0; i < static_cast<int>(std::size(kInputs)); ++i) {
    const Real moved = reference.Evaluate(text, InputMap(i, 1 + kDelta), nullptr);
    if (!std::isfinite(moved)) return NAN;
    condition += std::fabs((moved - v) / v) / kDelta;
  }
  return condition <= 100 ? v : NAN;
}

// The derivative with respect to one input by central differences, extrapolated (error of
// order h^4), or NaN when two step sizes disagree (a kink, a jump, or rounding).
Real DerivativeByDifferences(const std::string& text, int input) {
  Reference reference;
  auto at = [&](Real factor) { return reference.Evaluate(text, InputMap(input, factor), nullptr); };
  auto central = [&](Real h) { return (at(1 + h) - at(1 - h)) / (2 * h * kInputs[input].value); };
  auto extrapolated = [&](Real h) { return (4 * central(h / 2) - central(h)) / 3; };
  const Real coarse = extrapolated(2e-4L);
  const Real fine = extrapolated(1e-4L);
  const Real f = at(1);
  if (!std::isfinite(coarse) || !std::isfinite(fine)) return NAN;
  if (std::fabs(coarse - fine) > 1e-10L * (std::fabs(fine) + std::fabs(f))) return NAN;
  return fine;
}

bool Agree(Real reference, double value) {
  return std::isfinite(value) && std::fabs(value - reference) <= 1e-12L * std::fabs(reference);
}

// ---- The grammar ----------------------------------------------------------------------------

// An expression tree; the text is written from it fully parenthesised where precedence
// could matter, so the reference and the program read the same thing.
struct Node {
  enum Kind { kLeaf, kNegate, kBinary, kPower, kCall } kind = kLeaf;
  std::string text;  // leaf text, operator, or function name
  std::vector<Node> operands;
};

bool IsAtom(const Node& n) { return n.kind == Node::kLeaf || n.kind == Node::kCall; }

std::string Text(const Node& n) {
  switch (n.kind) {
    case Node::kLeaf:
      return n.text;
    case Node::kNegate:
      return "-(" + Text(n.operands[0]) + ")";
    case Node::kBinary:
      return "(" + Text(n.operands[0]) + ")" + n.text + "(" + Text(n.operands[1]) + ")";
    case Node::kPower: {
      const Node& base = n.operands[0];
      const Node& e = n.operands[1];
      const bool plainBase = IsAtom(base) && base.text[0] != '-';
      const bool plainExponent = IsAtom(e) && e.text[0] != '-';
      return (plainBase ? Text(base) : "(" + Text(base) + ")") + "^" + (plainExponent ? Text(e) : "(" + Text(e) + ")");
    }
    case Node::kCall: {
      std::string out = n.text + "(";
      for (size_t i = 0; i < n.operands.size(); ++i) out += (i ? ", " : "") + Text(n.operands[i]);
      return out + ")";
    }
  }
  return {};
}

Node Leaf(const std::string& text) { return Node{Node::kLeaf, text, {}}; }
Node Call(const std::string& f, std::vector<Node> operands) { return Node{Node::kCall, f, std::move(operands)}; }
Node Power(Node base, Node exponent) { return Node{Node::kPower, "^", {std::move(base), std::move(exponent)}}; }
Node Binary(const char* op, Node a, Node b) { return Node{Node::kBinary, op, {std::move(a), std::move(b)}}; }
Node Negate(Node a) { return Node{Node::kNegate, "-", {std::move(a)}}; }

// What a drawn part is meant for: any value, a positive one (a base of a fractional power,
// an argument of log), or one of magnitude at most 1 (asin, acos).
enum class Want { kAny, kPositive, kBounded };

class Grammar {
 public:
  explicit Grammar(uint64_t seed) : random_(seed) {}

  Node Draw() {
    extremeUsed_ = false;
    return Expression(3, Want::kAny);
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  template <size_t N>
  const char* Pick(const char* const (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

  Node Number(Want want) {
    if (want == Want::kAny && !extremeUsed_ && Chance(0.08)) {
      extremeUsed_ = true;
      static const char* const kExtreme[] = {"1e150", "2.5e-140", "7.1e200", "3e-190"};
      return Leaf(Pick(kExtreme));
    }
    if (want == Want::kBounded) {
      static const char* const kSmall[] = {"0.3", "0.5", "0.25"};
      return Leaf(Pick(kSmall));
    }
    static const char* const kNumbers[] = {"2", "3", "0.5", "1.5", "2.5", "0.37", "7"};
    return Leaf(Pick(kNumbers));
  }
  Node Name(Want want) {
    static const char* const kAll[] = {"x", "y", "z", "w", "ka", "kb", "kc"};
    static const char* const kPositive[] = {"x", "y", "z", "w", "ka", "kb"};
    static const char* const kBounded[] = {"w", "ka", "kc"};
    if (want == Want::kPositive) return Leaf(Pick(kPositive));
    if (want == Want::kBounded) return Leaf(Pick(kBounded));
    return Leaf(Pick(kAll));
  }
  Node Atom(Want want) { return Chance(0.7) ? Name(want) : Number(want); }

  Node WholeExponent() {
    static const char* const kWhole[] = {"2", "3", "4", "-1", "-2", "-3"};
    return Leaf(Pick(kWhole));
  }
  Node FractionalExponent() {
    static const char* const kFractional[] = {"0.5", "1.5", "-0.5", "-1.5", "2.5", "0.25", "-0.75", "1/3", "2/3"};
    const std::string e = Pick(kFractional);
    if (e.find('/') == std::string::npos) return Leaf(e);
    return Binary("/", Leaf(e.substr(0, 1)), Leaf(e.substr(2)));
  }
  Node SymbolicExponent() {
    static const char* const kNames[] = {"x", "ka", "kc", "w"};
    switch (Below(3)) {
      case 0: return Leaf(Pick(kNames));
      case 1: return Binary("-", Leaf("kb"), Leaf("1"));
      default: return Call("sin", {Leaf(Pick(kNames))});
    }
  }
  Node AnyExponent() {
    switch (Below(3)) {
      case 0: return WholeExponent();
      case 1: return FractionalExponent();
      default: return SymbolicExponent();
    }
  }
  // A base that is usually positive (with some draws that need not be, whose reference may
  // then be skipped).
  Node Base(int depth) { return Expression(depth - 1, Chance(0.85) ? Want::kPositive : Want::kAny); }

  Node PowerOfPower(int depth) {
    switch (Below(8)) {
      case 0: return Power(Call("sqrt", {Base(depth)}), Chance(0.5) ? WholeExponent() : FractionalExponent());
      case 1: return Power(Power(Base(depth), AnyExponent()), AnyExponent());
      case 2: {
        static const char* const kReciprocal[] = {"sec", "csc", "cot"};
        Node argument = Expression(depth - 1, Want::kAny);
        if (Chance(0.4)) argument = Negate(std::move(argument));
        Node exponent = Chance(0.6) ? WholeExponent() : FractionalExponent();
        return Power(Call(Pick(kReciprocal), {std::move(argument)}), std::move(exponent));
      }
      case 3: return Power(Call("pow", {Base(depth), AnyExponent()}), AnyExponent());
      case 4: return Power(Call("sqrt", {Call("sqrt", {Base(depth)})}), WholeExponent());
      case 5: {
        static const char* const kOdd[] = {"sin", "tan", "atan", "sinh", "tanh", "cot", "csc"};
        return Power(Call(Pick(kOdd), {Negate(Expression(depth - 1, Want::kAny))}),
                     Chance(0.5) ? WholeExponent() : FractionalExponent());
      }
      case 6: return Power(Power(Power(Base(depth), FractionalExponent()), WholeExponent()), FractionalExponent());
      default: return Power(Base(depth), Chance(0.5) ? FractionalExponent() : SymbolicExponent());
    }
  }

  // Two functions of one argument (or of it negated) multiplied or divided, each perhaps
  // raised to a power: equal bases meet, as in exp(u)/exp(-u) or sec(u)^2*cos(u)^3.
  Node RelatedPair(int depth) {
    static const char* const kFunctions[] = {"exp", "exp", "sin", "cos", "tan", "sec", "csc", "cot", "sqrt", "cosh"};
    const Node argument = Expression(depth - 1, Want::kBounded);
    auto part = [&]() {
      const std::string f = Pick(kFunctions);
      Node n = Call(f, {Chance(0.3) ? Negate(argument) : argument});
      if (Chance(0.5)) n = Power(std::move(n), Chance(0.6) ? WholeExponent() : FractionalExponent());
      return n;
    };
    Node a = part();
    return Binary(Chance(0.5) ? "*" : "/", std::move(a), part());
  }

  Node Function(int depth, Want want) {
    if (want == Want::kBounded) {
      static const char* const kBoundedFunctions[] = {"sin", "cos", "tanh"};
      return Call(Pick(kBoundedFunctions), {Expression(depth - 1, Want::kAny)});
    }
    if (want == Want::kPositive) {
      switch (Below(5)) {
        case 0: return Call("exp", {Expression(depth - 1, Want::kBounded)});
        case 1: return Call("cosh", {Expression(depth - 1, Want::kBounded)});
        case 2: return Call("sqrt", {Expression(depth - 1, Want::kPositive)});
        case 3: return Call("abs", {Expression(depth - 1, Want::kAny)});
        default: return Power(Call(Chance(0.5) ? "sec" : "csc", {Expression(depth - 1, Want::kAny)}), Leaf("2"));
      }
    }
    static const char* const kPlain[] = {"sin", "cos", "tan", "atan", "tanh", "abs", "sec", "csc", "cot",
                                         "ceil", "floor", "int", "round", "sign", "sign0IsPositive1",
                                         "sign0IsNegative1", "Squared"};
    switch (Below(8)) {
      case 0: return Call(Chance(0.5) ? "asin" : "acos", {Expression(depth - 1, Want::kBounded)});
      case 1: return Call(Chance(0.5) ? "log" : "log10", {Expression(depth - 1, Want::kPositive)});
      case 2: return Call(Chance(0.5) ? "sinh" : "exp", {Expression(depth - 1, Want::kBounded)});
      case 3: return Call("atan2", {Expression(depth - 1, Want::kAny), Expression(depth - 1, Want::kAny)});
      case 4: return Call("factorial", {Leaf(std::to_string(Below(7)))});
      default: {
        Node argument = Expression(depth - 1, Want::kAny);
        if (Chance(0.3)) argument = Negate(std::move(argument));
        return Call(Pick(kPlain), {std::move(argument)});
      }
    }
  }

  Node Expression(int depth, Want want) {
    if (depth <= 0 || Chance(0.15)) return Atom(want);
    if (want == Want::kBounded) {
      if (Chance(0.5)) return Function(depth, want);
      return Binary("*", Expression(depth - 1, Want::kBounded), Expression(depth - 1, Want::kBounded));
    }
    if (want == Want::kPositive && Chance(0.85)) {
      switch (Below(6)) {
        case 0: return Binary("+", Expression(depth - 1, want), Expression(depth - 1, want));
        case 1: return Binary("*", Expression(depth - 1, want), Expression(depth - 1, want));
        case 2: return Binary("/", Expression(depth - 1, want), Expression(depth - 1, want));
        case 3: return PowerOfPower(depth);
        case 4: return Power(Expression(depth - 1, Want::kAny), Leaf(Chance(0.5) ? "2" : "-2"));
        default: return Function(depth, want);
      }
    }
    switch (Below(11)) {
      case 9:
      case 10: return RelatedPair(depth);
      case 0: return Binary("+", Expression(depth - 1, Want::kAny), Expression(depth - 1, Want::kAny));
      case 1: return Binary("-", Expression(depth - 1, Want::kAny), Expression(depth - 1, Want::kAny));
      case 2: return Binary("*", Expression(depth - 1, Want::kAny), Expression(depth - 1, Want::kAny));
      case 3: return Binary("/", Expression(depth - 1, Want::kAny), Expression(depth - 1, Want::kAny));
      case 4: return Negate(Expression(depth - 1, Want::kAny));
      case 5: return Power(Expression(depth - 1, Want::kAny), WholeExponent());
      case 6:
      case 7: return PowerOfPower(depth);
      default: return Function(depth, Want::kAny);
    }
  }

  std::mt19937_64 random_;
  bool extremeUsed_ = false;  // one very large or very small number per expression
};

// Smaller forms of a tree: each part replaced by one of its operands, or by a name.
void SmallerForms(const Node& n, std::vector<Node>& out) {
  for (const Node& operand : n.operands) out.push_back(operand);
  if (n.kind != Node::kLeaf) out.push_back(Leaf("x"));
  for (size_t i = 0; i < n.operands.size(); ++i) {
    std::vector<Node> inner;
    SmallerForms(n.operands[i], inner);
    for (Node& form : inner) {
      Node copy = n;
      copy.operands[i] = std::move(form);
      out.push_back(std::move(copy));
    }
  }
}

class RandomExpressionsTest : public GeneratedProgramTest {
 protected:
  void SetUp() override {
    GeneratedProgramTest::SetUp();
    ASSERT_EQ(Line("SetDigits 17"), 1);
    for (const char* line : kDeclarations) ASSERT_EQ(Line(line), 1) << line;
  }

  // The value the program's evaluator gives a Symbol's value, NaN when it gives none.
  double Evaluated(const char* name) {
    Symbol* s = Find(name);
    if (!s || !GetSymbolValue(*s)) return NAN;
    const double v = EvaluateExpressionNumerically(GetSymbolValue(*s), nullptr, nullptr, nullptr, 0, false);
    return v == kNotANumberMarker ? NAN : v;
  }
  std::string Display(const char* name) {
    Symbol* s = Find(name);
    if (!s || !GetSymbolValue(*s)) return {};
    return GetScreenSyntaxWriter().WriteExpressionToText(GetSymbolValue(*s), 17);
  }

  // What is wrong with the text assigned to name, or empty when its value, its display typed
  // back and the display's own reading all agree with the reference.
  std::string Fault(const std::string& text, Real reference, const char* name) {
    log->Clear();
    if (Line((std::string(name) + " = " + text).c_str()) != 1) return "refused (" + Numbers() + ")";
    const double value = Evaluated(name);
    const std::string shown = Display(name);
    if (!Agree(reference, value)) {
      char why[160];
      std::snprintf(why, sizeof why, "evaluates to %.17g, not %.17Lg; shown as ", value, reference);
      return why + shown;
    }
    Reference reader;
    const Real read = reader.Evaluate(shown, InputMap(-1, 1), nullptr);
    if (!Agree(reference, static_cast<double>(read))) return "shown as " + shown + ", which reads otherwise";
    const std::string again = std::string(name) + "_again";
    if (Line((again + " = " + shown).c_str()) != 1) {
      return "shown as " + shown + ", which cannot be typed (" + Numbers() + ")";
    }
    if (!Agree(reference, Evaluated(again.c_str()))) {
      return "shown as " + shown + ", which typed back evaluates otherwise";
    }
    // Its derivative, where the expression is smooth, against differences of the reference.
    // The rounding functions have none, and atan2 is not differentiated by design.
    for (const char* word : {"round", "floor", "ceil", "int(", "atan2"}) {
      if (text.find(word) != std::string::npos) return {};
    }
    // With respect to one of the inputs the text holds (which one varies with the name).
    std::vector<int> present;
    for (size_t at = 0; at < text.size();) {
      size_t end = at;
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      if (end == at) {
        ++at;
        continue;
      }
      const std::string word = text.substr(at, end - at);
      for (int i = 0; i < static_cast<int>(std::size(kInputs)); ++i) {
        if (word != kInputs[i].name || std::find(present.begin(), present.end(), i) != present.end()) continue;
        present.push_back(i);
      }
      at = end;
    }
    if (present.empty()) return {};
    const int input = present[static_cast<size_t>(name[std::strlen(name) - 1]) % present.size()];
    const Real slope = DerivativeByDifferences(text, input);
    if (std::isnan(slope)) return {};
    const std::string derivative = std::string(name) + "_d";
    if (Line((derivative + " = D(" + text + ", " + kInputs[input].name + ")").c_str()) != 1) {
      return "D refused (" + Numbers() + ")";
    }
    const double d = Evaluated(derivative.c_str());
    if (!(std::fabs(d - slope) <= 1e-8L * (std::fabs(slope) + std::fabs(reference)))) {
      char why[160];
      std::snprintf(why, sizeof why, "D(..., %s) evaluates to %.17g, differences give %.17Lg; shown as ",
                    kInputs[input].name, d, slope);
      return why + Display(derivative.c_str());
    }
    return {};
  }

  // A name not assigned before: a name assigned again may ask before it takes the new value.
  std::string NewName() { return "s" + std::to_string(++names_); }
  unsigned names_ = 0;

  // The smallest form of a failing tree that still fails (with a reference to compare with).
  Node Shrink(Node n) {
    for (bool smaller = true; smaller;) {
      smaller = false;
      std::vector<Node> forms;
      SmallerForms(n, forms);
      for (Node& form : forms) {
        const Real reference = WellConditionedValue(Text(form));
        if (std::isnan(reference) || Fault(Text(form), reference, NewName().c_str()).empty()) continue;
        n = std::move(form);
        smaller = true;
        break;
      }
    }
    return n;
  }
};

TEST_F(RandomExpressionsTest, AgreeWithAnIndependentEvaluatorInEveryLayer) {
  Grammar grammar(20240613);
  struct Accepted {
    std::string name;
    std::string text;
    Real reference;
  };
  std::vector<Accepted> accepted;
  unsigned faults = 0;
  for (unsigned draw = 0; draw < 4000 && accepted.size() < 300; ++draw) {
    const Node tree = grammar.Draw();
    const std::string text = Text(tree);
    const Real reference = WellConditionedValue(text);
    if (std::isnan(reference)) continue;
    const std::string name = "e" + std::to_string(draw);
    const std::string fault = Fault(text, reference, name.c_str());
    if (!fault.empty()) {
      // A few reported in their smallest form are enough to see the mechanism.
      if (++faults <= 5) {
        const Node smallest = Shrink(tree);
        ADD_FAILURE() << text << ": " << fault << "\n  smallest form: " << Text(smallest) << ": "
                      << Fault(Text(smallest), WellConditionedValue(Text(smallest)), NewName().c_str());
      }
      continue;
    }
    accepted.push_back({name, text, reference});
  }
  EXPECT_EQ(faults, 0u);
  ASSERT_GE(accepted.size(), 250u) << "the grammar's draws are mostly skipped";

  // Every expression in one problem: each language's program, then the in-program run.
  for (size_t i = 0; i < accepted.size(); i += 25) {
    std::string output = "Output ";
    for (size_t j = i; j < i + 25 && j < accepted.size(); ++j) output += (j > i ? ", " : "") + accepted[j].name;
    ASSERT_EQ(Line(output.c_str()), 1) << output << " " << Numbers();
  }
  const unsigned files = static_cast<unsigned>((accepted.size() + 24) / 25);
  auto compare = [&](const std::string& file, const char* layer) {
    std::vector<double> values;  // one row per output file, the files in request order
    for (unsigned k = 1; k <= files; ++k) {
      const auto rows = Rows(file, k);
      ASSERT_EQ(rows.size(), 1u) << layer << " file " << k;
      values.insert(values.end(), rows[0].begin(), rows[0].end());
    }
    ASSERT_EQ(values.size(), accepted.size()) << layer;
    for (size_t j = 0; j < accepted.size(); ++j) {
      EXPECT_TRUE(Agree(accepted[j].reference, values[j]))
          << layer << ": " << accepted[j].text << " gives " << values[j] << ", not "
          << static_cast<double>(accepted[j].reference);
    }
  };
  for (const Language& language : kLanguages) {
    const std::string name = std::string("forms") + language.suffix;
    if (WriteBuildRun("Code Algebraic()", name, language)) compare(name, language.extension);
  }
  for (const char* line : {"Variable v'", "v' = 0", "Input tFinal = 0, tStep = 1"}) ASSERT_EQ(Line(line), 1) << line;
  ASSERT_EQ(Line("ODE() forms"), 1) << Numbers();
  compare("forms", "in-program run");
}

// The forms engineers type most, held to the same checks as the random draws (value, display
// typed back, derivative): unmerged powers of square roots and of the reciprocal functions,
// odd functions of negated arguments to even and fractional powers, quotients of
// exponentials.
TEST_F(RandomExpressionsTest, CommonPowersOfPowersAgreeInEveryLayer) {
  const char* const forms[] = {
      "sqrt(kb)^3*sqrt(kb)",      "sqrt(kb)^3/sqrt(kb)",     "sqrt(exp(ka))^2",
      "1/(-sqrt(kb)^2)",          "sqrt(2*kb)^2",            "sec(ka)^2*cos(ka)^2",
      "(sec(ka)^2)^2",            "(csc(kb)^(-1))^5",        "cot(-ka)^2",
      "((cot(2)^(-2))^(-3))^1.5", "csc(-y)^2",               "csc(-y)^1.5",
      "cot(-z)^1.5",              "csc(-y)^(-2.5)",          "(sec(ka)^(3/2))^(-1)",
      "sqrt(exp(ka))^0",          "sqrt(sqrt(kb)^3)^3",      "sqrt(sqrt(kb))^3",
      "sqrt(x^2+y^2)^2",          "1/sqrt(x^2+y^2)^3",       "csc(x)^4",
      "sec(x)^3",                 "exp(y)/exp(-y)",          "exp(x+1)/exp(x)",
      "(abs(y)^1)^2",             "1/sin(x)^(-2)",           "(x^y)^1.5*(x^y)^(-0.5)",
  };
  Reference reference;
  for (const char* form : forms) {
    const Real value = reference.Evaluate(form, InputMap(-1, 1), nullptr);
    ASSERT_TRUE(std::isfinite(value)) << form;
    EXPECT_EQ(Fault(form, value, NewName().c_str()), "") << form;
  }
}

// Powers of powers with a symbolic inner exponent, raised to 0, evaluated at 0 or
// differentiated, crashed the session: each gives its value.
TEST_F(RandomExpressionsTest, PowersOfSymbolicPowersToZeroAndTheirDerivatives) {
  Reference reference;
  const auto inputs = InputMap(-1, 1);
  const Real f2 = reference.Evaluate("((2+1)^(2*ka))^2", inputs, nullptr);
  // Derivatives of f(x) = ((x+1)^(2*ka))^x at 2 by central differences.
  auto f = [&](Real at) {
    std::map<std::string, Real> moved = inputs;
    moved["x"] = at;
    return reference.Evaluate("((x+1)^(2*ka))^x", moved, nullptr);
  };
  const Real h = 1e-4L;
  const Real d1 = (f(2 + h) - f(2 - h)) / (2 * h);
  const Real d2 = (f(2 + h) - 2 * f(2) + f(2 - h)) / (h * h);
  const Real series = f2 + d1 * (1.3L - 2) + d2 / 2 * (1.3L - 2) * (1.3L - 2);
  const struct {
    const char* statement;
    Real value;
    double tolerance;
  } cases[] = {
      {"(ka^kb)^0", 1, 0},
      {"(x^y)^0", 1, 0},
      {"Evaluate((x^y)^ka, ka = 0)", 1, 0},
      {"D(abs((y^kb)^0.5), y)", DerivativeByDifferences("abs((y^kb)^0.5)", 1), 1e-9},
      {"GetTaylorSeries(((x+1)^(2*ka))^x, 0:2, x = 2)", series, 1e-6},
  };
  for (const auto& c : cases) {
    const std::string name = NewName();
    ASSERT_EQ(Line((name + " = " + c.statement).c_str()), 1) << c.statement << " " << Numbers();
    const double expected = static_cast<double>(c.value);
    EXPECT_NEAR(Evaluated(name.c_str()), expected, c.tolerance * std::fabs(expected))
        << c.statement << " is " << Display(name.c_str());
  }
}

// Products and quotients of powers of functions of one argument, the argument negated or
// shifted: their derivatives bring equal bases into the terms of one sum, where the
// simplifier takes common factors out (D(exp(y)/exp(-y), y) is 2*exp(2*y)).
TEST_F(RandomExpressionsTest, DerivativesOfRelatedFactorsAgreeWithDifferences) {
  const char* functions[] = {"exp", "sin", "sec"};
  const char* arguments[] = {"y", "-y", "y+1"};
  const char* exponents[] = {"1", "-2"};
  unsigned checked = 0;
  for (const char* f : functions) {
    for (const char* g : functions) {
      for (const char* u : arguments) {
        for (const char* v : arguments) {
          for (const char* op : {"*", "/"}) {
            for (const char* a : exponents) {
              for (const char* b : exponents) {
                const std::string text =
                    std::string(f) + "(" + u + ")^(" + a + ")" + op + g + "(" + v + ")^(" + b + ")";
                const Real slope = DerivativeByDifferences(text, 1);
                Reference reference;
                const Real value = reference.Evaluate(text, InputMap(-1, 1), nullptr);
                if (std::isnan(slope)) continue;
                ++checked;
                const std::string name = NewName();
                ASSERT_EQ(Line((name + " = D(" + text + ", y)").c_str()), 1) << text << " " << Numbers();
                const double d = Evaluated(name.c_str());
                EXPECT_LE(std::fabs(d - slope), 1e-8L * (std::fabs(slope) + std::fabs(value)))
                    << "D(" << text << ", y) is " << Display(name.c_str()) << " = " << d << ", differences give "
                    << static_cast<double>(slope);
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 500u);
}

}  // namespace
