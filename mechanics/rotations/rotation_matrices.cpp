/*
 * Builds 3×3 rotation matrices as symbolic cell expressions from the statement forms: an axis and
 * angle, a signed basis axis, Euler or Rodrigues parameters, BODY/SPACE sequence words, nine
 * Poisson cells, a matrix text or an Indirect pair. It also finds a filed or composed matrix
 * between two frames, checks matrices assigned by hand and files orientations and rigid
 * transforms. BuildRotationMatrix reads the arguments and picks the builder. RotateFrame and
 * SetOrientationFromTransformMatrix then file the result as the '^' quantity of A relative to B,
 * taking a node-arena mark before building. The small builders consume their operands and pass
 * nullptr on, so a chain is tested once at its end. Every finished cell goes through Finish, and
 * cells that come out zero are stored as the shared zero node.
 */
#include "mechanics/rotations/rotation_matrices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/assignment/message_arguments.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/rotations/rotation_matrix_check.h"
#include "mechanics/vectors/vector_products.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Largest magnitude allowed for a numeric element before CheckRotationMatrixElement warns; it is
// just above 1 so that rounding in a proper element raises no warning.
constexpr double kElementMagnitudeLimit = 1.0000001;
// The double machine epsilon, scaled in ParseRotationAxis to give its length tolerances.
constexpr double kMachineEpsilon = 2.220446e-16;

// Small expression builders over copies (each operand is consumed).
ExprNode* Copy(const ExprNode* e) { return IsZeroSentinel(e) ? GetZeroNode() : CopyExpression(e, nullptr).first; }
ExprNode* Num(double x) { return NewNumberNode(x); }
// A nullptr operand yields nullptr here and in Add and Sub, so a failed step runs through a whole
// expression and only Finish's result needs testing.
ExprNode* Mul(ExprNode* a, ExprNode* b) { return a && b ? MultiplyExpressions(a, b) : nullptr; }
ExprNode* Add(ExprNode* a, ExprNode* b) { return a && b ? AddExpressions(a, b, '+', false) : nullptr; }
ExprNode* Sub(ExprNode* a, ExprNode* b) { return a && b ? AddExpressions(a, b, '-', false) : nullptr; }
// Copies its operand before raising it, so the caller's node can be squared again, as the Euler
// and Rodrigues builders do for each cell.
ExprNode* Square(const ExprNode* a) { return RaiseToNumericPower(Copy(a), 2.0, false); }
ExprNode* Function(uint8_t code, const ExprNode* argument) {
  ExprNode* fn = NewFunctionNode(code);
  ExprNode* arg = Copy(argument);
  // The zero sentinel is turned into a real numeric 0 so that the parentheses wrap an actual node.
  if (IsZeroSentinel(arg)) arg = Num(0.0);
  fn->next = WrapInParentheses(arg, FindLastNode(arg)).first;
  return fn;
}

// The cell simplified, with AutoZee while SetAutoZee is ON.
ExprNode* Finish(ExprNode* cell) { return cell ? AutoZeeOrSimplify(cell, 0) : nullptr; }

// Finishes the nine cells in row-major order and returns nullptr at the first cell that fails.
Symbol* MatrixOf(ExprNode* const (&cells)[9]) {
  Symbol* m = NewMatrix(3, 3);
  for (unsigned k = 0; k < 9; ++k) {
    ExprNode* c = Finish(cells[k]);
    if (!c) return nullptr;
    SetMatrixCell(*m, k, IsZeroExpression(c) ? GetZeroNode() : c);
  }
  return m;
}

// A null text gives nullptr, so a missing argument fails like a bad one.
ExprNode* EvaluateScalar(const char* text) {
  return text ? EvaluateExpressionCopy(text, true, nullptr, kTypeScalar, ReportMode::kFull) : nullptr;
}

// The basis subscripts from the settings are tried first, so they win over the fixed readings
// x/y/z and 1/2/3. All letters compare case-insensitively: 'Y' gives 2 unless 'y' is one of the
// subscripts, in which case it gives that subscript's position.
bool IsAxisCharacter(char c, int* axis) {
  const char* subscripts = GetSettings().basisSubscripts;
  for (int k = 0; k < 3; ++k) {
    if (std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(subscripts[k]))) {
      *axis = k + 1;
      return true;
    }
  }
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'x' && lower <= 'z') {
    *axis = lower - 'x' + 1;
    return true;
  }
  if (c >= '1' && c <= '3') {
    *axis = c - '0';
    return true;
  }
  return false;
}

// One axis token at text: sign, "(", sign, axis character, ")". The end in *end.
bool ReadAxisToken(const char* text, int* code, const char** end) {
  int sign = 1;
  const char* p = text;
  // A sign may stand outside and inside the parentheses, and the two multiply: "-(+x)" gives -1
  // and "-(-2)" gives +2. An opened "(" must be closed right after the one axis character, or the
  // token fails.
  if (*p == '+' || *p == '-') sign = *p++ == '-' ? -1 : 1;
  const bool open = *p == '(';
  if (open) ++p;
  if (*p == '+' || *p == '-') sign *= *p++ == '-' ? -1 : 1;
  int axis = 0;
  if (!*p || !IsAxisCharacter(*p, &axis)) return false;
  ++p;
  if (open && *p++ != ')') return false;
  *code = sign * axis;
  *end = p;
  return true;
}

// A null name gives nullptr rather than a lookup.
FrameObject* FrameNamed(const char* name) { return name ? FindBodyOrFrame(name) : nullptr; }

}  // namespace

