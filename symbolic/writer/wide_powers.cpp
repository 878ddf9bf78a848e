/*
 * Rewrites an expression list so that a number raised to a whole power whose value lies outside
 * the normal double range (a wide power) is never a program's sole factor. MoveWidePowersLast
 * walks each level term by term, splitting terms at plus nodes and handling parenthesised groups
 * first as levels of their own. Where a term is made only of numbers and wide powers, it folds
 * them into one number node; otherwise it relinks the wide powers after the other factors.
 * WidePowerFactors splits a wide power into factors within 2^±1000 of 1.
 */
#include "symbolic/writer/wide_powers.h"

#include <cfloat>
#include <cmath>

#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_scan.h"

namespace {

// Exponents beyond this are no whole numbers a program would scale by.
constexpr double kLargestExponent = 1e6;
// Each factor stays within 2^+-1000 of 1: normal with room on both sides.
constexpr double kFactorBits = 1000.0;

// DBL_MIN is the smallest normal positive double, so zero and subnormal magnitudes fail here, as
// do those above DBL_MAX.
bool IsNormalMagnitude(long double v) { return v >= DBL_MIN && v <= DBL_MAX; }

void MoveInLevel(ExprNode** link, const ExprNode* stop, bool* moved);

// Processes the groups inside first..last (function arguments, grouped sums, exponents).
void MoveInGroups(ExprNode* first, ExprNode* last, bool* moved) {
  // Each open paren's inside is handled as a level bounded by its close paren, and scanning
  // resumes after it. An unmatched paren, or reaching last, ends the scan.
  for (ExprNode* node = first; node; node = node->next) {
    if (node->kind == kNodeOpen) {
      ExprNode* close = FindCloseParen(node);
      if (!close) return;
      MoveInLevel(&node->next, close, moved);
      if (close == last) return;
      node = close;
      continue;
    }
    if (node == last) return;
  }
}

// link points at the pointer holding the term's first node, so the term's head can be replaced in
// place; stop is null at the top level.
void MoveInLevel(ExprNode** link, const ExprNode* stop, bool* moved) {
  while (*link && *link != stop) {
    struct Span {
      ExprNode* first;
      ExprNode* last;
      bool wide;
    };
    std::vector<Span> factors;
    std::vector<ExprNode*> times;
    bool plain = true;  // factors joined by times alone
    ExprNode* node = *link;
    // A times node joins factors only if a factor follows it before stop. A divide after the last
    // factor marks the term as not plain, so it is neither folded nor reordered.
    for (;;) {
      ExprNode* end = FindFactorEnd(node, true);
      if (!end) return;
      MoveInGroups(node, end, moved);
      double b = 0.0;
      double e = 0.0;
      factors.push_back({node, end, IsWidePowerOfNumber(node, end, &b, &e)});
      ExprNode* next = end->next;
      if (next && next != stop && next->kind == kNodeTimes && next->next && next->next != stop) {
        times.push_back(next);
        node = next->next;
        continue;
      }
      if (next && next != stop && next->kind == kNodeDivide) plain = false;
      break;
    }
    ExprNode* after = factors.back().last->next;
    // A term of numbers alone is one number, which the program cannot compute otherwise (a
    // compiler folds the product of literals, and refuses an underflow): the double nearest
    // to it, 0 or a subnormal number as it may be.
    long double constant = 1;
    bool constantTerm = plain;
    bool anyWide = false;
    for (const Span& f : factors) {
      double b = 0.0;
      double e = 0.0;
      if (f.first == f.last && f.first->kind == kNodeNumber) {
        constant *= f.first->Number();
      } else if (f.wide && IsWidePowerOfNumber(f.first, f.last, &b, &e)) {
        constant *= std::pow(static_cast<long double>(b), static_cast<long double>(e));
        anyWide = true;
      } else {
        constantTerm = false;
      }
    }
    // The product is taken in long double. Folding needs at least one wide power and a finite
    // result no larger than DBL_MAX. The cast then rounds it to the nearest double, which may be 0
    // or subnormal.
    if (constantTerm && anyWide && std::isfinite(constant) && std::fabs(constant) <= DBL_MAX) {
      ExprNode* number = NewNumberNode(static_cast<double>(constant));
      *link = number;
      number->next = after;
      *moved = true;
      ExprNode* separator = after;
      while (separator && separator != stop && separator->kind != kNodePlus) separator = separator->next;
      if (!separator || separator == stop) return;
      link = &separator->next;
      continue;
    }
    bool needed = false;
    bool seenWide = false;
    for (const Span& f : factors) {
      if (f.wide) seenWide = true;
      else if (seenWide) needed = true;
    }
    // Only a non-wide factor after a wide one forces a reorder, so an already ordered term stays
    // untouched. The order is kept within each group, and the times nodes are reused in sequence.
    // Example: x*10^400*y becomes x*y*10^400.
    if (plain && needed) {
      std::vector<Span> ordered;
      for (const Span& f : factors) {
        if (!f.wide) ordered.push_back(f);
      }
      for (const Span& f : factors) {
        if (f.wide) ordered.push_back(f);
      }
      *link = ordered[0].first;
      for (size_t i = 0; i + 1 < ordered.size(); ++i) {
        ordered[i].last->next = times[i];
        times[i]->next = ordered[i + 1].first;
      }
      ordered.back().last->next = const_cast<ExprNode*>(after);
      *moved = true;
    }
    // The next term of this level, if any.
    ExprNode* separator = after;
    while (separator && separator != stop && separator->kind != kNodePlus) separator = separator->next;
    if (!separator || separator == stop) return;
    link = &separator->next;
  }
}

}  // namespace

