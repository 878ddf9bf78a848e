#include "symbolic/numeric/numeric_tape.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>

#include "interpreter/platform/environment.h"
#include "interpreter/platform/executable_memory.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/numeric/numeric_evaluation.h"

namespace {

constexpr int32_t kFixedForRun = 1;

// The simplifier's limits, as they bear on a list of numbers: from this many nodes it notes
// (once a session) that AutoZee would help, and from this many it stops snapping sums.
constexpr uint64_t kLargeExpressionNodes = 1300;
constexpr uint64_t kNoSnapNodes = 3500;
// Deeper nesting of groups than this is left to the tree (its simplifier refuses at 300).
constexpr uint32_t kDeepestGroup = 250;

// A number kept in a Symbol's numeric value, as opposed to one of the markers.
inline bool IsCachedNumber(double v) { return std::fabs(v) < NumericTape::kCachedLimit; }

constexpr double kLargest = std::numeric_limits<double>::max();

// Neither infinite nor NaN.
bool IsFinite(double v) { return std::fabs(v) <= kLargest; }

// The functions the number pass folds (atan2 and the sign tests never are; 29 and 30 are no
// functions).
bool IsFoldedFunction(uint8_t code) {
  return IsFunctionNodeKind(code) && code != kFnAtan2 && !(code >= kFnIsNegative && code <= kFnIsPositive) &&
         code != 29 && code != 30;
}

// number ^ number as the number pass folds a power whose base and exponent are numbers;
// false where it leaves the power or fails (0 ^ 0, 0 to a negative power, a negative base to
// a fraction, an overflow).
bool FoldPowerOfNumbers(double base, double exponent, double* result) {
  if (exponent == 1.0 || base == 1.0 || (base == 0.0 && exponent > 0.0)) {
    *result = base;
    return true;
  }
  if (base == 0.0) return false;
  if (exponent == 0.0) {
    *result = 1.0;
    return true;
  }
  double r;
  if (base > 0.0) {
    r = exponent == 0.5   ? std::sqrt(base)
        : exponent == 2.0  ? base * base
        : exponent == -1.0 ? 1.0 / base
                           : std::pow(base, exponent);
  } else {
    if (std::fabs(exponent - std::nearbyint(exponent)) > 1e-99) return false;
    const double n = std::nearbyint(exponent);
    if (std::fabs(n) <= 16) {
      r = 1.0;
      for (int k = 0; k < static_cast<int>(std::fabs(n)); ++k) r *= base;
      if (n < 0) r = 1.0 / r;
    } else {
      r = std::pow(base, n);
    }
  }
  // Beyond the normal numbers the tree multiplies the term's factors in the wide number.
  if (!IsFinite(r) || std::fabs(r) < DBL_MIN) return false;
  *result = r;
  return true;
}

// Whether x / step lies clearly away from every whole number: nowhere near the tolerances
// (about 2e-15, growing with the angle) within which the sine and cosine of a multiple of 30
// degrees are made exact. Only a quick way past the fold's own test, with a margin a thousand
// times wider than those tolerances: the quotient is taken as a product by the reciprocal,
// whose last bit does not matter here.
inline bool ClearOfSpecialAngle(double x, double reciprocalStep) {
  const double v = x * reciprocalStep;
  if (!(std::fabs(v) < NumericTape::kClearLimit)) return false;
  const double f = std::fabs(v - static_cast<double>(static_cast<int64_t>(v)));  // exact: |v| < 2^31
  const double margin = NumericTape::kClearMargin + std::fabs(v) * NumericTape::kClearSlope;
  return f > margin && f < 1.0 - margin;
}

// The fold of a function of a number; false where the fold leaves it. Away from the special
// angles the sine and cosine are the library's, as the fold finds them after its own test.
inline bool FoldFunction(uint8_t code, double* x, bool degrees) {
  if (!degrees) {
    if (code == kFnSin && ClearOfSpecialAngle(*x, 1.0 / kSixthPi)) {
      *x = std::sin(*x);
      return true;
    }
    if (code == kFnCos && ClearOfSpecialAngle(*x + kHalfPi, 1.0 / kSixthPi)) {
      *x = std::cos(*x);
      return true;
    }
  }
  return EvaluateNumericFunction(code, x, 0.0, degrees);
}

// The simplifier's one-time note on long expressions is still to come: the tree must
// evaluate a long block, so that the note appears where it always did.
bool LargeExpressionNoteDue() {
  const Settings& settings = GetSettings();
  return !GetSimplifierState().warnedLargeExpression && settings.autoZee == kAuto && settings.autoRhs != kAll;
}

// Scalar Symbols that numeric evaluation replaces by numbers.
bool IsReplacedSymbolKind(char kind) { return IsScalarKind(kind) && kind != kKindImaginary && kind != kKindBoolean; }

const ExprNode* MatchingClose(const ExprNode* open) {
  int depth = 0;
  for (const ExprNode* p = open; p; p = p->next) {
    if (p->kind == kNodeOpen) ++depth;
    if (p->kind == kNodeClose && --depth == 0) return p;
  }
  return nullptr;
}

}  // namespace