Symbol* MakeIdentityMatrix3() {
  Symbol* m = NewMatrix(3, 3);
  // In a row-major 3×3 the diagonal cells are indices 0, 4 and 8, exactly those with k % 4 == 0.
  for (unsigned k = 0; k < 9; ++k) SetMatrixCell(*m, k, k % 4 == 0 ? Num(1.0) : GetZeroNode());
  return m;
}

// Works for any shape; null or zero cells become the shared zero node, and every other cell is a
// fresh copy.
Symbol* CopyMatrix3(const Symbol& m) {
  Symbol* c = NewMatrix(m.rows, m.cols);
  for (uint64_t k = 0; k < CountMatrixCells(m); ++k) {
    const ExprNode* cell = m.value.cells[k];
    SetMatrixCell(*c, k, !cell || IsZeroExpression(cell) ? GetZeroNode() : Copy(cell));
  }
  return c;
}

Symbol* TransposeMatrix3(const Symbol& m) {
  Symbol* t = NewMatrix(m.cols, m.rows);
  for (uint32_t r = 0; r < m.rows; ++r) {
    for (uint32_t c = 0; c < m.cols; ++c) {
      const ExprNode* cell = GetMatrixCellAt(m, r, c);
      // Cell (r, c) lands at row c, column r of the cols×rows result, whose rows are m.rows long.
      // For a 3×3, cell (0, 2) goes to index 6.
      t->value.cells[uint64_t{c} * m.rows + r] = !cell || IsZeroExpression(cell) ? GetZeroNode() : Copy(cell);
    }
  }
  return t;
}

// Returns nullptr when the inner sizes differ. Products with a null or zero factor are skipped, so
// a cell with no terms becomes the zero node without simplification. Each other sum is finished
// once, after all its terms.
Symbol* MultiplyMatrices3(const Symbol& a, const Symbol& b) {
  if (a.cols != b.rows) return nullptr;
  Symbol* m = NewMatrix(a.rows, b.cols);
  for (uint32_t r = 0; r < a.rows; ++r) {
    for (uint32_t c = 0; c < b.cols; ++c) {
      ExprNode* sum = nullptr;
      for (uint32_t k = 0; k < a.cols; ++k) {
        const ExprNode* x = GetMatrixCellAt(a, r, k);
        const ExprNode* y = GetMatrixCellAt(b, k, c);
        if (!x || !y || IsZeroExpression(x) || IsZeroExpression(y)) continue;
        ExprNode* term = Mul(Copy(x), Copy(y));
        sum = sum ? Add(sum, term) : term;
        if (!sum) return nullptr;
      }
      ExprNode* cell = sum ? Finish(sum) : GetZeroNode();
      if (!cell) return nullptr;
      m->value.cells[uint64_t{r} * b.cols + c] = IsZeroExpression(cell) ? GetZeroNode() : cell;
    }
  }
  return m;
}

const Symbol* FindStoredRotationMatrix(const FrameObject& a, const FrameObject& b, bool* reversed) {
  if (reversed) *reversed = false;
  // A slot counts as filed only when it holds a matrix with cells that is not an empty list.
  auto filed = [](const Symbol* s) { return s && s->kind == kKindMatrix && s->value.cells && !IsEmptyList(*s); };
  // The A→B slot is tried first; the B→A slot is used only when A→B is not filed, and *reversed
  // tells the caller to transpose it.
  const Symbol* forward = GetQuantityOwnerSlot('^', a.name, b.name, true);
  if (filed(forward)) return forward;
  const Symbol* backward = GetQuantityOwnerSlot('^', b.name, a.name, true);
  if (filed(backward)) {
    if (reversed) *reversed = true;
    return backward;
  }
  return nullptr;
}

Symbol* GetRotationMatrixBetween(FrameObject& a, FrameObject& b, bool report) {
  // The same frame, by object or by name, always gives a fresh identity.
  if (&a == &b || a.name == b.name) return MakeIdentityMatrix3();
  bool reversed = false;
  if (const Symbol* stored = FindStoredRotationMatrix(a, b, &reversed)) {
    return reversed ? TransposeMatrix3(*stored) : CopyMatrix3(*stored);
  }
  // With nothing filed in either direction, the relation is composed along the path of known '^'
  // relations between the two frames.
  ExprNode* composed = ComposeRelationAlongPath(a.name, b.name, '^', false, ComposeMode::kCompose);
  if (Symbol* m = composed ? GetMatrixSymbolOfNode(composed) : nullptr) return m;
  // The message is printed only when report is set; the result is nullptr either way.
  if (report) PrintMessage("159", {a.name, b.name});
  return nullptr;
}

