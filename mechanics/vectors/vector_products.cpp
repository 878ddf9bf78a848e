/*
 * Forms dot and cross products of vectors, dyadics and triadics, and converts them to and from
 * frame components. Each operand is split into VectorTerms, and the last unit vector of a left
 * term meets the first of a right term in ProductOfUnits. That function uses the rotation matrix
 * between their frames, cached for the product, or an assigned unit-vector value. Results are
 * rebuilt with BuildCollectedVector and compacted to a node-arena mark taken at entry. Magnitudes,
 * angles, component matrices and the dyadic helpers are built on these products and on
 * ExpressVectorInFrame.
 */
#include "mechanics/vectors/vector_products.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/assignment/message_arguments.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/kind_mismatch.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"

namespace {

// The number of degrees in one radian, 180/pi, used to convert the acos result.
constexpr double kDegreesPerRadian = 57.29577951308232;

Symbol* ZeroVector() { return GetZeroVectorPointer(); }
Symbol* UnitDyadic() { return GetUnitDyadicPointer(); }
// The zero vector, the unit dyadic and the split unit dyad are built-in records of no frame; the
// frame paths below skip them.
bool IsBuiltinUnit(const Symbol* s) { return s == ZeroVector() || s == UnitDyadic() || s == GetSplitUnitDyadPointer(); }

// The axis, 0, 1 or 2, is read as rows modulo 3.
unsigned Axis(const Symbol& s) { return s.rows % 3; }
// k is taken modulo 3, so the axis wraps: for a vector on axis 2, k = 3 gives the vector on axis
// 0.
Symbol& AxisOf(Symbol& s, unsigned k) {
  // The three basis vectors of a frame are consecutive records in axis order.
  return *(&s - Axis(s) + (k % 3));
}

// A null coefficient stands for 1 throughout this file.
VectorTerm UnitTerm(ExprNode* coefficient, Symbol* a, Symbol* b = nullptr) {
  VectorTerm t;
  t.coefficient = coefficient;
  t.units[t.count++] = a;
  if (b) t.units[t.count++] = b;
  return t;
}

// The dyadic v_{j+2} v_{j+1} - v_{j+1} v_{j+2}: 1>> x v and v x 1>> for the basis vector v.
void UnitDyadicCross(Symbol& v, std::vector<VectorTerm>& out) {
  Symbol& next = AxisOf(v, Axis(v) + 1);
  Symbol& after = AxisOf(v, Axis(v) + 2);
  // For v on axis 0 (x), after is z and next is y, giving z y - y z.
  out.push_back(UnitTerm(nullptr, &after, &next));
  out.push_back(UnitTerm(NewNumberNode(-1.0), &next, &after));
}

// The rotation matrices of frame pairs met during one product, looked up once each.
class RotationCache {
 public:
  // This is a linear search over the pairs met so far, and the pair is ordered, so (A, B) and (B,
  // A) are separate entries. A null matrix is cached too, so a missing relation is searched for
  // only once per product.
  Symbol* Get(FrameObject& a, FrameObject& b) {
    for (const Entry& e : entries_) {
      if (e.a == &a && e.b == &b) return e.matrix;
    }
    Symbol* matrix = GetRotationMatrixBetween(a, b, false);
    entries_.push_back({&a, &b, matrix});
    return matrix;
  }