// a + b, a cancellation residue snapped to the whole number it stands for, as the number
// pass adds constant terms. s is a + b, below 0.1 in magnitude and not 0.
double NumericTape::SnapResidue(double a, double b, double s) {
  const double big = std::max(std::fabs(a), std::fabs(b));
  const double small = std::min(std::fabs(a), std::fabs(b));
  if (small > big * 2.220446049250313e-16 * 65536.0) {
    // IsNearInteger(s, t) for this s, whose remainder by 1 is s itself: no fmod at every sum.
    const double t = big * kSnapTolerance;
    const double f = std::fabs(s);
    if (f + t > 2147483645.0) return s;
    if (f <= t) return std::trunc(s);
    if (1.0 - f <= t) return std::trunc(s) + (s < 0 ? -1.0 : 1.0);
  }
  return s;
}

inline double NumericTape::AddSnapping(double a, double b) {
  const double s = a + b;
  // Only a sum below 0.1 can be a residue, and the only whole number there is 0.
  return std::fabs(s) < 0.1 && s != 0.0 ? SnapResidue(a, b, s) : s;
}

NumericTape::NumericTape(const Symbol* bound, const Symbol* time, const NumericBindings& bindings)
    : bound_(bound),
      boundCount_(bound ? static_cast<uint32_t>(CountMatrixCells(*bound)) : 0),
      time_(time),
      bindings_(bindings),
      degrees_(AnglesInDegrees()) {
  const Settings& settings = GetSettings();
  // With epsilon snapping the simplifier rounds its numbers after every sweep, and inside an
  // integral the integration variable is bound as well: both are left to the tree.
  usable_ = settings.autoEpsilonAbsolute == 0.0 && settings.autoEpsilonRelative == 0.0 &&
            GetNumericEvaluationState().integrations.empty();
  slots_.assign(boundCount_ + 1, 0.0);
  fixed_.assign(boundCount_ + 1, 0);
  checked_.assign(boundCount_ + 1, 0);
  // A number cached as depending on the varied values is cleared before the next point.
  for (const Symbol* s : GetNumericEvaluationState().varying) writtenAtPoint_.insert(s);
  // The interpreter alone, for comparing it with the machine code.
  nativeWanted_ = GetEnvironmentValue("KINETRA_NO_NATIVE_TAPE") == nullptr;
}

NumericTape::~NumericTape() = default;

void NumericTape::MarkWrittenAtPoint(const Symbol* symbol) { writtenAtPoint_.insert(symbol); }

uint32_t NumericTape::NewSlot(double value, bool fixed, bool checked) {
  slots_.push_back(value);
  fixed_.push_back(fixed ? 1 : 0);
  checked_.push_back(checked ? 1 : 0);
  return static_cast<uint32_t>(slots_.size() - 1);
}

uint32_t NumericTape::Constant(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);  // 0 and -0 are different numbers here
  const auto it = constants_.find(bits);
  if (it != constants_.end()) return it->second;
  const uint32_t slot = NewSlot(value, true, IsCachedNumber(value));
  constants_.emplace(bits, slot);
  undo_.constants.push_back(bits);
  return slot;
}

