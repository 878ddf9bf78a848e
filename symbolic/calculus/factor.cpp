// Factoring: linear and quadratic forms in given Symbols, and collecting the terms that
// hold a given factor.
#include <cmath>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/calculus/expression_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/simplifier_internal.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// A null list, the zero sentinel and an expression whose value is zero all count as zero, so a
// missing remainder from a split reads as nothing left.
bool IsZero(const ExprNode* list) { return !list || IsZeroSentinel(list) || IsZeroValuedExpression(list); }

// The zero sentinel never holds a Symbol; otherwise a dependent of s found anywhere in the list
// also counts.
bool Holds(const ExprNode* list, const Symbol* s) {
  return !IsZeroSentinel(list) && FindSymbolOrDependentInRange(list, nullptr, s, false);
}

// coefficient * factors (a coefficient 1 left out; a compound one in parentheses).
ExprRange TermOf(ExprNode* coefficient, ExprRange factors) {
  // A coefficient that is exactly the number 1 is dropped; any other goes first, in parentheses
  // when compound, so a + b and x give (a + b) * x.
  if (IsNumberExpression(coefficient) && GetNumberNodeValue(coefficient) == 1.0) return factors;
  return JoinWith(ParenthesizeIfCompound(coefficient, true), kNodeTimes, factors);
}

// A fresh node for every use, so each built term owns its own reference node.
ExprRange Reference(Symbol* s) {
  ExprNode* n = NewSymbolNode(s);
  return {n, n};
}

// Prints the numbered message with the Symbol's display name and returns null, so callers can
// write return ReportName(...).
ExprNode* ReportName(const char* number, const Symbol& s) {
  const std::string name = GetSymbolName(s);
  PrintMessage(number, {name.c_str()});
  return nullptr;
}

// An empty sum becomes the zero of the original's order; a scalar result is evaluated and
// simplified; the result is then compacted back to the arena mark taken on entry.
ExprNode* Finish(ExprRange sum, const ExprNode* original, uint64_t mark) {
  ExprNode* result = sum.first ? sum.first : NewZeroOfOrder(original);
  if (GetExpressionType(result) == kTypeScalar) result = EvaluateAndSimplify(result);
  if (!result) return nullptr;
  return CompactExpression(result, mark);
}

}  // namespace

// An empty symbol list leaves the list as it came.
ExprNode* FactorLinearInSymbols(ExprNode* list, const Symbol* symbols, bool deep) {
  const std::vector<Symbol*> listed = ListedSymbols(symbols);
  if (!list || listed.empty()) return list;
  const uint64_t mark = GetNodeArenaMark();
  if (deep) {
    list = SubstituteSymbolValues(list, SubstitutionMode::kValuesInvolving, symbols, nullptr);
    if (!list) return PrintMessage("075"), nullptr;
  }
  // All coefficients come from one pass over the terms, which gives what splitting off one
  // symbol after another gives; where that pass cannot split a term, the symbols are split
  // off one at a time, so that the messages name the first symbol that fails.
  std::vector<ExprNode*> coefficients;
  ExprNode* splitRest = nullptr;
  // The one-pass split is tried only on a non-zero list; on success coefficients[k] belongs to
  // listed[k] and splitRest holds the terms without any listed Symbol.
  const bool split = !IsZero(list) && SplitCoefficientsOfSymbols(list, listed, coefficients, &splitRest);
  // In the one-at-a-time path, rest shrinks after each Symbol, so a later Symbol is split only
  // from the terms the earlier ones left.
  ExprNode* rest = list;
  ExprRange sum;
  for (size_t k = 0; k < listed.size(); ++k) {
    Symbol* s = listed[k];
    ExprNode* remaining = nullptr;
    ExprNode* coefficient;
    if (split) {
      coefficient = coefficients[k];
      WarnIfCoefficientHoldsSymbol(coefficient, s);
    } else {
      // A zero rest gives a zero coefficient without calling the split; a failed split reports 294
      // naming this Symbol.
      coefficient = IsZero(rest) ? GetZeroNode() : SplitCoefficientOfSymbol(rest, s, &remaining);
      if (!coefficient) return ReportName("294", *s);
    }
    // A coefficient that still holds another listed Symbol is refused: 025 names both Symbols,
    // then 294 names this one.
    for (Symbol* other : listed) {
      if (other != s && Holds(coefficient, other)) {
        const std::string a = GetSymbolName(*s), b = GetSymbolName(*other);
        PrintMessage("025", {a.c_str(), b.c_str()});
        return ReportName("294", *s);
      }
    }
    if (remaining) rest = remaining;
    // A zero coefficient adds no term; simplifying can also turn a coefficient into zero, hence
    // the second test.
    if (IsZero(coefficient)) continue;
    coefficient = SimplifyByExpressionType(coefficient, 0, true);
    if (!coefficient) return nullptr;
    if (!IsZero(coefficient)) sum = JoinWith(sum, kNodePlus, TermOf(coefficient, Reference(s)));
  }
  // After the one-pass split, what remains is splitRest, not the list itself.
  if (split) rest = splitRest;
  if (!IsZero(rest)) {
    rest = SimplifyByExpressionType(rest, 0, true);
    if (!rest) return nullptr;
    if (!IsZero(rest)) sum = JoinWith(sum, kNodePlus, {rest, FindLastNode(rest)});
  }
  return Finish(sum, list, mark);
}