 private:
  struct Entry {
    FrameObject* a;
    FrameObject* b;
    Symbol* matrix;
  };
  std::vector<Entry> entries_;
};

// A missing or zero cell comes back as the shared zero node; any other cell is copied, so the
// caller may consume it.
ExprNode* Element(const Symbol& m, unsigned r, unsigned c) {
  const ExprNode* cell = GetMatrixCellAt(m, r, c);
  if (!cell || IsZeroExpression(cell)) return GetZeroNode();
  return CopyExpression(cell, nullptr).first;
}

bool ProductOfUnits(Symbol& u, Symbol& v, VectorProductCode code, RotationCache& cache, std::vector<VectorTerm>& out);

// Retry with a unit vector's assigned value when no rotation relates the frames.
bool ProductThroughValue(Symbol& u, Symbol& v, VectorProductCode code, std::vector<VectorTerm>& out, bool* tried) {
  *tried = false;
  // Only one value is used: u's when it has one, else v's. *tried tells the caller a value was
  // used, so that path's own failure is not also reported as a missing relation.
  const ExprNode* uValue = GetSymbolValue(u);
  const ExprNode* vValue = uValue ? nullptr : GetSymbolValue(v);
  if (!uValue && !vValue) return false;
  *tried = true;
  ExprNode* left = uValue ? CopyExpression(uValue, nullptr).first : NewSymbolNode(&u);
  ExprNode* right = vValue ? CopyExpression(vValue, nullptr).first : NewSymbolNode(&v);
  ExprNode* result = DotOrCrossVectors(left, right, code);
  return result && SplitVectorTerms(result, out);
}

bool ProductOfUnits(Symbol& u, Symbol& v, VectorProductCode code, RotationCache& cache, std::vector<VectorTerm>& out) {
  const bool dot = code == VectorProductCode::kDot;
  // The zero vector is tested first: 1>> x 0> is the zero dyadic, not an error.
  if (&u == ZeroVector() || &v == ZeroVector()) return true;
  if (&u == UnitDyadic() || &v == UnitDyadic()) {
    // 1>> . 1>> is 1>>; the cross product of two unit dyadics is refused with a message.
    if (&u == UnitDyadic() && &v == UnitDyadic()) {
      if (!dot) return PrintMessage("165"), false;
      out.push_back(UnitTerm(nullptr, UnitDyadic()));
      return true;
    }
    // 1>> . v and v . 1>> are both v. Both cross products give the same dyadic from
    // UnitDyadicCross: for v = x, v x 1>> = (x x y) y + (x x z) z = z y - y z.
    Symbol& other = &u == UnitDyadic() ? v : u;
    if (dot) {
      out.push_back(UnitTerm(nullptr, &other));
    } else {
      UnitDyadicCross(other, out);
    }
    return true;
  }
  // The same record name means the same frame, so the product follows from the axes alone. For a
  // cross product, u = y and v = x give -z through the first branch, and u = z, v = x give y
  // through the second.
  if (u.name == v.name) {
    const unsigned i = Axis(u), j = Axis(v);
    if (dot) {
      // A term with no unit vectors and no coefficient is the scalar 1, as in x . x = 1.
      if (i == j) out.push_back(VectorTerm{});
      return true;
    }
    if (i == j) return true;
    if (i == (j + 1) % 3) {
      out.push_back(UnitTerm(NewNumberNode(-1.0), &AxisOf(v, j + 2)));
    } else {
      out.push_back(UnitTerm(nullptr, &AxisOf(v, j + 1)));
    }
    return true;
  }
  FrameObject* a = FindFrameOfBasisVector(u);
  FrameObject* b = FindFrameOfBasisVector(v);
  // If either unit vector has no frame, the rotation path is skipped.
  Symbol* r = a && b ? cache.Get(*a, *b) : nullptr;
  // With no rotation matrix and no value to fall back on, two messages are printed and the product
  // fails. When a value was tried, its own failure stands without them.
  if (!r) {
    bool tried = false;
    if (ProductThroughValue(u, v, code, out, &tried)) return true;
    if (tried) return false;
    PrintMessage("159", {u.name ? u.name : "?", v.name ? v.name : "?"});
    const std::string un = GetSymbolName(u), vn = GetSymbolName(v);
    return PrintMessage("160", {dot ? "Dot" : "Cross", un.c_str(), vn.c_str()}), false;
  }
  // The dot product is element (i, j) of r, and nothing is added when that element is zero.
  const unsigned i = Axis(u), j = Axis(v);
  if (dot) {
    ExprNode* e = Element(*r, i, j);
    if (!IsZeroExpression(e)) out.push_back(VectorTerm{e});
    return true;
  }
  // Expressed in the frame whose matrix line has more zeros, so the result stays short.
  unsigned rowZeros = 0, columnZeros = 0;
  // Row i holds u's components along v's basis, and column j holds v's components along u's basis.
  for (unsigned k = 0; k < 3; ++k) {
    rowZeros += IsZeroExpression(GetMatrixCellAt(*r, i, k)) ? 1 : 0;
    columnZeros += IsZeroExpression(GetMatrixCellAt(*r, k, j)) ? 1 : 0;
  }
  // Zero coefficients add no term; a negative sign multiplies the coefficient by -1.
  auto add = [&out](ExprNode* c, double sign, Symbol& unit) {
    if (IsZeroExpression(c)) return;
    if (sign < 0) c = MultiplyInfixExpressionByNumber(c, -1.0);
    out.push_back(UnitTerm(c, &unit));
  };
  // With more zeros in column j, v = sum of r(k, j) u_k is crossed from the left by u_i, leaving
  // the terms k = i+1 (giving +u_{i+2}) and k = i+2 (giving -u_{i+1}). Otherwise, and on a tie, u
  // is written in v's frame from row i.
  if (columnZeros > rowZeros) {
    add(Element(*r, (i + 1) % 3, j), 1.0, AxisOf(u, i + 2));
    add(Element(*r, (i + 2) % 3, j), -1.0, AxisOf(u, i + 1));
  } else {
    add(Element(*r, i, (j + 1) % 3), -1.0, AxisOf(v, j + 2));
    add(Element(*r, i, (j + 2) % 3), 1.0, AxisOf(v, j + 1));
  }
  return true;
}

// A null factor counts as 1, so the other factor is returned unchanged.
ExprNode* Times(ExprNode* a, ExprNode* b) {
  if (!a) return b;
  if (!b) return a;
  return MultiplyExpressions(a, b);
}

ExprNode* CopyOrNull(const ExprNode* c) { return c ? CopyExpression(c, nullptr).first : nullptr; }

bool IsVectorLikeType(char type) {
  return type == kTypeVector || type == kTypeDyadic || type == kTypeTriadic;
}

// Only vectors, dyadics and triadics pass. A null operand fails with no message here, and any
// other kind is reported as a kind mismatch.
bool CheckVectorOperand(const ExprNode* list, const char* context) {
  if (list && IsVectorLikeType(GetExpressionKind(list))) return true;
  if (list) ReportExpressionKindMismatch(list, kTypeVector, context, nullptr);
  return false;
}

// The order comes from the first term that has unit vectors; scalar terms such as the 1 of x . x
// are skipped. The result is 0 when no term has any unit vectors.
int OrderOfTerms(const std::vector<VectorTerm>& terms) {
  for (const VectorTerm& t : terms) {
    if (t.count) return t.Order();
  }
  return 0;
}

}  // namespace