// Reads BODY or SPACE, in any case, followed by up to three axis tokens. "BODY312" gives axes 3,
// 1, 2 and normalised "BODY312". "Bodyx(-y)z" gives 1, -2, 3 and "Body1-23". "-SPACEx" gives -1
// and "SPACE-1". A text without the prefix returns false with *malformed false, so callers can try
// other readings. A bad token, a fourth axis, no axes, equal neighbours such as "BODY11", or a
// leading '-' with more than one axis sets *malformed. First and third axes may be equal, as in
// BODY313.
bool ParseSequenceWord(const char* text, SequenceWord* out, bool* malformed) {
  if (malformed) *malformed = false;
  if (!text) return false;
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  SequenceWord word;
  size_t length = 0;
  if (CompareNoCaseN(p, "BODY", 4) == 0) {
    word.body = true;
    length = 4;
  } else if (CompareNoCaseN(p, "SPACE", 5) == 0) {
    word.body = false;
    length = 5;
  } else {
    return false;
  }
  const char* q = p + length;
  // The prefix is kept as typed, so the case of "body" survives into normalised.
  word.normalised.assign(p, length);
  while (*q) {
    int code = 0;
    const char* end = nullptr;
    if (word.count == 3 || !ReadAxisToken(q, &code, &end)) {
      if (malformed) *malformed = true;
      return false;
    }
    word.axes[word.count++] = code;
    q = end;
  }
  const bool adjacentEqual = (word.count >= 2 && std::abs(word.axes[0]) == std::abs(word.axes[1])) ||
                             (word.count == 3 && std::abs(word.axes[1]) == std::abs(word.axes[2]));
  if (word.count == 0 || adjacentEqual || (negative && word.count != 1)) {
    if (malformed) *malformed = true;
    return false;
  }
  // The leading '-' of a one-axis word flips that axis' sign.
  if (negative) word.axes[0] = -word.axes[0];
  for (int k = 0; k < word.count; ++k) word.normalised += std::to_string(word.axes[k]);
  if (out) *out = word;
  return true;
}

Symbol* MakeSimpleRotationMatrixOf(int axisCode, const ExprNode* angle) {
  const int axis = std::abs(axisCode);
  if (axis < 1 || axis > 3) return nullptr;
  // A negative axis code flips the sine terms, which is the same matrix as the positive axis with
  // the angle negated.
  const double s = axisCode < 0 ? -1.0 : 1.0;
  // For axis k the rows and columns k are the unit line; on the other two the pattern
  // [c, s; -s, c] (with the order of the two others cyclic after k).
  const int i = axis % 3, j = (axis + 1) % 3, k = axis - 1;
  ExprNode* cells[9] = {};
  // Each cell starts as a numeric zero so that MatrixOf has a node to finish everywhere; MatrixOf
  // turns the zeros into the shared zero node.
  for (ExprNode*& c : cells) c = Num(0.0);
  cells[k * 4] = Num(1.0);
  cells[i * 4] = Function(kFnCos, angle);
  cells[j * 4] = Function(kFnCos, angle);
  cells[i * 3 + j] = Mul(Num(s), Function(kFnSin, angle));
  cells[j * 3 + i] = Mul(Num(-s), Function(kFnSin, angle));
  return MatrixOf(cells);
}

Symbol* MakeSimpleRotationMatrix(int axisCode, const char* angle) {
  // The mark is taken before the angle is evaluated. CompactExpression then works on the nodes
  // made since it, through a reference node to the finished matrix.
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* q = EvaluateScalar(angle);
  if (!q) return nullptr;
  Symbol* m = MakeSimpleRotationMatrixOf(axisCode, q);
  if (m) CompactExpression(NewMatrixReferenceNode(m), mark);
  return m;
}

namespace {

// Builds cos q·I + (1 − cos q)·k kᵀ + sin q·[k×]. The axis components are used as given, so they
// need unit length, which ParseRotationAxis arranges by scaling.
Symbol* AxisAngleRotation(const ExprNode* k1, const ExprNode* k2, const ExprNode* k3, const ExprNode* q) {
  const ExprNode* k[3] = {k1, k2, k3};
  ExprNode* cells[9] = {};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // c + d*kr*kc on the diagonal and d*kr*kc +- s*kn off it, with d = 1 - cos q.
      ExprNode* d = Sub(Num(1.0), Function(kFnCos, q));
      ExprNode* cell = Mul(Mul(d, Copy(k[r])), Copy(k[c]));
      if (r == c) {
        cell = Add(Function(kFnCos, q), cell);
      } else {
        // Off the diagonal, n is the third index and the sine term is positive when c follows r
        // cyclically. Cell (0, 1) is d·k0·k1 + sin q·k2, and cell (1, 0) is d·k0·k1 − sin q·k2.
        const int n = 3 - r - c;
        const double sign = (c == (r + 1) % 3) ? 1.0 : -1.0;
        cell = Add(Mul(Mul(Num(sign), Function(kFnSin, q)), Copy(k[n])), cell);
      }
      cells[r * 3 + c] = cell;
    }
  }
  return MatrixOf(cells);
}

}  // namespace

// Evaluates the four texts in order and stops at the first that fails.
Symbol* MakeAxisAngleRotationMatrix(const char* k1, const char* k2, const char* k3, const char* angle) {
  ExprNode* a = EvaluateScalar(k1);
  ExprNode* b = a ? EvaluateScalar(k2) : nullptr;
  ExprNode* c = b ? EvaluateScalar(k3) : nullptr;
  ExprNode* q = c ? EvaluateScalar(angle) : nullptr;
  return q ? AxisAngleRotation(a, b, c, q) : nullptr;
}

// The scalar parameter comes first (t0). The diagonal is 2(e_k² + e0²) − 1. Cell (0, 1) is 2(e1e2
// + e3e0) and cell (1, 0) is 2(e1e2 − e3e0). With e0 = 1 and the rest 0, the result is the
// identity.
Symbol* MakeEulerParameterRotationMatrix(const char* t0, const char* t1, const char* t2, const char* t3) {
  const char* texts[4] = {t0, t1, t2, t3};
  ExprNode* e[4] = {};
  for (int k = 0; k < 4; ++k) {
    if (!(e[k] = EvaluateScalar(texts[k]))) return nullptr;
  }
  auto diagonal = [&e](int k) { return Sub(Mul(Num(2.0), Add(Square(e[k]), Square(e[0]))), Num(1.0)); };
  auto off = [&e](int a, int b, int c, double sign) {
    return Mul(Num(2.0), Add(Mul(Copy(e[a]), Copy(e[b])), Mul(Num(sign), Mul(Copy(e[c]), Copy(e[0])))));
  };
  ExprNode* cells[9] = {diagonal(1),        off(1, 2, 3, 1.0),  off(1, 3, 2, -1.0),
                        off(1, 2, 3, -1.0), diagonal(2),        off(2, 3, 1, 1.0),
                        off(1, 3, 2, 1.0),  off(2, 3, 1, -1.0), diagonal(3)};
  return MatrixOf(cells);
}