// Works on a copy, so the list is only read. Per term, a factor that is the Symbol with no power
// leaves the term in the rest; one with power exactly 2 marks the square; another power, a second
// squared factor, or the Symbol inside any other factor gives 292. Example: 3 * a * x ^ 2 adds 3 *
// a to the coefficient.
ExprNode* GetSquareCoefficient(const ExprNode* list, const Symbol& symbol, ExprNode** restOut) {
  ExprNode* copy = IsZeroSentinel(list) ? GetZeroNode() : CopyExpression(list, nullptr).first;
  std::vector<TermSpan> terms;
  if (!IsZeroSentinel(copy)) SplitTopLevelTerms(copy, terms);
  std::vector<FactorSpan> factors;
  std::vector<TermSpan> rest;
  ExprRange coefficient;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    size_t square = factors.size();
    for (size_t k = 0; k < factors.size(); ++k) {
      const FactorSpan& f = factors[k];
      const bool direct = f.first == f.baseLast && GetNodeSymbol(f.first) == &symbol;
      if (!direct) {
        if (FindSymbolOrDependentInRange(f.first, f.last->next, &symbol, false)) return ReportName("292", symbol);
        continue;
      }
      double e = 1.0;
      if (!f.HasPower()) continue;  // linear: stays in the rest
      // square still equal to factors.size() means no squared factor was seen yet in this term; a
      // second one fails.
      if (!NumericExponentOf(f, &e) || e != 2.0 || square != factors.size()) return ReportName("292", symbol);
      square = k;
    }
    if (square == factors.size()) {
      rest.push_back(t);
      continue;
    }
    std::vector<FactorSpan> others;
    for (size_t k = 0; k < factors.size(); ++k) {
      if (k != square) others.push_back(MakeFactorSpan(CopyFactor(factors[k]).first));
    }
    // A term that was only the square contributes 1.
    ExprRange cofactor = others.empty() ? NumberRange(1.0) : JoinFactors(others);
    coefficient = JoinWith(coefficient, kNodePlus, cofactor);
  }
  // The rest is the terms without a square, or zero when every term had one.
  if (restOut) *restOut = rest.empty() ? GetZeroNode() : JoinTerms(rest);
  return coefficient.first ? coefficient.first : GetZeroNode();
}