// The mark is taken before the cache and the terms, so everything the product builds is compacted
// away except its result.
ExprNode* DotOrCrossUnitVectors(Symbol& u, Symbol& v, VectorProductCode code) {
  const uint64_t mark = GetNodeArenaMark();
  RotationCache cache;
  std::vector<VectorTerm> terms;
  if (!ProductOfUnits(u, v, code, cache, terms)) return nullptr;
  // The order is the sum of the operands' orders minus 2 for a dot or 1 for a cross, with a unit
  // dyadic counting as 2. x . 1>> gives 1 + 2 - 2 = 1, and x x 1>> gives 2.
  const int order = (&u == UnitDyadic() ? 2 : 1) + (&v == UnitDyadic() ? 2 : 1) - (code == VectorProductCode::kDot ? 2 : 1);
  return CompactExpression(BuildCollectedVector(terms, order, false), mark);
}

namespace {

// Term by term: the last unit vector of each left term with the first of each right term.
ExprNode* ProductOfSplitVectors(const std::vector<VectorTerm>& left, const ExprNode* b, VectorProductCode code,
                                uint64_t mark) {
  const char* name = code == VectorProductCode::kDot ? "Dot" : "Cross";
  std::vector<VectorTerm> right;
  if (!SplitVectorTerms(b, right)) return nullptr;
  // For example, a dyadic dotted with a vector has order 2 + 1 - 2 = 1.
  const int order = OrderOfTerms(left) + OrderOfTerms(right) - (code == VectorProductCode::kDot ? 2 : 1);
  RotationCache cache;
  std::vector<VectorTerm> result, product;
  for (const VectorTerm& l : left) {
    // Terms without unit vectors have nothing to join and are skipped.
    if (!l.count) continue;
    for (const VectorTerm& r : right) {
      if (!r.count) continue;
      product.clear();
      if (!ProductOfUnits(*l.units[l.count - 1], *r.units[0], code, cache, product)) return nullptr;
      for (VectorTerm& p : product) {
        VectorTerm t;
        // Coefficients are copied because each left and right term takes part in several products.
        t.coefficient = Times(Times(CopyOrNull(l.coefficient), CopyOrNull(r.coefficient)), p.coefficient);
        // A joined term holds the left term's units except its last, the product's units, and the
        // right term's units except its first. (a b) . (c d) gives (b . c) a d, with two units. A
        // term longer than kMaxTermUnitVectors stops the product with message 988.
        if (l.count - 1 + p.count + r.count - 1 > kMaxTermUnitVectors) return PrintMessage("988", {name}), nullptr;
        for (uint8_t k = 0; k + 1 < l.count; ++k) t.units[t.count++] = l.units[k];
        for (uint8_t k = 0; k < p.count; ++k) t.units[t.count++] = p.units[k];
        for (uint8_t k = 1; k < r.count; ++k) t.units[t.count++] = r.units[k];
        result.push_back(t);
      }
    }
  }
  return CompactExpression(BuildCollectedVector(result, order, false), mark);
}

}  // namespace

ExprNode* DotOrCrossVectors(const ExprNode* a, const ExprNode* b, VectorProductCode code) {
  const char* name = code == VectorProductCode::kDot ? "Dot" : "Cross";
  if (!CheckVectorOperand(a, name) || !CheckVectorOperand(b, name)) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  std::vector<VectorTerm> left;
  if (!SplitVectorTerms(a, left)) return nullptr;
  return ProductOfSplitVectors(left, b, code, mark);
}

// a.split records that a.terms is already filled, so repeated products with the same left operand
// split it only once.
ExprNode* DotOrCrossWithSplitOperand(SplitVectorOperand& a, const ExprNode* b, VectorProductCode code) {
  const char* name = code == VectorProductCode::kDot ? "Dot" : "Cross";
  // The operand does not change between products: once it has passed, it passes again.
  if ((!a.split && !CheckVectorOperand(a.list, name)) || !CheckVectorOperand(b, name)) return nullptr;
  // The operand's terms stay below the mark: every product reads them.
  if (!a.split) {
    if (!SplitVectorTerms(a.list, a.terms)) return nullptr;
    a.split = true;
  }
  return ProductOfSplitVectors(a.terms, b, code, GetNodeArenaMark());
}

ExprNode* ExpressVectorInFrame(const ExprNode* vector, FrameObject& frame) {
  if (!vector) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  std::vector<VectorTerm> terms;
  if (!SplitVectorTerms(vector, terms)) return nullptr;
  const int order = OrderOfTerms(terms);
  // A value with no unit vectors is copied unchanged.
  if (order == 0) return CompactExpression(CopyExpression(vector, nullptr).first, mark);
  RotationCache cache;
  std::vector<VectorTerm> expressed;
  for (const VectorTerm& t : terms) {
    // partial starts as the coefficient alone and is multiplied out one unit vector at a time,
    // keeping the units in their order.
    std::vector<VectorTerm> partial{VectorTerm{CopyOrNull(t.coefficient)}};
    for (uint8_t k = 0; k < t.count; ++k) {
      Symbol* u = t.units[k];
      std::vector<VectorTerm> components;
      // Built-in units, F's own basis vectors and unit vectors outside any frame basis are kept as
      // they are. Any other basis vector u becomes the sum of (u . f_k) f_k, with zero dots
      // dropped.
      if (IsBuiltinUnit(u) || u->name == frame.name || !IsFrameBasisVector(*u)) {
        components.push_back(UnitTerm(nullptr, u));
      } else {
        for (unsigned axis = 0; axis < 3; ++axis) {
          std::vector<VectorTerm> dot;
          if (!ProductOfUnits(*u, frame.basis[axis], VectorProductCode::kDot, cache, dot)) return nullptr;
          // Each term of the dot becomes a coefficient on f_k.
          for (VectorTerm& d : dot) components.push_back(UnitTerm(d.coefficient, &frame.basis[axis]));
        }
      }
      std::vector<VectorTerm> next;
      for (const VectorTerm& p : partial) {
        for (const VectorTerm& c : components) {
          VectorTerm n = p;
          n.coefficient = Times(CopyOrNull(p.coefficient), CopyOrNull(c.coefficient));
          for (uint8_t m = 0; m < c.count && n.count < kMaxTermUnitVectors; ++m) n.units[n.count++] = c.units[m];
          next.push_back(n);
        }
      }
      // After each unit, partial holds every combination so far, so a dyadic term with two foreign
      // units can grow to 9 terms.
      partial.swap(next);
    }
    expressed.insert(expressed.end(), partial.begin(), partial.end());
  }
  return CompactExpression(BuildCollectedVector(expressed, order, false), mark);
}