// Each cell is divided by 1 + r1² + r2² + r3², rebuilt per cell because it is consumed. The
// diagonal is 1 + ra² − rb² − rc², and cell (0, 1) is 2(r1r2 + r3) before scaling. All-zero
// parameters give the identity.
Symbol* MakeRodriguesRotationMatrix(const char* t1, const char* t2, const char* t3) {
  const char* texts[3] = {t1, t2, t3};
  ExprNode* r[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (!(r[k] = EvaluateScalar(texts[k]))) return nullptr;
  }
  auto scale = [&r](ExprNode* cell) {
    ExprNode* den = Add(Add(Add(Num(1.0), Square(r[0])), Square(r[1])), Square(r[2]));
    return Mul(cell, RaiseToNumericPower(den, -1.0, false));
  };
  auto diagonal = [&r, &scale](int a, int b, int c) {
    return scale(Sub(Sub(Add(Num(1.0), Square(r[a])), Square(r[b])), Square(r[c])));
  };
  auto off = [&r, &scale](int a, int b, int c, double sign) {
    return scale(Mul(Num(2.0), Add(Mul(Copy(r[a]), Copy(r[b])), Mul(Num(sign), Copy(r[c])))));
  };
  ExprNode* cells[9] = {diagonal(0, 1, 2),  off(0, 1, 2, 1.0),  off(2, 0, 1, -1.0),
                        off(0, 1, 2, -1.0), diagonal(1, 2, 0),  off(1, 2, 0, 1.0),
                        off(2, 0, 1, 1.0),  off(1, 2, 0, -1.0), diagonal(2, 0, 1)};
  return MatrixOf(cells);
}

// Uses as many angles as the fewer of angleCount and the word's axes; none at all gives the
// identity.
Symbol* MakeSequenceRotationMatrix(const SequenceWord& word, const char* const* angles, int angleCount) {
  const int n = angleCount < word.count ? angleCount : word.count;
  Symbol* product = nullptr;
  for (int k = 0; k < n; ++k) {
    Symbol* factor = MakeSimpleRotationMatrix(word.axes[k], angles[k]);
    if (!factor) return nullptr;
    if (!product) {
      product = factor;
    } else {
      // BODY: each new rotation multiplies from the left; SPACE: from the right.
      product = word.body ? MultiplyMatrices3(*factor, *product) : MultiplyMatrices3(*product, *factor);
      if (!product) return nullptr;
    }
  }
  return product ? product : MakeIdentityMatrix3();
}

Symbol* MakeQuaternionMatrix44(const char* t0, const char* t1, const char* t2, const char* t3) {
  const char* texts[4] = {t0, t1, t2, t3};
  ExprNode* e[4] = {};
  for (int k = 0; k < 4; ++k) {
    if (!(e[k] = EvaluateScalar(texts[k]))) return nullptr;
  }
  // Cell k of the row-major 4×4 is kSign[k] times e[kIndex[k]]. Each parameter appears once in
  // every row and every column.
  static constexpr int kIndex[16] = {0, 1, 2, 3, 1, 0, 3, 2, 2, 3, 0, 1, 3, 2, 1, 0};
  static constexpr double kSign[16] = {1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, -1, 1, 1};
  Symbol* m = NewMatrix(4, 4);
  for (int k = 0; k < 16; ++k) {
    ExprNode* cell = Finish(Mul(Num(kSign[k]), Copy(e[kIndex[k]])));
    if (!cell) return nullptr;
    SetMatrixCell(*m, k, IsZeroExpression(cell) ? GetZeroNode() : cell);
  }
  return m;
}

// The word must read as a one-axis BODY/SPACE sequence, such as "BODYz"; any other text prints
// message 180, malformed or not. The result is the 4×1 column [cos(q/2), then sin(q/2) signed by
// the axis at that axis' row, and zero at the other two rows].
Symbol* MakeEulerParametersForAxisRotation(const char* oneAxisWord, const char* angle) {
  SequenceWord word;
  bool malformed = false;
  if (!ParseSequenceWord(oneAxisWord, &word, &malformed) || word.count != 1) {
    PrintMessage("180", {oneAxisWord ? oneAxisWord : "", "GetEulerParameters"});
    return nullptr;
  }
  ExprNode* q = EvaluateScalar(angle);
  if (!q) return nullptr;
  // half is passed only to Function, which copies it, so the same node serves both the cosine and
  // the sine.
  ExprNode* half = Mul(Num(0.5), Copy(q));
  Symbol* m = NewMatrix(4, 1);
  SetMatrixCell(*m, 0, Finish(Function(kFnCos, half)));
  for (int k = 1; k <= 3; ++k) {
    const int axis = std::abs(word.axes[0]);
    if (axis != k) {
      SetMatrixCell(*m, k, GetZeroNode());
      continue;
    }
    ExprNode* cell = Finish(Mul(Num(word.axes[0] < 0 ? -1.0 : 1.0), Function(kFnSin, half)));
    if (!cell) return nullptr;
    SetMatrixCell(*m, k, cell);
  }
  return m;
}

