#include "symbolic/expr/matrix_among_vectors.h"

#include <string>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/simplifier_internal.h"

namespace {

constexpr int kGroupDepthLimit = 64;

bool IsVectorLikeKind(uint8_t kind) { return kind >= kKindUnitVector && kind <= kKindTriadic; }

bool RangeHolds(const ExprNode* first, const ExprNode* last, bool matrix) {
  for (const ExprNode* p = first; p; p = p->next) {
    if (matrix ? p->kind == kNodeMatrix : IsVectorLikeKind(p->kind)) return true;
    if (p == last) break;
  }
  return false;
}

char KindOf(const ExprNode* first, const ExprNode* last) {
  return GetExpressionKind(CopyRange(first, last).first);
}

const char* KindWord(char kind) {
  return kind == kTypeTriadic ? "triadic" : kind == kTypeDyadic ? "dyadic" : "vector";
}

enum class Mix : uint8_t { kNone, kReported };

Mix ReportInList(ExprNode* list, const std::string& text, int depth);

// A term holding a matrix and a vector-like factor. A term that meets its matrix before any
// vector is a matrix term (its cells take the vectors); it mixes only through the sum it
// stands in. A term that meets a vector first multiplies or divides that by the matrix.
Mix ReportInTerm(const TermSpan& term, const std::string& text, int depth) {
  std::vector<FactorSpan> factors;
  SplitFactors(term.first, term.last, factors);
  const ExprNode* vectorFactorsEnd = nullptr;
  for (const FactorSpan& f : factors) {
    const bool vector = RangeHolds(f.first, f.last, false);
    const bool matrix = RangeHolds(f.first, f.last, true);
    if (vector && matrix) {
      // A group that mixes them inside is reported for what it holds; one that does not is
      // a matrix of vectors, a matrix factor like any other.
      ExprNode* inner = f.first->kind == kNodeOpen ? FindMatchingParen(f.first) : nullptr;
      if (f.HasPower() || !inner || inner == f.first || depth >= kGroupDepthLimit) {
        const std::string factorText = ExpressionToText(CopyRange(f.first, f.last).first);
        PrintMessage("988", {factorText.c_str()});
        return Mix::kReported;
      }
      if (ReportInList(CopyRange(f.first->next, inner).first, text, depth + 1) == Mix::kReported) {
        return Mix::kReported;
      }
    } else if (vector) {
      vectorFactorsEnd = f.last;
      continue;
    }
    if (!matrix) continue;
    if (!vectorFactorsEnd) return Mix::kNone;
    const char* kind = KindWord(KindOf(term.first, vectorFactorsEnd));
    double exponent = 1.0;
    const bool plain = !IsFunctionNodeKind(f.first->kind) && RangeHolds(f.first, f.baseLast, true) &&
                       NumericExponentOf(f, &exponent);
    if (!plain) {
      PrintMessage("198");
    } else {
      PrintMessage(exponent < 0 ? "644" : "643", {kind, text.c_str()});
    }
    return Mix::kReported;
  }
  return Mix::kNone;
}

Mix ReportInList(ExprNode* list, const std::string& text, int depth) {
  std::vector<TermSpan> terms;
  SplitTopLevelTerms(list, terms);
  for (const TermSpan& t : terms) {
    if (!RangeHolds(t.first, t.last, true) || !RangeHolds(t.first, t.last, false)) continue;
    if (ReportInTerm(t, text, depth) == Mix::kReported) return Mix::kReported;
  }
  // A sum: the kind of its first vector-like term without a matrix names what is added.
  for (const TermSpan& t : terms) {
    if (RangeHolds(t.first, t.last, true) || !RangeHolds(t.first, t.last, false)) continue;
    const char kind = KindOf(t.first, t.last);
    PrintMessage(kind == kTypeDyadic || kind == kTypeTriadic ? "905" : "902", {text.c_str()});
    return Mix::kReported;
  }
  if (depth > 0) return Mix::kNone;
  PrintMessage("902", {text.c_str()});
  return Mix::kReported;
}

}  // namespace

bool ReportMatrixAmongVectors(const ExprNode* list) {
  if (!list) return false;
  const std::string text = ExpressionToText(list);
  ReportInList(CopyExpression(list, nullptr).first, text, 0);
  return false;
}