bool CanExpressVectorInFrame(const ExprNode* vector, FrameObject& frame) {
  // A collected vector names each frame's basis vectors in several terms: the path search,
  // which walks the whole relation list, is done once per frame met.
  std::vector<const FrameObject*> joined;
  // The value is walked as a linked list of nodes, and only unit-vector nodes count.
  for (const ExprNode* n = vector; n; n = n->next) {
    if (n->kind != kKindUnitVector) continue;
    const Symbol* u = n->GetSymbol();
    if (!u || IsBuiltinUnit(u) || u->name == frame.name) continue;
    // A unit vector that is not a frame basis vector, or whose frame is not found, makes the
    // answer false.
    if (!IsFrameBasisVector(*u)) return false;
    FrameObject* other = FindFrameOfBasisVector(*u);
    if (!other) return false;
    if (std::find(joined.begin(), joined.end(), other) != joined.end()) continue;
    if (!HasRelationPath(other->name, frame.name, '^')) return false;
    joined.push_back(other);
  }
  return true;
}

// Frame names are compared by pointer, not by text.
FrameObject* GetSoleFrameOfVector(const ExprNode* vector, uint32_t* count) {
  const char* name = nullptr;
  bool several = false;
  uint32_t n = 0;
  for (const ExprNode* p = vector; p; p = p->next) {
    if (p->kind != kKindUnitVector) continue;
    const Symbol* u = p->GetSymbol();
    if (!u || IsBuiltinUnit(u) || !u->name) continue;
    ++n;
    if (!name) {
      name = u->name;
    } else if (name != u->name) {
      several = true;
    }
  }
  // count includes every non-built-in unit-vector node, repeats included, and is set even when the
  // result is null.
  if (count) *count = n;
  return name && !several ? FindBodyOrFrame(name) : nullptr;
}

// With legacy defaults or no preferred frame, the plain cross product is used. Otherwise, when
// both operands lie in single frames, the other operand is first expressed in the preferred frame
// if the preferred operand has at least as many unit-vector nodes. For example, a in N with 3
// nodes, b in B with 2 and N preferred: b is expressed in N.
ExprNode* CrossInPreferredFrame(const ExprNode* a, const ExprNode* b, FrameObject* preferred) {
  if (!preferred || GetSettings().legacyDefaults) return CrossVectors(a, b);
  uint32_t ca = 0, cb = 0;
  FrameObject* fa = GetSoleFrameOfVector(a, &ca);
  FrameObject* fb = GetSoleFrameOfVector(b, &cb);
  if (fa && fb && fa == preferred && ca >= cb) {
    ExprNode* expressed = ExpressVectorInFrame(b, *fa);
    return expressed ? CrossVectors(a, expressed) : nullptr;
  }
  if (fa && fb && fb == preferred && cb >= ca) {
    ExprNode* expressed = ExpressVectorInFrame(a, *fb);
    return expressed ? CrossVectors(expressed, b) : nullptr;
  }
  return CrossVectors(a, b);
}

namespace {

// The sum of the absolute measure numbers of a vector whose measure numbers are all real
// numbers; a negative number otherwise (a symbolic or complex measure number).
double SumOfRealMeasureNumbers(const ExprNode* vector) {
  const NodeArenaMarkGuard mark;
  std::vector<VectorTerm> terms;
  {
    // Messages are silenced, so a split failure just means the vector is not real.
    const QuietMessagesScope quiet;
    if (!SplitVectorTerms(vector, terms)) return -1.0;
  }
  double sum = 0.0;
  for (const VectorTerm& t : terms) {
    const ExprNode* c = t.coefficient;
    if (!c) {
      // A missing coefficient counts as 1.
      sum += 1.0;
    } else if (c->kind == kNodeNumber && !c->next) {
      sum += std::fabs(c->Number());
    } else if (!IsZeroSentinel(c)) {
      return -1.0;
    }
  }
  return sum;
}

// The square of a real vector is a sum of squares: a negative number there is rounding
// (a vector that is zero, written across frames whose rotations are numbers), and is 0.
ExprNode* WithoutNegativeRounding(ExprNode* square, const ExprNode* vector) {
  if (!square || IsZeroSentinel(square) || square->kind != kNodeNumber || square->next) return square;
  const double value = square->Number();
  if (value >= 0.0) return square;
  const double scale = SumOfRealMeasureNumbers(vector);
  // A negative square counts as 0 when its size is at most 1e-12 times the squared sum; a sum of 2
  // lets values down to -4e-12 through.
  if (scale > 0.0 && -value <= 1e-12 * scale * scale) return NewNumberNode(0.0);
  return square;
}

}  // namespace