namespace {

// A signed basis vector of A or B: "+", "-", "+1*", "-1*" before an optionally
// parenthesised unit-vector name. The axis code (signed), or 0.
int SignedBasisVectorCode(const char* text, FrameObject* a, FrameObject* b) {
  // Strips "+1*", "-1*", "+" or "-", then one pair of enclosing parentheses. It then matches name,
  // subscript and '>' against A first and then B, comparing the name case-insensitively. Only the
  // basis subscripts count here, not the x/y/z or digit readings. With subscripts xyz, "-1*(Ax>)"
  // for frame A gives -1.
  std::string t(text);
  int sign = 1;
  if (t.rfind("+1*", 0) == 0 || t.rfind("-1*", 0) == 0) {
    sign = t[0] == '-' ? -1 : 1;
    t.erase(0, 3);
  } else if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    sign = t[0] == '-' ? -1 : 1;
    t.erase(0, 1);
  }
  if (t.size() > 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
  for (FrameObject* f : {a, b}) {
    if (!f) continue;
    const size_t n = std::strlen(f->name);
    if (t.size() != n + 2 || CompareNoCaseN(t.c_str(), f->name, n) != 0 || t.back() != '>') continue;
    int axis = 0;
    const char c = t[n];
    const char* subscripts = GetSettings().basisSubscripts;
    for (int k = 0; k < 3; ++k) {
      if (std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(subscripts[k]))) {
        axis = k + 1;
      }
    }
    if (axis) return sign * axis;
  }
  return 0;
}

// An optional sign followed by at least one digit; a lone "+" is not a whole number.
bool IsWholeNumberText(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  if (!*p) return false;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

}  // namespace

// Returns a signed axis code (1..3) when the text names a basis axis, 0 when it filled components
// with a general axis, or -99 after a failure. The readings are tried in order: a whole number, a
// one-axis sequence word, a signed basis vector of A or B, then any vector expression. "2" gives
// 2; "0" or "4" prints message 180 and gives -99.
int ParseRotationAxis(const char* text, const char* command, FrameObject* a, FrameObject* b,
                      std::string components[3], std::string* axisVectorText) {
  if (!text) return 0;
  if (IsWholeNumberText(text)) {
    const long k = std::strtol(text, nullptr, 10);
    if (k == 0 || k < -3 || k > 3) return PrintMessage("180", {text, command}), -99;
    return static_cast<int>(k);
  }
  SequenceWord word;
  bool malformed = false;
  if (ParseSequenceWord(text, &word, &malformed) && word.count == 1) return word.axes[0];
  if (const int code = SignedBasisVectorCode(text, a, b)) return code;
  // A general axis vector.
  ExprNode* axis = EvaluateExpressionCopy(text, true, nullptr, kTypeVector, ReportMode::kFull);
  if (!axis) return -99;
  if (IsZeroVectorExpression(axis) || IsZeroValuedExpression(axis)) return PrintMessage("658", {command, text}), -99;
  // A literal GetUnitVector( call, or an axis of 40 nodes or more, skips the length check and uses
  // the components as they are.
  const bool literalUnit = CompareNoCaseN(text, "GetUnitVector(", 14) == 0;
  double scale = 1.0;
  if (!literalUnit && CountNodes(axis, nullptr, 40) < 40) {
    double square = kNotANumberMarker;
    {
      // AutoZee is held OFF while the squared magnitude is built and evaluated, and restored at
      // the end of the block.
      const ScopedValue<const char*> zee(GetSettings().autoZee, kOff);
      ExprNode* m = GetMagnitudeSquared(axis, false);
      if (m) square = EvaluateToConstantNumber(m, nullptr);
    }
    // The tolerance is 512ε (about 1.1e-13) for Rotate and 8192ε (about 1.8e-12) for every other
    // command.
    const double tolerance = (command && CompareNoCase(command, kRotate) == 0 ? 512.0 : 8192.0) * kMachineEpsilon;
    // A zero axis names no direction; an axis of known length that is not 1 would make the
    // matrix scale as well as turn, so its unit vector is used.
    if (square != kNotANumberMarker && std::isfinite(square) && square <= tolerance) {
      return PrintMessage("658", {command, text}), -99;
    }
    // Components 3, 0, 4 give square 25, so scale is 0.2 and message 660 is printed. A square that
    // does not evaluate to a number falls to message 746, which names GetUnitVector.
    if (square != kNotANumberMarker && std::isfinite(square) && std::fabs(square - 1.0) > tolerance) {
      scale = 1.0 / std::sqrt(square);
      PrintMessage("660", {command, text});
    } else if (square == kNotANumberMarker || std::fabs(square - 1.0) > tolerance) {
      PrintMessage("746", {command, "GetUnitVector", text});
    }
  }
  uint32_t count = 0;
  FrameObject* own = GetSoleFrameOfVector(axis, &count);
  // Picks the axis' sole frame when that is B or A. Otherwise it picks B when the axis can be
  // expressed in B, and A in every other case, even when A is null.
  FrameObject* frame = own && own == b ? b : own && own == a ? a : b && CanExpressVectorInFrame(axis, *b) ? b : a;
  // Without frames (the GetRotationMatrix function) the axis is taken in its own frame.
  if (!a && !b) {
    frame = own;
    for (const ExprNode* n = axis; !frame && n; n = n->next) {
      FrameObject* f = n->kind == kKindUnitVector && n->GetSymbol() ? FindFrameOfBasisVector(*n->GetSymbol()) : nullptr;
      if (f && CanExpressVectorInFrame(axis, *f)) frame = f;
    }
  }
  if (!frame) return PrintMessage("180", {text, command}), -99;
  ExprNode* expressed = ExpressVectorInFrame(axis, *frame);
  if (!expressed) return -99;
  // The components travel as texts: written with every digit so that no precision is lost.
  const ScopedValue<unsigned> allDigits(GetSettings().digits, 17u);
  for (unsigned k = 0; k < 3; ++k) {
    // Component k is the dot product of the axis with basis vector k of the chosen frame.
    ExprNode* c = DotVectors(NewSymbolNode(&frame->basis[k]), expressed);
    if (!c) return -99;
    components[k] = "(" + (IsZeroExpression(c) ? std::string("0") : ExpressionToText(c)) + ")";
    // The scale wraps each nonzero component, so component 3 with scale 0.2 becomes
    // "(0.20000000000000001*(3))".
    if (scale != 1.0 && !IsZeroExpression(c)) {
      char factor[40];
      const int written = std::snprintf(factor, sizeof factor, "%.17g", scale);
      // Fails when snprintf reports an error or would have truncated the factor.
      if (written <= 0 || written >= static_cast<int>(sizeof factor)) return -99;
      components[k] = "(" + std::string(factor) + "*" + components[k] + ")";
    }
  }
  if (axisVectorText) *axisVectorText = text;
  return 0;
}