uint32_t NumericTape::BoundSlot(const Symbol* symbol) const {
  // As the bindings look them up: the independent variable first, then the first state.
  if (time_ && symbol == time_) return boundCount_;
  for (uint32_t i = 0; i < boundCount_; ++i) {
    if (GetMatrixCellSymbol(*bound_, i) == symbol) return i;
  }
  return kNone;
}

void NumericTape::SetCurrent(const Symbol* symbol, uint32_t slot) {
  const auto it = current_.find(symbol);
  undo_.current.emplace_back(symbol, it == current_.end() ? kNone : it->second);
  if (slot == kNone) {
    if (it != current_.end()) current_.erase(it);
  } else {
    current_[symbol] = slot;
  }
}

uint32_t NumericTape::SlotOf(const Symbol* symbol) const {
  const uint32_t bound = BoundSlot(symbol);
  if (bound != kNone) return bound;
  const auto it = current_.find(symbol);
  return it == current_.end() ? kNone : it->second;
}

uint32_t NumericTape::LoadSymbol(const ExprNode* reference) {
  const Symbol* symbol = reference->GetSymbol();
  const uint32_t known = SlotOf(symbol);
  if (known != kNone) return known;
  // A list of its own for numeric evaluation (the node in the expression leads on to the rest).
  ExprNode& node = loadLists_.emplace_back(*reference);
  node.next = nullptr;
  const uint32_t index = static_cast<uint32_t>(loadNodes_.size());
  loadNodes_.push_back(&node);
  uint32_t slot;
  if (!writtenAtPoint_.count(symbol) && symbol->numericState == kFixedForRun && IsCachedNumber(symbol->numericValue)) {
    slot = NewSlot(symbol->numericValue, true, true);  // the prologue checks it is a cached number
    prologue_.push_back(Operation{Op::kLoadFixed, 0, slot, 0, index});
  } else {
    slot = NewSlot(0.0, false);
    ops_.push_back(Operation{Op::kLoadSymbol, 0, slot, 0, index});
  }
  SetCurrent(symbol, slot);
  return slot;
}

uint32_t NumericTape::Emit(Op op, uint8_t code, uint32_t a, uint32_t b) {
  if (op == Op::kAdd && snapping_) op = Op::kAddSnapping;
  const OperationKey key{(uint64_t{static_cast<uint8_t>(op)} << 56) | (uint64_t{code} << 48) | a, b};
  const auto it = operations_.find(key);
  if (it != operations_.end()) return it->second;
  const bool fixed = fixed_[a] && (b == kNone || fixed_[b]);
  const uint32_t slot = NewSlot(0.0, fixed);
  const Operation operation{op, code, slot, a, b};
  if (fixed) {
    // Computed now as well: what would step aside at every point is not compiled.
    if (Execute(operation) != Status::kDone) {
      compileFailed_ = true;
      return kNone;
    }
    prologue_.push_back(operation);
  } else {
    ops_.push_back(operation);
  }
  operations_.emplace(key, slot);
  undo_.operations.push_back(key);
  return slot;
}

// list: terms joined by plus; the constant terms are added from left to right.
uint32_t NumericTape::Sum(const ExprNode*& p, const ExprNode* stop) {
  uint32_t sum = Term(p, stop);
  while (sum != kNone && p != stop && p->kind == kNodePlus) {
    p = p->next;
    const uint32_t term = Term(p, stop);
    sum = term == kNone ? kNone : Emit(Op::kAdd, 0, sum, term);
  }
  return sum;
}

// term: factors joined by times; the number factors are multiplied from left to right.
uint32_t NumericTape::Term(const ExprNode*& p, const ExprNode* stop) {
  uint32_t product = Factor(p, stop);
  while (product != kNone && p != stop && p->kind == kNodeTimes) {
    p = p->next;
    const uint32_t factor = Factor(p, stop);
    product = factor == kNone ? kNone : Emit(Op::kMultiply, 0, product, factor);
  }
  return product;
}