// The copy is put through AutoZee before squaring when AutoZee is on, and the square is put
// through again only when zeeResult is set.
ExprNode* GetMagnitudeSquared(const ExprNode* vector, bool zeeResult) {
  if (!vector) return nullptr;
  ExprNode* v = CopyExpression(vector, nullptr).first;
  const bool zee = GetSettings().autoZee == kOn;
  if (zee) v = ApplyAutoZee(v, 0);
  ExprNode* square = v ? WithoutNegativeRounding(DotVectors(v, v), v) : nullptr;
  if (square && zee && zeeResult) square = ApplyAutoZee(square, 0);
  return square;
}

ExprNode* GetMagnitudeToPower(const ExprNode* vector, double x, bool zeeResult) {
  // A power of 0 gives 1 at once, for a zero vector too, without forming the square.
  if (x == 0.0) return NewNumberNode(1.0);
  ExprNode* square = GetMagnitudeSquared(vector, zeeResult);
  if (!square) return nullptr;
  // The power is applied to the square, so x = 1 raises the square to 0.5.
  return EvaluateAndSimplify(RaiseToNumericPower(square, 0.5 * x, false));
}

ExprNode* MakeUnitVector(const ExprNode* vector, const ExprNode* magnitude) {
  if (!CheckVectorOperand(vector, "GetUnitVector")) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  // A given magnitude is used as it is, without being checked against the vector.
  ExprNode* m = magnitude ? CopyExpression(magnitude, nullptr).first : GetMagnitudeToPower(vector, 1.0, true);
  if (!m) return nullptr;
  // The vector is multiplied by the magnitude to the power -1, then collected by unit vectors.
  ExprNode* quotient = MultiplyExpressions(CopyExpression(vector, nullptr).first, RaiseToNumericPower(m, -1.0, false));
  ExprNode* result = quotient ? CollectVectorByUnitVectors(quotient, nullptr) : nullptr;
  if (result && GetSettings().autoZee == kOn) result = ApplyAutoZee(result, 0);
  return CompactExpression(result, mark);
}

namespace {

// A vector that is one unit vector, optionally times -1: its magnitude is 1.
bool IsSignedUnitVector(const ExprNode* v) {
  if (!v) return false;
  // Matches the node sequence -1, times, unit vector, with nothing following.
  if (IsMinusOneNode(v) && v->next && v->next->kind == kNodeTimes) v = v->next->next;
  return v && v->kind == kKindUnitVector && !v->next && !IsBuiltinUnit(v->GetSymbol());
}

// The function node is followed by its argument in parentheses; when WrapInParentheses gives
// nothing, "(0)" is used.
ExprNode* FunctionOf(uint8_t code, ExprNode* argument) {
  ExprNode* fn = NewFunctionNode(code);
  ExprRange group = WrapInParentheses(argument, FindLastNode(argument));
  if (!group.first) {
    ExprNode* open = NewOperatorNode(kNodeOpen);
    ExprNode* close = NewOperatorNode(kNodeClose);
    open->next = NewNumberNode(0.0);
    open->next->next = close;
    group = {open, close};
  }
  fn->next = group.first;
  return fn;
}

// The cosine of the angle, when it is a number, kept within [-1, 1]: for parallel vectors
// rounding leaves it a few units of the last place off 1, where acos turns that into an
// angle of 1.5E-08 (or into no real angle at all).
ExprNode* WithinCosineRange(ExprNode* cosine) {
  if (!cosine || IsZeroSentinel(cosine) || cosine->kind != kNodeNumber || cosine->next) return cosine;
  const double c = cosine->Number();
  constexpr double kRounding = 8 * std::numeric_limits<double>::epsilon();
  // The allowed band is 8 epsilon below 1 (about 1.8e-15) and 1e-10 above it. Both
  // 0.9999999999999999 and 1.00000000001 become 1.
  if (std::fabs(c) >= 1.0 - kRounding && std::fabs(c) <= 1.0 + 1e-10) return NewNumberNode(c > 0 ? 1.0 : -1.0);
  return cosine;
}

}  // namespace

ExprNode* GetAngleBetweenVectors(const ExprNode* a, const ExprNode* b, const ExprNode* axis, bool degrees,
                                 const char* command, const char* const* names) {
  if (!command) command = "GetAngleBetweenVectors";
  if (!CheckVectorOperand(a, command) || !CheckVectorOperand(b, command)) return nullptr;
  const uint64_t mark = GetNodeArenaMark();
  // For a signed unit vector the squared magnitude is known to be 1 and is not formed.
  const bool unitA = IsSignedUnitVector(a), unitB = IsSignedUnitVector(b);
  ExprNode* squares[2] = {nullptr, nullptr};
  const ExprNode* operands[2] = {a, b};
  for (int k = 0; k < 2; ++k) {
    if (k == 0 ? unitA : unitB) continue;
    squares[k] = GetMagnitudeSquared(operands[k], false);
    if (!squares[k]) return nullptr;
    // A zero vector has no direction, so no angle to another: the cosine would divide by
    // its length.
    if (IsZeroExpression(squares[k]) || IsZeroValuedExpression(operands[k])) {
      std::string text = names && names[k] ? names[k] : k == 0 ? "the first vector" : "the second vector";
      // The arena goes back to the entry mark before the message, dropping the squares made so
      // far.
      SetNodeArenaMark(mark);
      PrintMessage("671", {command, text.c_str()});
      return nullptr;
    }
  }
  ExprNode* dot = DotVectors(a, b);
  if (!dot) return nullptr;
  // A zero-sentinel dot becomes the number 0, so perpendicular vectors give acos(0).
  if (IsZeroSentinel(dot)) dot = NewNumberNode(0.0);
  ExprNode* argument = dot;
  // When both operands are signed unit vectors, the dot itself is the cosine. Otherwise it is
  // divided by the square root of the product of the squares formed: a = 3x and b = 2x give 6 /
  // sqrt(9 * 4) = 1, so acos(1).
  if (!(unitA && unitB)) {
    ExprNode* product = squares[0];
    if (squares[1]) product = product ? MultiplyExpressions(product, squares[1]) : squares[1];
    if (!product) return nullptr;
    argument = MultiplyExpressions(dot, RaiseToNumericPower(product, -0.5, false));
    argument = argument ? WithinCosineRange(EvaluateAndSimplify(argument)) : nullptr;
    if (!argument) return nullptr;
  }
  ExprNode* angle = FunctionOf(kFnAcos, argument);
  // With an axis, the angle is multiplied by kFnSign0IsPositive1 applied to axis . (a x b).
  if (axis) {
    ExprNode* cross = CrossVectors(a, b);
    ExprNode* triple = cross ? DotVectors(axis, cross) : nullptr;
    if (!triple) return nullptr;
    if (IsZeroSentinel(triple)) triple = NewNumberNode(0.0);
    angle = MultiplyExpressions(FunctionOf(kFnSign0IsPositive1, triple), angle);
  }
  if (degrees) {
    // In degrees, the angle is multiplied by the conversion factor, with the warning given once
    // per line.
    WarnOncePerLine("radians", "degrees", true);
    angle = MultiplyExpressions(NewNumberNode(kDegreesPerRadian), angle);
  }
  return CompactExpression(EvaluateAndSimplify(angle), mark);
}