Symbol* BuildRotationMatrix(const char* command, char** args, unsigned n, FrameObject* a, FrameObject* b) {
  // The same frame for A and B only prints a message; building goes on.
  if (a && b && a == b) PrintMessage("875", {command, a->name});
  // With no arguments the existing relation is returned, found filed or composed.
  if (n == 0) {
    if (!a || !b) return PrintMessage("187", {command}), nullptr;
    return GetRotationMatrixBetween(*a, *b, true);
  }
  Symbol* m = nullptr;
  const char* first = args[0];
  // The command name is read for an axis suffix against SetRotationMatrix and then
  // GetRotationMatrix; 0 means the name carries no axis.
  int suffix = ParseNameWithAxisSuffix(command, kSetRotationMatrix);
  if (suffix == kNotNameWithAxis) suffix = ParseNameWithAxisSuffix(command, kGetRotationMatrix);
  SequenceWord word;
  bool malformed = false;
  // The sequence word is parsed up front, but the keyword forms are tested before it is used.
  const bool sequence = ParseSequenceWord(first, &word, &malformed);
  if (suffix != 0 && suffix != kNotNameWithAxis) {
    if (n != 1) return PrintMessage("187", {command}), nullptr;
    m = MakeSimpleRotationMatrix(suffix, first);
  } else if (n == 1) {
    m = EvaluateMatrixText(first);
    if (m && (m->rows != 3 || m->cols != 3)) return PrintMessage("578", {first}), nullptr;
    // The evaluated matrix is copied cell by cell, so the result shares no cells with it.
    if (m) m = CopyMatrix3(*m);
  } else if (MatchKeywordOrAbbreviation(first, "Poisson", "PoissonParameter")) {
    // Poisson needs the keyword plus nine cells in row-major order. Here and in the Euler,
    // Rodrigues and sequence forms, arguments beyond those needed are ignored.
    if (n < 10) return PrintMessage("193", {command, first}), nullptr;
    m = NewMatrix(3, 3);
    for (unsigned k = 0; k < 9; ++k) {
      ExprNode* cell = EvaluateScalar(args[k + 1]);
      cell = Finish(cell);
      if (!cell) return nullptr;
      SetMatrixCell(*m, k, IsZeroExpression(cell) ? GetZeroNode() : cell);
    }
  } else if (MatchKeywordEulerParameter(first)) {
    if (n < 5) return PrintMessage("193", {command, first}), nullptr;
    m = MakeEulerParameterRotationMatrix(args[1], args[2], args[3], args[4]);
  } else if (MatchKeywordOrAbbreviation(first, "Rodrigues", "RodriguesParameter")) {
    if (n < 4) return PrintMessage("193", {command, first}), nullptr;
    m = MakeRodriguesRotationMatrix(args[1], args[2], args[3]);
  } else if (sequence) {
    if (n < static_cast<unsigned>(word.count) + 1) {
      // A three-axis word that is short of angles prints message 193; shorter words print 187.
      return PrintMessage(word.count == 3 ? "193" : "187", {command, first}), nullptr;
    }
    m = MakeSequenceRotationMatrix(word, args + 1, word.count);
  } else if (malformed) {
    return PrintMessage("180", {first, command}), nullptr;
  } else if (CompareNoCase(first, "Indirect") == 0) {
    if ((n != 5 && n != 7) || !a || !b || a == b) return PrintMessage("881", {command, first}), nullptr;
    // Indirect, a1, a2[, a3], b1, b2[, b3].
    const int k = static_cast<int>(n - 1) / 2;
    m = MakeIndirectRotationMatrix(*a, *b, args + 1, args + 1 + k, k, command);
  } else {
    std::string components[3];
    const int code = ParseRotationAxis(first, command, a, b, components, nullptr);
    if (code == -99) return nullptr;
    // n ≥ 2 here, because the cases n = 0 and n = 1 returned above, so args[1] is the angle.
    m = code ? MakeSimpleRotationMatrix(code, args[1])
             : MakeAxisAngleRotationMatrix(components[0].c_str(), components[1].c_str(), components[2].c_str(),
                                           args[1]);
  }
  return m;
}