// factor: a base, or a base raised to one base (a chained power is not folded as one).
uint32_t NumericTape::Factor(const ExprNode*& p, const ExprNode* stop) {
  const uint32_t base = Base(p, stop);
  if (base == kNone || p == stop || p->kind != kNodePower) return base;
  p = p->next;
  const ExprNode* written = p;
  const uint32_t exponent = Base(p, stop);
  if (exponent == kNone || (p != stop && p->kind == kNodePower)) return kNone;
  if (written->kind == kNodeNumber && written->Number() != 0.0 && written->Number() != 1.0) {
    const double e = written->Number();
    return Emit(Op::kPowerByNumber, e == 0.5 ? 1 : e == 2.0 ? 2 : e == -1.0 ? 3 : 0, base, exponent);
  }
  return Emit(Op::kPower, 0, base, exponent);
}

// base: a number or symbol, a group (whose contents fold to one number, so the group goes),
// or a function of a group.
uint32_t NumericTape::Base(const ExprNode*& p, const ExprNode* stop) {
  if (!p || p == stop) return kNone;
  if (p->kind == kNodeNumber || IsSymbolNodeKind(p->kind)) {
    p = p->next;
    return atoms_[nextAtom_++];
  }
  uint8_t code = 0;
  if (IsFunctionNodeKind(p->kind)) {
    code = p->kind;
    if (!IsFoldedFunction(code)) return kNone;
    p = p->next;
    if (!p || p == stop || p->kind != kNodeOpen) return kNone;
  } else if (p->kind != kNodeOpen) {
    return kNone;
  }
  const ExprNode* close = MatchingClose(p);
  if (!close || p->next == close) return kNone;
  const ExprNode* inside = p->next;
  const uint32_t contents = Sum(inside, close);
  if (contents == kNone || inside != close) return kNone;
  p = close->next;
  return code ? Emit(Op::kFunction, code, contents, kNone) : contents;
}

void NumericTape::Rollback() {
  ops_.resize(undo_.ops);
  prologue_.resize(undo_.prologue);
  slots_.resize(undo_.slots);
  loadLists_.resize(undo_.nodes);
  loadNodes_.resize(undo_.nodes);
  targets_.resize(undo_.targets);
  fixed_.resize(undo_.slots);
  checked_.resize(undo_.slots);
  for (const OperationKey& key : undo_.operations) operations_.erase(key);
  for (uint64_t bits : undo_.constants) constants_.erase(bits);
  for (auto it = undo_.current.rbegin(); it != undo_.current.rend(); ++it) {
    if (it->second == kNone) {
      current_.erase(it->first);
    } else {
      current_[it->first] = it->second;
    }
  }
}