namespace {

// The coefficient of the tuple (axes of the frame) in the collected expression, or 0.
ExprNode* ComponentOf(const std::vector<VectorTerm>& terms, FrameObject& frame, const unsigned* axes, int n) {
  // Sums the coefficients of every term whose units match the tuple in order. A missing
  // coefficient counts as 1, and no match gives zero.
  ExprNode* sum = nullptr;
  for (const VectorTerm& t : terms) {
    if (t.count != n) continue;
    bool match = true;
    for (int k = 0; k < n && match; ++k) match = t.units[k] == &frame.basis[axes[k]];
    if (!match) continue;
    ExprNode* c = t.coefficient ? CopyExpression(t.coefficient, nullptr).first : NewNumberNode(1.0);
    sum = sum ? AddExpressions(sum, c, '+', false) : c;
  }
  return sum ? EvaluateAndSimplify(sum) : GetZeroNode();
}

// The terms of the value expressed in the frame, "1>>" written out in the frame's basis.
bool ExpressedTerms(const ExprNode* value, FrameObject& frame, std::vector<VectorTerm>& terms, int* order) {
  ExprNode* expressed = ExpressVectorInFrame(value, frame);
  if (!expressed) return false;
  std::vector<VectorTerm> raw;
  if (!SplitVectorTerms(expressed, raw)) return false;
  *order = OrderOfTerms(raw);
  for (const VectorTerm& t : raw) {
    std::vector<VectorTerm> partial{VectorTerm{t.coefficient}};
    for (uint8_t k = 0; k < t.count; ++k) {
      std::vector<VectorTerm> next;
      for (const VectorTerm& p : partial) {
        // Each 1>> is expanded to f1 f1 + f2 f2 + f3 f3, so its coefficient lands on the diagonal
        // of the components.
        if (t.units[k] == UnitDyadic()) {
          for (unsigned axis = 0; axis < 3; ++axis) {
            VectorTerm n = p;
            n.coefficient = CopyOrNull(p.coefficient);
            n.units[n.count++] = &frame.basis[axis];
            n.units[n.count++] = &frame.basis[axis];
            next.push_back(n);
          }
        } else {
          VectorTerm n = p;
          n.units[n.count++] = t.units[k];
          next.push_back(n);
        }
      }
      partial.swap(next);
    }
    terms.insert(terms.end(), partial.begin(), partial.end());
  }
  return true;
}

}  // namespace

ExprNode* VectorToComponentMatrix(const ExprNode* value, FrameObject& frame) {
  std::vector<VectorTerm> terms;
  int order = 0;
  if (!ExpressedTerms(value, frame, terms, &order)) return nullptr;
  // Orders outside 1 to 3, such as a scalar, are reported as a kind mismatch.
  if (order < 1 || order > 3) {
    ReportExpressionKindMismatch(value, kTypeVector, "the component matrix", nullptr);
    return nullptr;
  }
  // A vector gives a 3 by 1 column, a dyadic a 3 by 3 matrix, and a triadic a 27 by 1 column.
  Symbol* m = order == 2 ? NewMatrix(3, 3) : NewMatrix(order == 1 ? 3 : 27, 1);
  const unsigned cells = order == 1 ? 3 : order == 2 ? 9 : 27;
  for (unsigned e = 0; e < cells; ++e) {
    // Element e: axis (e mod 3) is the last unit vector, (e div 3 mod 3) the one before.
    unsigned axes[3];
    unsigned rest = e;
    // For order 2 and e = 5 the axes are (1, 2), row 1 column 2 of the 3 by 3 matrix. For order 3
    // and e = 14 they are (1, 1, 2).
    for (int k = order - 1; k >= 0; --k) {
      axes[k] = rest % 3;
      rest /= 3;
    }
    ExprNode* c = ComponentOf(terms, frame, axes, order);
    if (!c) return nullptr;
    SetMatrixCell(*m, e, c);
  }
  return NewMatrixReferenceNode(m);
}

