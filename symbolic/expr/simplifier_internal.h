#pragma once
// Shared helpers and the passes of the simplifier. Each pass works on the top level of its
// list (groups are simplified by the recursive group pass), rewrites in place, raises the
// changed flag when it alters anything and returns false after a printed failure.
#include <cstdint>
#include <vector>

#include "interpreter/memory/scratch_vector.h"  // the passes' term and factor lists
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/simplifier.h"

inline void MarkChanged() { GetSimplifierState().changed = 1; }

#ifdef KINETRA_CHECKED_SKIPS
inline constexpr bool kCheckedSkips = true;
#else
inline constexpr bool kCheckedSkips = false;
#endif
// Checked builds: a step that a cheap census of the list showed to have nothing to do is run
// anyway on a copy, which it must leave as it was without raising the changed flag; anything
// else stops the program, naming the step and the list.
void CheckSkippedStep(const char* step, const ExprNode* list, bool (*run)(ExprNode*&));
[[noreturn]] void ReportWrongSkip(const char* step, const ExprNode* list);

// A top-level term: first..last inclusive.
struct TermSpan {
  ExprNode* first;
  ExprNode* last;
};
void SplitTopLevelTerms(ExprNode* list, std::vector<TermSpan>& terms);
// Links the terms with plus tokens (the last term's next becomes null); returns the head.
ExprNode* JoinTerms(const std::vector<TermSpan>& terms);

// A factor: base first..baseLast, and, when it has a power, the exponent after baseLast's
// power token up to last.
struct FactorSpan {
  ExprNode* first;
  ExprNode* baseLast;
  ExprNode* last;
  bool HasPower() const { return baseLast != last; }
  ExprNode* Exponent() const { return HasPower() ? baseLast->next->next : nullptr; }
};
void SplitFactors(ExprNode* first, ExprNode* last, std::vector<FactorSpan>& factors);
// Links the factors with times tokens; returns the range of the joined term.
ExprRange JoinFactors(const std::vector<FactorSpan>& factors);
// Joins the factors and links the term between prev and after; returns its range.
ExprRange SpliceJoinedFactors(ExprNode* prev, ExprNode* after, const std::vector<FactorSpan>& factors);
FactorSpan MakeFactorSpan(ExprNode* first);
// True with the value when the factor's exponent is one number (no power: 1).
inline bool NumericExponentOf(const FactorSpan& f, double* e) {
  if (!f.HasPower()) {
    *e = 1.0;
    return true;
  }
  ExprNode* x = f.Exponent();
  if (x && x == f.last && x->kind == kNodeNumber) {
    *e = x->Number();
    return true;
  }
  return false;
}
// A factor that is a function node of the code with its group (no power checked).
bool IsFunctionFactor(const FactorSpan& f, uint8_t code);
// The argument range of a function factor (inside its group), or false.
bool FunctionArgument(const FactorSpan& f, ExprNode** first, ExprNode** last);
// Copy of a factor range; copy of a base with a new numeric exponent (1: no power).
ExprRange CopyFactor(const FactorSpan& f);
ExprRange BuildPower(ExprRange base, double exponent);
// A one-node number list.
inline ExprRange NumberRange(double v) {
  ExprNode* n = NewNumberNode(v);
  return {n, n};
}
// Joins two ranges with an operator token.
ExprRange JoinWith(ExprRange a, uint8_t op, ExprRange b);
// Detaches a copy of a range as a simplified list (changed flag protected); null on failure.
ExprNode* SimplifiedCopy(const ExprNode* first, const ExprNode* last);
// Simplifies a detached list with the caller's changed flag protected.
ExprNode* SimplifyProtected(ExprNode* list);
// Known sign of a factor: 1 non-negative, -1 non-positive, 0 unknown.
int KnownFactorSign(const FactorSpan& f);
// The leading coefficient of a term and whether it is written (number followed by times or
// a lone number).
inline double TermCoefficient(const TermSpan& t, bool* written) {
  if (t.first->kind == kNodeNumber && (t.first == t.last || t.first->next->kind == kNodeTimes)) {
    if (written) *written = true;
    return t.first->Number();
  }
  if (written) *written = false;
  return 1.0;
}
// The term part: the term without its leading number and times (a lone number is its own
// part).
inline TermSpan TermPart(const TermSpan& t) {
  if (t.first != t.last && t.first->kind == kNodeNumber && t.first->next->kind == kNodeTimes) {
    return {t.first->next->next, t.last};
  }
  return t;
}

// The top-level terms of the list as SplitTopLevelTerms finds them and the factors of each as
// SplitFactors finds them, in one walk: the factors of terms[k] are
// factors[starts[k]] up to factors[starts[k + 1]].
void SplitTermsAndFactors(ExprNode* list, std::vector<TermSpan>& terms, std::vector<FactorSpan>& factors,
                          std::vector<uint32_t>& starts);

// Checked builds: the factors of a term handed over from an earlier split, split[0] to
// split[count - 1], must be what splitting the term now finds; anything else stops the
// program, naming the step and the term.
void CheckHandedFactors(const char* step, const TermSpan& t, const FactorSpan* split, size_t count);

// The top-level terms of the list as one pass of a sweep left them, for the next: the number
// pass, the term pass and the sum pass each split the same sum, and between them it mostly
// stays as it was. They are the terms of `head` only while no pass has changed the list since;
// the factors of each term come with them (as SplitTermsAndFactors leaves them).
struct SweepTerms {
  SweepTerms(std::vector<TermSpan>& borrowedTerms, std::vector<FactorSpan>& borrowedFactors,
             std::vector<uint32_t>& borrowedStarts)
      : terms(borrowedTerms), factors(borrowedFactors), starts(borrowedStarts) {}
  std::vector<TermSpan>& terms;
  std::vector<FactorSpan>& factors;
  std::vector<uint32_t>& starts;
  const ExprNode* head = nullptr;  // null: none known
  bool AreTermsOf(const ExprNode* list) const { return head != nullptr && head == list; }
  void Forget() { head = nullptr; }
  void Split(ExprNode* list) { SplitTermsAndFactors(list, terms, factors, starts); }
  const FactorSpan* FactorsOf(size_t term) const { return factors.data() + starts[term]; }
  size_t FactorCountOf(size_t term) const { return starts[term + 1] - starts[term]; }
};

// Only a term that ends with the imaginary unit (i, or c * i) can have an imaginary
// coefficient: the last node of every other term turns it away before it is looked at.
inline bool MayBeImaginaryTerm(const TermSpan& t) { return IsImaginaryUnitNode(t.last); }

bool GroupPass(ExprNode*& list);
// Leaves the terms of the list in known when it could tell them.
bool NumberPass(ExprNode*& list, SweepTerms& known);
bool SignOfGroupsPass(ExprNode*& list);
// Takes the terms from known when they are the list's, and leaves them there when it rewrote
// none of them.
bool TermPass(ExprNode*& list, SweepTerms& known);
// Takes the terms from known when they are the list's, and forgets them.
bool SumPass(ExprNode*& list, SweepTerms& known);
bool FunctionPass(ExprNode*& list);
bool TrigonometricRewrites(ExprNode*& list);
// c*R*z1^2 + c*R*z2^2 of AutoZee variables z1 = cos(u), z2 = sin(u) becomes c*R: 1 when
// rewritten, 0 when not, -1 on failure.
int ZeeSquaresOfOneAngle(ExprNode*& list);
bool CommonDenominatorPass(ExprNode*& list);
// The like-terms pass; sets *changed when it merged anything.
ExprNode* CombineLikeTerms(ExprNode* list, bool* changed);