uint32_t NumericTape::Compile(const ExprNode* expression, Symbol* target, int32_t state) {
  if (!usable_ || !expression) {
    if (target) NoteStoredOutside(target);
    return kNone;
  }
  // The machine code is made again for the operations as they will be.
  native_.reset();
  nativeEntryMarks_.clear();
  nativeExits_.clear();
  nativeBuilds_ = 0;
  undo_ = Undo{ops_.size(), prologue_.size(), slots_.size(), loadNodes_.size(), targets_.size(), {}, {}, {}};
  compileFailed_ = false;
  atoms_.clear();
  nextAtom_ = 0;
  const uint32_t begin = static_cast<uint32_t>(ops_.size());
  uint32_t result = kNone;
  uint64_t nodes = 0;
  if (IsZeroSentinel(expression)) {
    result = Constant(0.0);
    nodes = 1;
  } else {
    // The symbols first, in the order of the list, as numeric evaluation replaces them (its
    // first failure is the one reported).
    bool ok = true;
    uint32_t depth = 0;
    for (const ExprNode* p = expression; p && ok; p = p->next) {
      ++nodes;
      if (p->kind == kNodeOpen && ++depth > kDeepestGroup) ok = false;
      if (p->kind == kNodeClose) --depth;
      if (p->kind == kNodeNumber) {
        ok = IsFinite(p->Number());
        if (ok) atoms_.push_back(Constant(p->Number()));
      } else if (IsSymbolNodeKind(p->kind)) {
        const Symbol* symbol = IsObjectNodeKind(p->kind) ? nullptr : p->GetSymbol();
        ok = symbol && IsReplacedSymbolKind(symbol->kind);
        if (ok) atoms_.push_back(LoadSymbol(p));
      } else {
        ok = p->kind == kNodeOpen || p->kind == kNodeClose || p->kind == kNodePlus || p->kind == kNodeTimes ||
             p->kind == kNodePower || IsFunctionNodeKind(p->kind);
      }
    }
    if (ok) {
      const Settings& settings = GetSettings();
      snapping_ = settings.autoSimplifyV4 != kOff && !(nodes >= kNoSnapNodes && settings.autoSimplifyV4 == kAuto);
      // A single node is its own number; a longer list is folded.
      const ExprNode* p = expression;
      if (expression->next) {
        result = Sum(p, nullptr);
        if (p) result = kNone;
      } else if (!atoms_.empty()) {
        result = atoms_[0];
      }
    }
  }
  if (result == kNone || compileFailed_) {
    Rollback();
    if (target) NoteStoredOutside(target);
    return kNone;
  }
  if (nodes >= kLargeExpressionNodes) {
    // Ahead of the block's own operations (its loads run first in the tree as well, but
    // they have nothing to say when they succeed).
    ops_.insert(ops_.begin() + begin, Operation{Op::kCheckLong, 0, 0, 0, 0});
  }
  if (target || !checked_[result]) {
    uint32_t stored = kNone;
    if (target) {
      stored = static_cast<uint32_t>(targets_.size());
      targets_.push_back(target);
    }
    ops_.push_back(Operation{Op::kEndBlock, static_cast<uint8_t>(state), 0, result, stored});
    checked_[result] = 1;  // from here on at every point
  }
  blocks_.push_back(Block{begin, static_cast<uint32_t>(ops_.size()), result});
  if (target) SetCurrent(target, result);
  return static_cast<uint32_t>(blocks_.size() - 1);
}

void NumericTape::NoteStoredOutside(const Symbol* symbol) { SetCurrent(symbol, kNone); }

void NumericTape::LeaveTargetToCaller(uint32_t block) {
  const Block& b = blocks_[block];
  if (b.end == b.begin || ops_[b.end - 1].op != Op::kEndBlock) return;
  ops_[b.end - 1].b = kNone;
  native_.reset();  // the machine code stores it
}

size_t NumericTape::PointOperationCount() const {
  return static_cast<size_t>(std::count_if(ops_.begin(), ops_.end(), [](const Operation& o) {
    return o.op != Op::kEndBlock && o.op != Op::kCheckLong;
  }));
}

std::vector<const Symbol*> NumericTape::SymbolsReadAtPoint() const {
  std::vector<const Symbol*> read;
  for (const Operation& o : ops_) {
    if (o.op == Op::kLoadSymbol) read.push_back(loadNodes_[o.b]->GetSymbol());
  }
  return read;
}

NumericTape::Status NumericTape::LoadSymbolValue(const Operation& o) {
  const ExprNode* node = loadNodes_[o.b];
  double r = node->GetSymbol()->numericValue;
  if (!IsCachedNumber(r)) {
    if (beforeTree_) beforeTree_(beforeTreeContext_, BlockOfOperation(static_cast<size_t>(&o - ops_.data())));
    // A definition or an Input value: numeric evaluation finds (and caches) it, with its
    // messages when there is none.
    r = EvaluateWithBindings(node, bindings_, true);
    if (r == kNotANumberMarker) return Status::kFailed;
  }
  slots_[o.out] = r;
  return Status::kDone;
}