ExprNode* StoreRotationMatrix(FrameObject& a, FrameObject& b, const Symbol& matrix, uint64_t mark) {
  // The matrix is copied, so the caller's matrix stays separate from the filed one.
  Symbol* copy = CopyMatrix3(matrix);
  return MakeNamedVectorQuantity(NewMatrixReferenceNode(copy), '^', a.name, b.name, mark, false);
}

ExprNode* RotateFrame(FrameObject& a, FrameObject& b, const char* command, char** args, unsigned count, bool store) {
  // More than ten arguments are refused; ten is the most any form reads (Poisson).
  if (count > 10) return PrintMessage("187", {command}), nullptr;
  const uint64_t mark = GetNodeArenaMark();
  Symbol* m = BuildRotationMatrix(command, args, count, &a, &b);
  if (!m) return nullptr;
  // With store false the built matrix is returned as a reference node and nothing is filed.
  if (!store) return NewMatrixReferenceNode(m);
  return StoreRotationMatrix(a, b, *m, mark);
}

// row and column are 1-based. The name is split at its first '_' to find the two frames. With the
// same frame, the element must be exactly 1 on the diagonal and zero off it. A filed B→A matrix
// refuses the element. A numeric magnitude above the limit, or a varying element while the
// relative angular velocity is zero, prints a warning but still returns true.
bool CheckRotationMatrixElement(const ExprNode* element, unsigned row, unsigned column, const char* name) {
  const std::string r = std::to_string(row), c = std::to_string(column);
  if (row < 1 || row > 3 || column < 1 || column > 3) return PrintMessage("578", {name}), false;
  std::string pair(name ? name : "");
  const size_t underscore = pair.find('_');
  FrameObject* a = underscore == std::string::npos ? nullptr : FrameNamed(pair.substr(0, underscore).c_str());
  FrameObject* b = underscore == std::string::npos ? nullptr : FrameNamed(pair.substr(underscore + 1).c_str());
  if (a && b && a == b) {
    const bool ok = row == column ? IsPlusOneNode(element) && !element->next : IsZeroExpression(element);
    if (!ok) return PrintMessage(row == column ? "576" : "577", {r.c_str(), c.c_str(), name}), false;
  }
  if (!element || GetExpressionKind(element) != kTypeScalar || !IsKnownRealRange(element, nullptr)) {
    return PrintMessage("579", {r.c_str(), c.c_str(), name}), false;
  }
  if (a && b && a != b) {
    const Symbol* reverse = GetQuantityOwnerSlot('^', b->name, a->name, true);
    if (reverse && reverse->kind == kKindMatrix && reverse->value.cells && !IsEmptyList(*reverse)) {
      ReportQuantityNamePair('^', a->name, b->name);
      return false;
    }
  }
  if (IsNumberExpression(element) && std::fabs(element->Number()) > kElementMagnitudeLimit) {
    PrintMessage("575", {r.c_str(), c.c_str(), name});
  }
  // A varying element while the frames are known not to turn relative to each other.
  if (a && b && a != b && !IsZeroExpression(element) && !AreAllSymbolKindsAtMost(element, kKindConstant) &&
      IsAngularVelocityZero(*a, *b)) {
    const std::string w = FormatKinematicQuantityName('P', a->name, b->name);
    PrintMessage("574", {r.c_str(), c.c_str(), name, w.c_str()});
  }
  return true;
}

bool CheckAssignedRotationMatrix(const ExprNode* value, const FrameObject& a, const FrameObject& b, const char* name) {
  // When no name is given, the A_B quantity name is used in the messages.
  const std::string own = FormatKinematicQuantityName('^', a.name, b.name);
  if (!name) name = own.c_str();
  const Symbol* m = GetMatrixSymbolOfNode(value);
  if (!m || m->rows != 3 || m->cols != 3) return PrintMessage("578", {name}), false;
  bool numeric = true;
  for (unsigned r = 0; r < 3; ++r) {
    for (unsigned c = 0; c < 3; ++c) {
      const ExprNode* cell = GetMatrixCellAt(*m, r, c);
      // A null cell is checked as zero.
      if (!cell) cell = GetZeroNode();
      if (!CheckRotationMatrixElement(cell, r + 1, c + 1, name)) return false;
      numeric = numeric && IsNumberExpression(cell);
    }
  }
  // Orthonormality is checked only when all nine cells are numbers; symbolic cells pass after the
  // element checks.
  if (!numeric) return true;
  return CheckRotationMatrixOrthonormal(*m, name);
}

// Builds [R | p] over the row [0 0 0 1]; threeByFour drops that last row. p holds the components
// in A of the composed 'O' relation between the two origins. When either origin is missing or both
// are the same, the fourth column is zero.
ExprNode* GetRigidTransformMatrix(FrameObject& a, FrameObject& b, bool threeByFour) {
  Symbol* r = GetRotationMatrixBetween(a, b, true);
  if (!r) return nullptr;
  Symbol* p = nullptr;
  if (a.origin && b.origin && a.origin != b.origin) {
    ExprNode* position = ComposeRelationAlongPath(a.origin->name, b.origin->name, 'O', false, ComposeMode::kCompose);
    if (!position) {
      const std::string name = FormatKinematicQuantityName('O', a.origin->name, b.origin->name);
      return PrintMessage("156", {name.c_str()}), nullptr;
    }
    p = GetMatrixSymbolOfNode(VectorToComponentMatrix(position, a));
    if (!p) return nullptr;
  }
  Symbol* m = NewMatrix(threeByFour ? 3 : 4, 4);
  for (unsigned i = 0; i < m->rows; ++i) {
    for (unsigned j = 0; j < 4; ++j) {
      ExprNode* cell = GetZeroNode();
      if (i < 3 && j < 3) {
        cell = GetMatrixCellAt(*r, i, j);
      } else if (i < 3 && p) {
        // Component i of the position column fills row i of the fourth column.
        cell = GetMatrixCell(*p, i);
      } else if (i == 3 && j == 3) {
        cell = Num(1.0);
      }
      SetMatrixCell(*m, uint64_t{i} * 4 + j, cell && !IsZeroExpression(cell) ? cell : GetZeroNode());
    }
  }
  return NewMatrixReferenceNode(m);
}