// Expands for powers 1 to 2 first, with SetAutoTrigonometry ON and SetAutoFactor OFF only for that
// block. Then, per listed Symbol in order: its square term, its products with each later Symbol,
// its linear term. Example with x, y and x ^ 2 + 2 * x * y + 3 * x + y ^ 2: x gives q 1, l 2 * y +
// 3, rest y ^ 2; y splits 2 off l, leaving 3; the result is x ^ 2, 2 * x * y, 3 * x, y ^ 2.
ExprNode* FactorQuadraticInSymbols(ExprNode* list, const Symbol* symbols, bool deep) {
  const std::vector<Symbol*> listed = ListedSymbols(symbols);
  if (!list || listed.empty()) return list;
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* rest;
  {
    ScopedValue<const char*> trig(GetSettings().autoTrigonometry, kOn);
    ScopedValue<const char*> factor(GetSettings().autoFactor, kOff);
    // ExpandExpression consumes list, so from here on only rest and original are used.
    rest = ExpandExpression(list, 1, 2, symbols, deep);
    if (rest) rest = SimplifyDeep(rest);
    if (!rest) return PrintMessage("293"), nullptr;
  }
  // Kept for Finish, which takes the zero's order from it.
  ExprNode* original = rest;
  ExprRange sum;
  // Simplifies the coefficient, drops it when zero, and fails with 292 when it still holds any
  // listed Symbol; false means a message was printed or simplification failed.
  auto addTerm = [&](ExprNode* coefficient, ExprRange factors) -> bool {
    coefficient = SimplifyByExpressionType(coefficient, 0, true);
    if (!coefficient) return false;
    if (IsZero(coefficient)) return true;
    for (Symbol* s : listed) {
      if (Holds(coefficient, s)) return ReportName("292", *s), false;
    }
    sum = JoinWith(sum, kNodePlus, TermOf(coefficient, factors));
    return true;
  };
  for (size_t c = 0; c < listed.size() && !IsZero(rest); ++c) {
    Symbol* sc = listed[c];
    ExprNode* withoutSquares = nullptr;
    ExprNode* q = GetSquareCoefficient(rest, *sc, &withoutSquares);
    if (!q) return nullptr;
    ExprNode* remaining = nullptr;
    // The linear part l comes from the terms without squares; a zero remainder gives l zero
    // without splitting, and a failed split reports 292.
    ExprNode* l = IsZero(withoutSquares) ? GetZeroNode() : SplitCoefficientOfSymbol(withoutSquares, sc, &remaining);
    if (!l) return ReportName("292", *sc);
    rest = remaining ? remaining : withoutSquares;
    if (!IsZero(q)) {
      ExprRange square = BuildPower(Reference(sc), 2.0);
      if (!addTerm(q, square)) return nullptr;
    }
    // Stops early once l is used up; whatever of l is left afterwards is the linear coefficient of
    // sc.
    for (size_t j = c + 1; j < listed.size() && !IsZero(l); ++j) {
      Symbol* sj = listed[j];
      ExprNode* lRest = nullptr;
      ExprNode* cj = SplitCoefficientOfSymbol(l, sj, &lRest);
      if (!cj) return ReportName("292", *sj);
      if (lRest) l = lRest;
      if (IsZero(cj)) continue;
      if (!addTerm(cj, JoinWith(Reference(sc), kNodeTimes, Reference(sj)))) return nullptr;
    }
    if (!IsZero(l) && !addTerm(l, Reference(sc))) return nullptr;
  }
  if (!IsZero(rest)) {
    // What is left holds none of the listed Symbols and goes last.
    rest = SimplifyByExpressionType(rest, 'I', false);
    if (!rest) return nullptr;
    if (!IsZero(rest)) sum = JoinWith(sum, kNodePlus, {rest, FindLastNode(rest)});
  }
  return Finish(sum, original, mark);
}