// One operation of the prologue (and of a compilation that computes a fixed part at once).
NumericTape::Status NumericTape::Execute(const Operation& o) {
  double* s = slots_.data();
  double r;
  switch (o.op) {
    case Op::kLoadFixed: {
      const Symbol* symbol = loadNodes_[o.b]->GetSymbol();
      if (symbol->numericState != kFixedForRun || !IsCachedNumber(symbol->numericValue)) return Status::kAside;
      s[o.out] = symbol->numericValue;
      return Status::kDone;
    }
    case Op::kAdd: r = s[o.a] + s[o.b]; break;
    case Op::kAddSnapping: r = AddSnapping(s[o.a], s[o.b]); break;
    case Op::kMultiply: r = s[o.a] * s[o.b]; break;
    case Op::kPower:
    case Op::kPowerByNumber:
      if (!FoldPowerOfNumbers(s[o.a], s[o.b], &r)) return Status::kAside;
      break;
    case Op::kFunction:
      r = s[o.a];
      if (!EvaluateNumericFunction(o.code, &r, 0.0, degrees_)) return Status::kAside;
      break;
    default: return Status::kAside;  // nothing else is fixed for a pass
  }
  // The fold leaves a product or sum that overflows unmade.
  if (!IsFinite(r)) return Status::kAside;
  s[o.out] = r;
  return Status::kDone;
}

bool NumericTape::RunPrologue() {
  for (const Operation& operation : prologue_) {
    if (Execute(operation) != Status::kDone) return false;
  }
  return true;
}

void NumericTape::SetPoint(const double* state, double t) {
  std::copy(state, state + boundCount_, slots_.begin());
  slots_[boundCount_] = t;
}

uint32_t NumericTape::BlockOfOperation(size_t index) const {
  // The first block that ends after it (blocks without operations before it are done).
  const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                   [](size_t i, const Block& b) { return i < b.end; });
  return static_cast<uint32_t>(it - blocks_.begin());
}

// Products and sums are not checked one by one: an infinity or a NaN they make goes on to
// the end of the block (its value is checked there) or into a power or a function, whose
// operands are checked (the fold never makes such a number, and it could come out finite).
[[gnu::always_inline]] inline NumericTape::Status NumericTape::RunOperation(const Operation& o, double* s) {
  switch (o.op) {
    case Op::kMultiply: s[o.out] = s[o.a] * s[o.b]; return Status::kDone;
    case Op::kAdd: s[o.out] = s[o.a] + s[o.b]; return Status::kDone;
    case Op::kAddSnapping: s[o.out] = AddSnapping(s[o.a], s[o.b]); return Status::kDone;
    case Op::kPower: {
      double r;
      if (!IsFinite(s[o.a]) || !IsFinite(s[o.b]) || !FoldPowerOfNumbers(s[o.a], s[o.b], &r)) return Status::kAside;
      s[o.out] = r;
      return Status::kDone;
    }
    case Op::kPowerByNumber: {
      // The common cases first: a square or a reciprocal of any finite base but 0 (whose
      // sign the fold keeps), a positive base other than 1.
      const double base = s[o.a];
      double r;
      if (o.code >= 2 && base != 0.0 && IsFinite(base)) {
        r = o.code == 2 ? base * base : 1.0 / base;
        // Beyond the normal numbers the tree multiplies the term's factors in the wide number.
        if (!(std::fabs(r) >= DBL_MIN && std::fabs(r) <= DBL_MAX)) return Status::kAside;
      } else if (base > 0.0 && base != 1.0 && base <= kLargest) {
        r = o.code == 1 ? std::sqrt(base) : std::pow(base, s[o.b]);
        if (!(r >= DBL_MIN && r <= DBL_MAX)) return Status::kAside;
      } else if (!IsFinite(base) || !FoldPowerOfNumbers(base, s[o.b], &r)) {
        return Status::kAside;
      }
      s[o.out] = r;
      return Status::kDone;
    }
    case Op::kFunction: {
      double r = s[o.a];
      if (!IsFinite(r) || !FoldFunction(o.code, &r, degrees_)) return Status::kAside;
      s[o.out] = r;
      return Status::kDone;
    }
    case Op::kLoadSymbol: {
      const double v = loadNodes_[o.b]->GetSymbol()->numericValue;
      if (!IsCachedNumber(v)) return LoadSymbolValue(o);
      s[o.out] = v;
      return Status::kDone;
    }
    case Op::kCheckLong: return LargeExpressionNoteDue() ? Status::kAside : Status::kDone;
    case Op::kEndBlock: {
      const double v = s[o.a];
      // No infinity or NaN, and no number that stored in a Symbol would read as one of the
      // no-value markers.
      if (!IsCachedNumber(v)) return Status::kAside;
      if (o.b != kNone) {
        Symbol* target = targets_[o.b];
        target->numericValue = v;
        target->numericState = o.code;
      }
      return Status::kDone;
    }
    default: return Status::kAside;
  }
}