namespace {

// The components of a position given as numbers or scalar expressions (absent ones are 0).
bool AreScalarComponents(const ExprNode* x, const ExprNode* y, const ExprNode* z) {
  // Absent components pass; a present one must be scalar.
  for (const ExprNode* c : {x, y, z}) {
    if (c && GetExpressionKind(c) != kTypeScalar) return false;
  }
  return true;
}

}  // namespace

// SetRigidTransform with one argument takes a 3×4 or 4×4 matrix: its upper 3×3 is the rotation and
// its fourth column the position in B. Any command with two arguments takes a rotation form
// "keyword(args)" and then a position given as a three-cell matrix, read in B, or as a vector.
// Returns 1 when everything is filed, 253 when only the matrix was filed, 0 when a step fails
// without a message, and otherwise the value of the message printed.
uint8_t SetOrientationFromTransformMatrix(FrameObject& a, FrameObject& b, const char* command, char** args,
                                          unsigned count) {
  const bool rigid = CompareNoCaseN(command, "SetRigidTransform", 17) == 0;
  Symbol* rotation = nullptr;
  ExprNode* position = nullptr;
  if (count == 1 && rigid) {
    Symbol* m = EvaluateMatrixText(args[0]);
    if (!m || m->cols != 4 || (m->rows != 3 && m->rows != 4)) return PrintMessage("850", {command});
    rotation = NewMatrix(3, 3);
    for (unsigned i = 0; i < 3; ++i) {
      for (unsigned j = 0; j < 3; ++j) {
        const ExprNode* cell = GetMatrixCellAt(*m, i, j);
        SetMatrixCell(*rotation, i * 3 + j, cell && !IsZeroExpression(cell) ? Copy(cell) : GetZeroNode());
      }
    }
    // The fourth column holds the components in B of A's origin from B's origin.
    if (!AreScalarComponents(GetMatrixCellAt(*m, 0, 3), GetMatrixCellAt(*m, 1, 3), GetMatrixCellAt(*m, 2, 3))) {
      return PrintMessage("850", {command});
    }
    position = MakeVectorFromComponents(b, GetMatrixCellAt(*m, 0, 3), GetMatrixCellAt(*m, 1, 3),
                                        GetMatrixCellAt(*m, 2, 3));
  } else if (count == 2) {
    std::string form(args[0]);
    const size_t open = form.find('(');
    if (open == std::string::npos || form.back() != ')') return PrintMessage("851", {command});
    std::string inside = form.substr(open + 1, form.size() - open - 2);
    std::string keyword = form.substr(0, open);
    // "BODY123(q1, q2, q3)" becomes the parts BODY123, q1, q2, q3. The part pointers point into
    // keyword and inside, which outlive the BuildRotationMatrix call.
    std::vector<char*> parts{keyword.data()};
    char* item = inside.data();
    unsigned n = 0;
    // SplitArguments cuts inside in place into n strings ended by '\0', walked one past each
    // terminator.
    if (!SplitArguments(item, &n, '\0', true, true)) return PrintMessage("851", {command});
    for (unsigned k = 0; k < n; ++k) {
      parts.push_back(item);
      item += std::strlen(item) + 1;
    }
    rotation = BuildRotationMatrix(command, parts.data(), static_cast<unsigned>(parts.size()), &a, &b);
    if (!rotation) return PrintMessage("851", {command});
    char kind = 0;
    ExprNode* value = EvaluateExpressionCopy(args[1], true, &kind, 0, ReportMode::kFull);
    if (!value) return 0;
    if (kind == kTypeMatrix) {
      Symbol* column = GetMatrixSymbolOfNode(value);
      if (!column || CountMatrixCells(*column) != 3 ||
          !AreScalarComponents(column->value.cells[0], column->value.cells[1], column->value.cells[2])) {
        return PrintMessage("852", {command, args[1]});
      }
      position = MakeVectorFromComponents(b, column->value.cells[0], column->value.cells[1], column->value.cells[2]);
    } else if (kind == kTypeVector) {
      position = value;
    } else {
      return PrintMessage("852", {command, args[1]});
    }
  } else {
    return PrintMessage("187", {command});
  }
  if (!position) return 0;
  // Both quantities stand or fall together: the position is checked as its filing will check
  // it before the matrix is filed, so that a refused position leaves no matrix behind.
  const bool filesPosition = a.origin && b.origin && a.origin != b.origin;
  // The check uses the same origin order, B's then A's, as the filing below.
  if (filesPosition && !CheckQuantityBeforeFiling(&position, 'O', b.origin->name, a.origin->name)) return 0;
  // The position was built above the entry mark: filing the matrix must not give its nodes
  // back to the arena before the position is filed too.
  if (!StoreRotationMatrix(a, b, *rotation, GetNodeArenaMark())) return 0;
  if (!filesPosition) return 1;
  // Reaching here means the matrix is already filed, so a failure now gives 253 and not 0.
  ExprNode* filed = MakeNamedVectorQuantity(position, 'O', b.origin->name, a.origin->name, GetNodeArenaMark(), true);
  return filed ? 1 : 253;
}