namespace {

// Where each factor of the wanted product is among the term's factors (each used once).
bool MatchFactors(const std::vector<FactorSpan>& term, const std::vector<FactorSpan>& wanted, bool withPower,
                  std::vector<size_t>& at) {
  // Greedy: each wanted factor takes the first unused factor of the term that matches. With
  // withPower the whole factor, exponent included, must compare equal; without it only a factor
  // with no power whose base compares equal matches. One unmatched wanted factor fails the whole
  // match.
  at.clear();
  for (const FactorSpan& w : wanted) {
    size_t found = term.size();
    for (size_t k = 0; k < term.size() && found == term.size(); ++k) {
      bool used = false;
      for (size_t a : at) used = used || a == k;
      if (used) continue;
      const FactorSpan& f = term[k];
      const bool same = withPower ? CompareExpressions(f.first, f.last, w.first, w.last) == 0
                                  : !f.HasPower() && CompareExpressions(f.first, f.baseLast, w.first, w.baseLast) == 0;
      if (same) found = k;
    }
    if (found == term.size()) return false;
    at.push_back(found);
  }
  return true;
}

// The group's contents of every group factor factored by f first (function arguments
// stay as they are).
ExprNode* FactorInsideGroups(ExprNode* list, const ExprNode* f) {
  // Copies the list node by node; a group that is not a function's argument list has its contents
  // factored by f, recursively through FactorByExpression, while argument lists are copied
  // unchanged.
  ExprRange out;
  auto append = [&out](ExprRange r) {
    if (!r.first) return;
    if (out.first) {
      out.last->next = r.first;
      out.last = r.last;
    } else {
      out = r;
    }
  };
  const ExprNode* previous = nullptr;
  for (ExprNode* p = list; p; previous = p, p = p->next) {
    if (p->kind == kNodeOpen && !(previous && IsFunctionNodeKind(previous->kind))) {
      ExprNode* close = FindCloseParen(p);
      // An unmatched opening parenthesis fails the whole copy.
      if (!close) return nullptr;
      ExprNode* inner = CopyRange(p->next, FindMatchingParen(p)).first;
      inner = FactorByExpression(inner, f);
      if (!inner) return nullptr;
      append(WrapInParentheses(inner, FindLastNode(inner)));
      p = close;
      continue;
    }
    ExprNode* copy = CopyExprNode(p);
    copy->next = nullptr;
    append({copy, copy});
  }
  return out.first;
}

}  // namespace

ExprNode* CollectTermsWithFactor(ExprNode* list, const ExprNode* factorFirst, const ExprNode* factorLast,
                                 bool withPower) {
  if (!list || !factorFirst || IsZeroSentinel(list)) return nullptr;
  // A null factorLast means the factor runs to the end of its node list.
  ExprRange f = CopyRange(factorFirst, factorLast ? factorLast : FindLastNode(const_cast<ExprNode*>(factorFirst)));
  std::vector<FactorSpan> wanted;
  SplitFactors(f.first, f.last, wanted);
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<TermSpan> kept;
  std::vector<TermSpan> cofactors;
  // SIZE_MAX means no matching term has been met yet.
  size_t at = SIZE_MAX;
  std::vector<FactorSpan> factors;
  std::vector<size_t> hits;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    if (!MatchFactors(factors, wanted, withPower, hits)) {
      kept.push_back(t);
      continue;
    }
    // Cofactors are built from copies, so a list with nothing to collect stays intact.
    std::vector<FactorSpan> rest;
    for (size_t k = 0; k < factors.size(); ++k) {
      bool hit = false;
      for (size_t h : hits) hit = hit || h == k;
      if (!hit) rest.push_back(MakeFactorSpan(CopyRange(factors[k].first, factors[k].last).first));
    }
    ExprRange c = rest.empty() ? NumberRange(1.0) : JoinFactors(rest);
    cofactors.push_back({c.first, c.last});
    // Only the first matching term keeps a slot in kept; the later matches are dropped and their
    // cofactors join it. Example: a * x + b + c * x by x gives x * (a + c) + b.
    if (at == SIZE_MAX) {
      at = kept.size();
      kept.push_back(t);  // the place of the collected term
    }
  }
  // One matching term is nothing to collect.
  if (cofactors.size() < 2) return nullptr;
  ExprRange group = WrapInParentheses(JoinTerms(cofactors), nullptr);
  ExprRange term = JoinWith(CopyRange(f.first, f.last), kNodeTimes, group);
  kept[at] = {term.first, term.last};
  return JoinTerms(kept);
}