ExprNode* GetComponentMatrixOfVectors(const ExprNode* value, FrameObject& frame, const char* text) {
  const Symbol* list = GetMatrixSymbolOfNode(value);
  if (!list) return VectorToComponentMatrix(value, frame);
  // Only a row or a column of vectors is accepted. A row list gives one column of components per
  // vector, and a column list one row per vector.
  if (list->rows != 1 && list->cols != 1) return PrintMessage("565", {text}), nullptr;
  const uint32_t n = list->rows * list->cols;
  const bool row = list->rows == 1;
  Symbol* m = row ? NewMatrix(3, n) : NewMatrix(n, 3);
  for (uint32_t k = 0; k < n; ++k) {
    const ExprNode* element = list->value.cells[k];
    if (!element || GetExpressionKind(element) != kTypeVector) return PrintMessage("566", {text}), nullptr;
    // The first element that is not a vector expressible in the frame stops the whole build.
    if (!CanExpressVectorInFrame(element, frame)) return PrintMessage("567", {text, frame.name}), nullptr;
    Symbol* components = GetMatrixSymbolOfNode(VectorToComponentMatrix(element, frame));
    if (!components) return nullptr;
    for (uint32_t axis = 0; axis < 3; ++axis) {
      SetMatrixCell(*m, row ? uint64_t{axis} * n + k : uint64_t{k} * 3 + axis, components->value.cells[axis]);
    }
  }
  return NewMatrixReferenceNode(m);
}

// With components (c0, c1, c2) the row-major cells are 0, -c2, c1 / c2, 0, -c0 / -c1, c0, 0.
ExprNode* MakeSkewMatrixOfVector(const ExprNode* vector, FrameObject& frame) {
  Symbol* c = GetMatrixSymbolOfNode(VectorToComponentMatrix(vector, frame));
  if (!c || c->rows != 3 || c->cols != 1) return nullptr;
  auto copy = [c](unsigned k, double sign) {
    ExprNode* e = Element(*c, k, 0);
    // Zero cells are not negated, so the shared zero node is left as it is.
    return sign < 0 && !IsZeroSentinel(e) ? EvaluateAndSimplify(MultiplyInfixExpressionByNumber(e, -1.0)) : e;
  };
  Symbol* m = NewMatrix(3, 3);
  const ExprNode* cells[9] = {GetZeroNode(), copy(2, -1), copy(1, 1), copy(2, 1), GetZeroNode(),
                              copy(0, -1), copy(1, -1), copy(0, 1), GetZeroNode()};
  for (unsigned k = 0; k < 9; ++k) SetMatrixCell(*m, k, const_cast<ExprNode*>(cells[k]));
  return NewMatrixReferenceNode(m);
}

// Null and zero components are left out; if all three are zero, BuildCollectedVector gets an empty
// list.
ExprNode* MakeVectorFromComponents(FrameObject& frame, const ExprNode* x, const ExprNode* y, const ExprNode* z) {
  std::vector<VectorTerm> terms;
  const ExprNode* parts[3] = {x, y, z};
  for (unsigned k = 0; k < 3; ++k) {
    if (!parts[k] || IsZeroExpression(parts[k])) continue;
    terms.push_back(UnitTerm(CopyExpression(parts[k], nullptr).first, &frame.basis[k]));
  }
  return BuildCollectedVector(terms, 1, false);
}

namespace {

// Null cells pass. The first non-scalar cell fails the check, with a message only when command is
// given.
bool CheckScalarCells(const Symbol& matrix, const char* text, const char* command) {
  for (uint64_t i = 0; i < CountMatrixCells(matrix); ++i) {
    const ExprNode* cell = matrix.value.cells[i];
    if (cell && GetExpressionKind(cell) != kTypeScalar) {
      if (command) PrintMessage("180", {text, command});
      return false;
    }
  }
  return true;
}

}  // namespace

// With a null command the function fails without a message.
ExprNode* MakeVectorFromColumnMatrix(FrameObject& frame, const Symbol& matrix, const char* text, const char* command) {
  if (CountMatrixCells(matrix) != 3) {
    if (command) PrintMessage("194", {command, text});
    return nullptr;
  }
  if (!CheckScalarCells(matrix, text, command)) return nullptr;
  return MakeVectorFromComponents(frame, matrix.value.cells[0], matrix.value.cells[1], matrix.value.cells[2]);
}

ExprNode* MakeDiagonalDyadicFromMatrix(FrameObject& frame, const Symbol& matrix, const char* text, const char* command) {
  if (CountMatrixCells(matrix) != 3) {
    if (command) PrintMessage("194", {command, text});
    return nullptr;
  }
  if (!CheckScalarCells(matrix, text, command)) return nullptr;
  std::vector<VectorTerm> terms;
  for (unsigned k = 0; k < 3; ++k) {
    const ExprNode* cell = matrix.value.cells[k];
    if (!cell || IsZeroExpression(cell)) continue;
    // Diagonal entry k becomes f_k f_k.
    terms.push_back(UnitTerm(CopyExpression(cell, nullptr).first, &frame.basis[k], &frame.basis[k]));
  }
  return BuildCollectedVector(terms, 2, false);
}

ExprNode* MakeDyadicFromMatrix(FrameObject& frame, const Symbol& matrix, const char* text, const char* command) {
  if (CountMatrixCells(matrix) != 9) {
    if (command) PrintMessage("194", {command, text});
    return nullptr;
  }
  if (!CheckScalarCells(matrix, text, command)) return nullptr;
  std::vector<VectorTerm> terms;
  for (unsigned k = 0; k < 9; ++k) {
    const ExprNode* cell = matrix.value.cells[k];
    if (!cell || IsZeroExpression(cell)) continue;
    // Cells are row-major: cell 5 is row 1, column 2 and gives basis[1] basis[2].
    terms.push_back(UnitTerm(CopyExpression(cell, nullptr).first, &frame.basis[k / 3], &frame.basis[k % 3]));
  }
  return BuildCollectedVector(terms, 2, false);
}