// Only the exact shape number, power, number counts, with last on the exponent. Example: 10^400
// and 10^-400 qualify, but 10^300 and 10^2.5 do not.
bool IsWidePowerOfNumber(const ExprNode* first, const ExprNode* last, double* base, double* exponent) {
  if (!first || first->kind != kNodeNumber || !first->next || first->next->kind != kNodePower) return false;
  const ExprNode* e = first->next->next;
  if (!e || e != last || e->kind != kNodeNumber) return false;
  const double b = first->Number();
  const double n = e->Number();
  if (!std::isfinite(b) || b == 0.0 || n != std::trunc(n) || std::fabs(n) > kLargestExponent) return false;
  const long double magnitude = std::pow(static_cast<long double>(std::fabs(b)), static_cast<long double>(n));
  if (IsNormalMagnitude(magnitude)) return false;
  *base = b;
  *exponent = n;
  return true;
}

// Works on |base| and |exponent|. Example: base 10, exponent 401 gives bits ≈ 3.32, most = 301,
// count = 2, each = 200 and rest = 1, so the factors are 10^201 and 10^200.
std::vector<double> WidePowerFactors(double base, double exponent) {
  const long double b = std::fabs(static_cast<long double>(base));
  const double n = std::fabs(exponent);
  const double bits = std::fabs(std::log2(static_cast<double>(b)));
  // The most that one factor may take of the exponent.
  const double most = bits > 0.0 ? std::fmax(1.0, std::floor(kFactorBits / bits)) : n;
  const double count = std::fmax(1.0, std::ceil(n / most));
  const double each = std::floor(n / count);
  double rest = n - each * count;  // the first factors take one more
  std::vector<double> factors;
  for (double i = 0; i < count; ++i) {
    const double m = each + (rest > 0 ? 1.0 : 0.0);
    if (rest > 0) rest -= 1.0;
    factors.push_back(static_cast<double>(std::pow(b, static_cast<long double>(m))));
  }
  return factors;
}

bool MoveWidePowersLast(ExprNode** head) {
  bool moved = false;
  MoveInLevel(head, nullptr, &moved);
  return moved;
}

bool HoldsWidePower(const ExprNode* first) {
  // Follows every next link, so powers inside groups are found too.
  for (const ExprNode* node = first; node; node = node->next) {
    if (node->kind != kNodeNumber || !node->next || node->next->kind != kNodePower) continue;
    const ExprNode* e = node->next->next;
    double b = 0.0;
    double n = 0.0;
    if (e && IsWidePowerOfNumber(node, e, &b, &n)) return true;
  }
  return false;
}