// For each candidate base, every term must hold it with a non-zero numeric exponent; the exponent
// with the smallest magnitude, sign kept, is taken out of all terms. Example: x ^ 3 * y + x ^ 2 by
// x takes out x ^ 2, leaving exponents 1 and 0, and the factor with exponent 0 is dropped, so the
// second term becomes 1.
ExprNode* FactorCommonFactors(ExprNode* list, const ExprNode* baseFirst, const ExprNode* baseLast) {
  if (!list || IsZeroSentinel(list)) return nullptr;
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<std::vector<FactorSpan>> split(terms.size());
  for (size_t i = 0; i < terms.size(); ++i) SplitFactors(terms[i].first, terms[i].last, split[i]);
  // The bases to try: the given one, or each reference factor of the first term.
  std::vector<ExprRange> bases;
  // Without a given base, only the single-node Symbol factors of the first term are tried.
  if (baseFirst) {
    bases.push_back({const_cast<ExprNode*>(baseFirst), const_cast<ExprNode*>(baseLast)});
  } else {
    for (const FactorSpan& f : split[0]) {
      if (f.first == f.baseLast && GetNodeSymbol(f.first)) bases.push_back({f.first, f.baseLast});
    }
  }
  // Each term's factors start with nothing taken out; only the matched factor of each term gets
  // the taken exponent.
  std::vector<std::vector<double>> reduce(terms.size());  // per term, per factor: exponent taken out
  for (size_t i = 0; i < terms.size(); ++i) reduce[i].assign(split[i].size(), 0.0);
  ExprRange taken;
  for (const ExprRange& base : bases) {
    double smallest = 0.0;
    std::vector<size_t> where(terms.size(), SIZE_MAX);
    bool everywhere = true;
    // Only the first matching factor in each term is used, and a term without one rules this base
    // out.
    for (size_t i = 0; i < terms.size() && everywhere; ++i) {
      for (size_t k = 0; k < split[i].size(); ++k) {
        const FactorSpan& f = split[i][k];
        double e = 1.0;
        if (CompareExpressions(f.first, f.baseLast, base.first, base.last) != 0 || !NumericExponentOf(f, &e)) continue;
        if (e == 0.0) continue;
        where[i] = k;
        // Magnitude decides: exponents 3 and -2 give -2.
        if (smallest == 0.0 || std::fabs(e) < std::fabs(smallest)) smallest = e;
        break;
      }
      everywhere = where[i] != SIZE_MAX;
    }
    if (!everywhere || smallest == 0.0) continue;
    for (size_t i = 0; i < terms.size(); ++i) reduce[i][where[i]] = smallest;
    taken = JoinWith(taken, kNodeTimes, BuildPower(CopyRange(base.first, base.last), smallest));
  }
  if (!taken.first) return nullptr;
  std::vector<TermSpan> reduced;
  for (size_t i = 0; i < terms.size(); ++i) {
    std::vector<FactorSpan> rest;
    for (size_t k = 0; k < split[i].size(); ++k) {
      const FactorSpan& f = split[i][k];
      double e = 1.0;
      // A factor with nothing taken out, or without a numeric exponent, is copied whole.
      if (reduce[i][k] == 0.0 || !NumericExponentOf(f, &e)) {
        rest.push_back(MakeFactorSpan(CopyRange(f.first, f.last).first));
        continue;
      }
      const double left = e - reduce[i][k];
      // A factor whose exponent drops to 0 disappears; a term left without factors becomes 1.
      if (left != 0.0) rest.push_back(MakeFactorSpan(BuildPower(CopyRange(f.first, f.baseLast), left).first));
    }
    ExprRange t = rest.empty() ? NumberRange(1.0) : JoinFactors(rest);
    reduced.push_back({t.first, t.last});
  }
  ExprRange group = WrapInParentheses(JoinTerms(reduced), nullptr);
  return JoinWith(taken, kNodeTimes, group).first;
}