// Only two-unit terms are swapped; a 1>> term has one unit and is left alone.
ExprNode* TransposeDyadic(const ExprNode* dyadic) {
  std::vector<VectorTerm> terms;
  if (!SplitVectorTerms(dyadic, terms)) return nullptr;
  for (VectorTerm& t : terms) {
    if (t.count == 2) std::swap(t.units[0], t.units[1]);
  }
  return BuildCollectedVector(terms, 2, false);
}

// The out flags are reset first. If every term is on the zero vector, the result is a zero matrix
// with isZero set. If there are only 1>> terms, their summed coefficient goes on the diagonal with
// isUnit set. Otherwise the 3 by 3 components are taken in the dyadic's sole frame, or in the
// first frame met that can hold it all, and frame is set only in this case.
ExprNode* GetDyadicMatrixAndFrame(const ExprNode* dyadic, bool* isZero, bool* isUnit, FrameObject** frame) {
  if (isZero) *isZero = false;
  if (isUnit) *isUnit = false;
  if (frame) *frame = nullptr;
  std::vector<VectorTerm> terms;
  if (!SplitVectorTerms(dyadic, terms)) return nullptr;
  ExprNode* unitCoefficient = nullptr;
  bool onlyUnit = true, allZero = true;
  for (const VectorTerm& t : terms) {
    if (t.HasZeroVector()) continue;
    allZero = false;
    if (t.count == 1 && t.units[0] == UnitDyadic()) {
      ExprNode* c = t.coefficient ? CopyExpression(t.coefficient, nullptr).first : NewNumberNode(1.0);
      unitCoefficient = unitCoefficient ? AddExpressions(unitCoefficient, c, '+', false) : c;
    } else {
      onlyUnit = false;
    }
  }
  Symbol* m = NewMatrix(3, 3);
  for (unsigned k = 0; k < 9; ++k) SetMatrixCell(*m, k, GetZeroNode());
  if (allZero) {
    if (isZero) *isZero = true;
    return NewMatrixReferenceNode(m);
  }
  if (onlyUnit) {
    if (isUnit) *isUnit = true;
    ExprNode* c = EvaluateAndSimplify(unitCoefficient);
    // k * 4 for k = 0, 1, 2 gives cells 0, 4 and 8, the diagonal of a row-major 3 by 3 matrix.
    for (unsigned k = 0; k < 3; ++k) SetMatrixCell(*m, k * 4, CopyExpression(c, nullptr).first);
    return NewMatrixReferenceNode(m);
  }
  FrameObject* sole = GetSoleFrameOfVector(dyadic, nullptr);
  const ExprNode* inSole = dyadic;
  if (!sole) {
    // Written across frames related by rotations: the first of them that holds it all.
    for (const ExprNode* p = dyadic; p && !sole; p = p->next) {
      if (p->kind != kKindUnitVector || !p->GetSymbol() || !IsBasisVector(*p->GetSymbol())) continue;
      FrameObject* candidate = FindFrameOfBasisVector(*p->GetSymbol());
      if (!candidate || !CanExpressVectorInFrame(dyadic, *candidate)) continue;
      if (ExprNode* expressed = ExpressVectorInFrame(dyadic, *candidate)) {
        sole = candidate;
        inSole = expressed;
      }
    }
  }
  if (!sole) {
    // No one frame to name: the dyadic itself is shown.
    const std::string shown = ExpressionToText(dyadic);
    PrintMessage("331", {shown.c_str()});
    return nullptr;
  }
  if (frame) *frame = sole;
  return VectorToComponentMatrix(inSole, *sole);
}

ExprNode* GetTraceOfDyadic(const ExprNode* dyadic) {
  bool zero = false, unit = false;
  // The frame is not wanted here, so its pointer is null.
  Symbol* m = GetMatrixSymbolOfNode(GetDyadicMatrixAndFrame(dyadic, &zero, &unit, nullptr));
  if (!m) return nullptr;
  // The unit case needs no branch of its own: its coefficient c sits on the diagonal, so the loop
  // gives 3c.
  if (zero) return GetZeroNode();
  ExprNode* sum = nullptr;
  for (unsigned k = 0; k < 3; ++k) {
    ExprNode* e = Element(*m, k, k);
    if (IsZeroSentinel(e)) continue;
    sum = sum ? AddExpressions(sum, e, '+', false) : e;
  }
  return sum ? EvaluateAndSimplify(sum) : GetZeroNode();
}

// The dyadic must be 1>> terms plus exactly one term a a with a repeated unit vector; the result
// is a. Any other term, a second a a term, or no 1>> term gives null. For example, I 1>> + (J - I)
// b3 b3 gives b3.
Symbol* GetAxisOfAxisymmetricDyadic(const ExprNode* dyadic) {
  std::vector<VectorTerm> terms;
  {
    // Split messages are silenced; a failed split just gives null.
    const QuietMessagesScope quiet;
    if (!dyadic || !SplitVectorTerms(dyadic, terms)) return nullptr;
  }
  Symbol* axis = nullptr;
  bool unit = false;
  for (const VectorTerm& t : terms) {
    if (t.HasZeroVector()) continue;
    if (t.count == 1 && t.units[0] == UnitDyadic()) {
      unit = true;
      continue;
    }
    if (t.count != 2 || t.units[0] != t.units[1] || axis) return nullptr;
    axis = t.units[0];
  }
  return unit ? axis : nullptr;
}