namespace {

uint64_t Stopped(uint8_t status, uint32_t index) { return (uint64_t{status} << 32) | index; }
// Beside the statuses: an exception is held for the caller of the machine code.
constexpr uint8_t kThrown = 0xFF;

}  // namespace

uint64_t NumericTape::Interpret(uint32_t begin, uint32_t end) {
  double* const s = slots_.data();
  const Operation* const first = ops_.data();
  const Operation* const last = first + end;
  for (const Operation* o = first + begin; o != last; ++o) {
    // The products and sums (most of a point) straight on, without a status.
    switch (o->op) {
      case Op::kMultiply: s[o->out] = s[o->a] * s[o->b]; continue;
      case Op::kAdd: s[o->out] = s[o->a] + s[o->b]; continue;
      case Op::kAddSnapping: s[o->out] = AddSnapping(s[o->a], s[o->b]); continue;
      default: break;
    }
    const Status status = RunOperation(*o, s);
    if (status != Status::kDone) return Stopped(static_cast<uint8_t>(status), static_cast<uint32_t>(o - first));
  }
  return 0;
}

uint64_t NumericTape::NativeStep(NumericTape* tape, uint32_t index) {
  // No exception may pass through the machine code (it has no unwinding records): it is
  // held here and thrown again once the code has returned.
  try {
    const Status status = tape->RunOperation(tape->ops_[index], tape->slots_.data());
    return status == Status::kDone ? 0 : Stopped(static_cast<uint8_t>(status), index);
  } catch (...) {
    tape->nativeException_ = std::current_exception();
    return Stopped(kThrown, index);
  }
}

bool NumericTape::NativeFor(uint32_t begin, uint32_t end) {
  if (native_ && nativeEntryMarks_[begin] && nativeExits_[end]) return true;
  if (nativeEntryMarks_.size() != ops_.size() + 1) {
    nativeEntryMarks_.assign(ops_.size() + 1, 0);
    nativeExits_.assign(ops_.size() + 1, 0);
  }
  // The ranges a caller runs are few (the parts of a point between what the tree evaluates):
  // each is served by code without entries and exits inside it, where the values stay in
  // registers. Past a few of them every block gets its entry and its exit.
  constexpr uint32_t kSeparateBuilds = 8;
  if (++nativeBuilds_ > kSeparateBuilds) {
    for (const Block& b : blocks_) {
      nativeEntryMarks_[b.begin] = 1;
      nativeExits_[b.end] = 1;
    }
  }
  nativeEntryMarks_[begin] = 1;
  nativeExits_[end] = 1;
  native_.reset();
  return BuildNative();
}

NumericTape::Outcome NumericTape::RunBlocks(uint32_t first, uint32_t end, uint32_t* stopped) {
  const uint32_t begin = blocks_[first].begin;
  const uint32_t last = blocks_[end - 1].end;
  if (begin == last) return Outcome::kValue;
  uint64_t result;
  // A block alone (an output, a comparison with the tree) is not worth machine code of its own.
  if (nativeWanted_ && end - first > 1 && NativeFor(begin, last)) {
    using Code = uint64_t (*)(double*, NumericTape*, const void*, uint64_t);
    const Code code = reinterpret_cast<Code>(const_cast<void*>(native_->Entry()));
    result = code(slots_.data(), this, static_cast<const uint8_t*>(native_->Entry()) + nativeEntries_[begin], last);
    if ((result >> 32) == kThrown) {
      std::exception_ptr thrown;
      std::swap(thrown, nativeException_);
      std::rethrow_exception(thrown);
    }
  } else {
    result = Interpret(begin, last);
  }
  if (result == 0) return Outcome::kValue;
  *stopped = BlockOfOperation(static_cast<uint32_t>(result));
  return static_cast<Status>(result >> 32) == Status::kFailed ? Outcome::kFailed : Outcome::kAside;
}