// Terms are first collected by unit vectors. In each term the factors before the first single-node
// unit-vector factor form the coefficient, which is factored by factor and parenthesized when
// compound; from that factor on, all form the vector part.
ExprNode* FactorVectorCoefficients(ExprNode* list, const ExprNode* factor) {
  list = CollectVectorByUnitVectors(list, nullptr);
  if (!list || IsZeroSentinel(list)) return list;
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<FactorSpan> factors;
  ExprRange out;
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    size_t first = factors.size();
    for (size_t k = 0; k < factors.size() && first == factors.size(); ++k) {
      const Symbol* s = factors[k].first == factors[k].last ? GetNodeSymbol(factors[k].first) : nullptr;
      if (s && s->kind == kKindUnitVector) first = k;
    }
    ExprRange coefficient, vectors;
    for (size_t k = 0; k < factors.size(); ++k) {
      ExprRange copy = CopyRange(factors[k].first, factors[k].last);
      if (k < first) coefficient = JoinWith(coefficient, kNodeTimes, copy);
      else vectors = JoinWith(vectors, kNodeTimes, copy);
    }
    ExprNode* c = coefficient.first ? FactorByExpression(coefficient.first, factor) : nullptr;
    // Only a failure of FactorByExpression fails here; a term without a coefficient is kept as its
    // vector part.
    if (coefficient.first && !c) return nullptr;
    ExprRange term = c ? JoinWith(ParenthesizeIfCompound(c, true), kNodeTimes, vectors) : vectors;
    out = JoinWith(out, kNodePlus, term);
  }
  return out.first ? out.first : NewZeroOfOrder(list);
}

// Vectors go by their coefficients; otherwise groups are factored first. A factor of several
// factors, or one with a power, is collected only where it appears exactly; when nothing is
// collected the list is returned as it is.
ExprNode* FactorByExpression(ExprNode* list, const ExprNode* factor) {
  if (!list || !factor || IsZeroSentinel(list)) return list;
  if (GetExpressionType(list) == kTypeVector) return FactorVectorCoefficients(list, factor);
  list = FactorInsideGroups(list, factor);
  if (!list) return nullptr;
  const ExprNode* factorLast = FindLastNode(const_cast<ExprNode*>(factor));
  const FactorSpan f = MakeFactorSpan(const_cast<ExprNode*>(factor));
  const bool single = f.last == factorLast;
  if (!single || f.HasPower()) {
    ExprNode* collected = CollectTermsWithFactor(list, factor, factorLast, true);
    return collected ? collected : list;
  }
  // A factor without power: the terms that hold its base (to any numeric power) have the
  // smallest power taken out.
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  std::vector<TermSpan> holding, others;
  std::vector<FactorSpan> factors;
  // A term counts as holding the base when any of its factors has that base with a non-zero
  // numeric exponent; every term is copied into one of the two groups.
  for (const TermSpan& t : terms) {
    SplitFactors(t.first, t.last, factors);
    bool has = false;
    for (const FactorSpan& g : factors) {
      double e = 0;
      has = has || (CompareExpressions(g.first, g.baseLast, f.first, f.baseLast) == 0 && NumericExponentOf(g, &e) &&
                    e != 0.0);
    }
    ExprRange copy = CopyRange(t.first, t.last);
    (has ? holding : others).push_back({copy.first, copy.last});
  }
  // With fewer than two holding terms, or no common power, the list is returned unchanged.
  if (holding.size() < 2) return list;
  ExprNode* common = FactorCommonFactors(JoinTerms(holding), f.first, f.baseLast);
  if (!common) return list;
  // The factored terms come first, followed by the others in order. Example: x ^ 2 * a + x * b + c
  // by x gives x * (x * a + b) + c.
  std::vector<TermSpan> result{{common, FindLastNode(common)}};
  result.insert(result.end(), others.begin(), others.end());
  return JoinTerms(result);
}
