#include "mechanics/objects/vector_quantity_assignment.h"

#include <cstring>
#include <string>

#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/memory/memory_ceiling.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/memory/segmented_array.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/equations/auto_rhs.h"
#include "mechanics/kinematics/angular_auto_express.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/forces/applied_forces.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/position_consistency.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/matrix/matrix_checks.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/kind_mismatch.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/matrix/symbolic_matrix.h"

namespace {

// The expression type of a value: '^' a matrix reference, else by the number of unit vectors
// in its first term: 'M' none, 'X' one, 'Z' two, '[' three or more ("1>>" and named dyadics
// count two, named triadics three).
char ValueType(const ExprNode* value) {
  if (!value) return 0;
  unsigned order = 0;
  int depth = 0;
  for (const ExprNode* n = value; n; n = n->next) {
    if (n->kind == kNodeOpen) ++depth;
    if (n->kind == kNodeClose) --depth;
    if (depth == 0 && n->kind == kNodePlus) break;
    if (n->kind == kNodeMatrix) return kTypeMatrix;
    if (n->kind == kKindUnitVector) {
      order += n->value.referent == GetUnitDyadicPointer() ? 2 : 1;
    } else if (n->kind >= kKindPosition && n->kind <= kKindVector) {
      ++order;
    } else if (n->kind == kKindInertiaDyadic || n->kind == kKindDyadic) {
      order += 2;
    } else if (n->kind == kKindTriadic) {
      order += 3;
    }
  }
  return order == 0 ? kTypeScalar : order == 1 ? kTypeVector : order == 2 ? kTypeDyadic : kTypeTriadic;
}

char WantedType(char requiredKind) {
  switch (requiredKind) {
    case '^': return kTypeMatrix;
    case 'Y': case 'Z': return kTypeDyadic;
    case '[': return kTypeTriadic;
    default: return kTypeVector;
  }
}

bool SuitsLookup(char quantityKind, char requiredKind) {
  switch (WantedType(requiredKind)) {
    case kTypeVector: return quantityKind >= 'O' && quantityKind <= 'W';
    case kTypeDyadic: return quantityKind == 'Y';
    case kTypeMatrix: return quantityKind == '^';
    default: return false;
  }
}

bool IsNonzero(const ExprNode* value) { return value && !IsZeroValuedExpression(value); }

// Every element free of anything that changes with time (constants and numbers only).
bool IsConstantMatrix(const Symbol& m) {
  for (uint64_t i = 0; i < CountMatrixCells(m); ++i) {
    const ExprNode* cell = m.value.cells[i];
    if (cell && !AreAllSymbolKindsAtMost(cell, kKindConstant)) return false;
  }
  return true;
}

// A point or particle fixed in the frame, directly or through the frame's own parents.
bool IsPointFixedInFrame(const PointObject& point, const FrameObject& frame) {
  for (const FrameObject* f = point.fixedIn; f; f = f->fixedIn == f ? nullptr : f->fixedIn) {
    if (f == &frame) return true;
  }
  return false;
}

// A point declared fixed in a body whose position from another point of that body moves in
// the body cannot stay fixed in it: its velocity would lose its motion in the body, and
// Kane's equations the point's own row. It is taken as a point that moves in the body, with
// a note. (The point a motion command names as the body's point where a moving point is
// stays fixed: it is that point of the body at each instant.)
void ReleasePointThatMovesInItsBody(PointObject* from, PointObject* to, const ExprNode* value) {
  if (!from || !to || !value || !IsNonzero(value) || GetMechanicsObjects().filingCoincidingPosition) return;
  const auto isBodyPoint = [](const PointObject* x) { return x->originOf || x->massCentreOf; };
  PointObject* moving = !isBodyPoint(to) ? to : !isBodyPoint(from) ? from : nullptr;
  PointObject* other = moving == to ? from : to;
  if (!moving || !moving->fixedIn || !other->fixedIn) return;
  FrameObject& body = *GetRigidRootFrame(*moving->fixedIn);
  if (GetRigidRootFrame(*other->fixedIn) != &body) return;
  bool moves = false;
  {
    const NodeArenaMarkGuard mark;
    const QuietMessagesScope quiet;
    const ExprNode* rate = ComputeDerivative(value, nullptr, &body, 'I', false, true);
    moves = rate && IsNonzero(rate);
  }
  if (!moves) return;
  PrintMessage("706", {moving->name, body.name, other->name});
  moving->fixedIn = nullptr;
}

bool ReverseIsStored(char kind, const char* a, const char* b) {
  const Symbol* reverse = GetQuantityOwnerSlot(kind, b, a, true);
  return reverse && (SymbolHasValue(*reverse) || (reverse->kind == kKindMatrix && !IsEmptyList(*reverse)));
}

int ReportPair(char kind, const char* a, const char* b) {
  const std::string ab = FormatKinematicQuantityName(kind, a, b);
  const std::string ba = FormatKinematicQuantityName(kind, b, a);
  return PrintMessage("396", {ab.c_str(), ba.c_str()});
}

// The checks by kind of a value about to be filed for the objects; false after a refusal.
bool CheckQuantityValue(char kind, ObjectRef first, ObjectRef second, const ExprNode* value) {
  ObjectLookup& lookup = GetObjectLookup();
  const char* a = lookup.GetObjectName(first);
  const char* b = second ? lookup.GetObjectName(second) : nullptr;
  const bool nonzero = IsNonzero(value);
  switch (kind) {
    case 'O':
      if (first.record == second.record) return nonzero ? (PrintMessage("760", {a, b}), false) : true;
      if (!CheckPositionAgreesWithPaths(a, b, value)) return false;
      ReleasePointThatMovesInItsBody(AsPoint(first), AsPoint(second), value);
      return true;
    case 'P':
    case 'R': {
      FrameObject* fa = AsFrame(first);
      FrameObject* fb = AsFrame(second);
      // A frame does not turn relative to itself, as a point has no position from itself.
      if (fa && fa == fb && nonzero) {
        return PrintMessage("950", {kind == 'P' ? "angular velocity" : "angular acceleration", a}), false;
      }
      if (fa && fb && fa != fb && nonzero && GetRigidRootFrame(*fa) == GetRigidRootFrame(*fb)) {
        return PrintMessage(kind == 'P' ? "758" : "759", {a, b}), false;
      }
      // The quantities are functions of time: a frame that does not turn (a constant
      // rotation matrix, or an angular velocity known to be 0>) has no angular acceleration.
      // A non-zero one would be a second answer next to the zero that follows from them.
      if (kind == 'R' && fa && fb && fa != fb && nonzero) {
        bool reversed = false;
        if (const Symbol* m = FindStoredRotationMatrix(*fa, *fb, &reversed); m && IsConstantMatrix(*m)) {
          const std::string matrix = FormatKinematicQuantityName('^', reversed ? b : a, reversed ? a : b);
          return PrintMessage("943", {a, b, matrix.c_str()}), false;
        }
        if (IsAngularVelocityZero(*fa, *fb)) {
          FindStoredAngularVelocity(*fa, *fb, &reversed);
          const std::string w = FormatKinematicQuantityName('P', reversed ? b : a, reversed ? a : b);
          return PrintMessage("941", {a, b, w.c_str()}), false;
        }
      }
      if (fa != fb && ReverseIsStored(kind, a, b)) return ReportPair(kind, a, b), false;
      return true;
    }
    case 'Q':
    case 'S': {
      PointObject* point = AsPoint(first);
      FrameObject* frame = AsFrame(second);
      if (point && frame && nonzero && IsPointFixedInFrame(*point, *frame)) {
        return PrintMessage(kind == 'Q' ? "761" : "762", {a, b}), false;
      }
      return true;
    }
    case 'T':
      if (PointObject* point = AsPoint(first); point && point->kind == kObjectPoint && nonzero) {
        NoticeForceOnPoint(*point);
      }
      return true;
    case 'U':
    case 'W': {
      const char* word = kind == 'U' ? "Force" : "Torque";
      if (!nonzero) return true;
      if (first.record == second.record) return PrintMessage("756", {word, a, b}), false;
      if (ReverseIsStored(kind, a, b)) {
        PrintMessage("754", {word, a, b, kind == 'U' ? "GetResultantForce" : "GetResultantTorque",
                             kind == 'U' ? "AddForce" : "AddTorque"});
      }
      if (kind == 'U') {
        PointObject* p = AsPoint(first);
        PointObject* q = AsPoint(second);
        if (p && q && (!p->fixedIn || p->fixedIn != q->fixedIn)) {
          if (p->kind == kObjectPoint) NoticeForceOnPoint(*p);
          if (q->kind == kObjectPoint) NoticeForceOnPoint(*q);
        }
      }
      return true;
    }
    case '^': {
      FrameObject* fa = AsFrame(first);
      FrameObject* fb = AsFrame(second);
      const std::string name = FormatKinematicQuantityName('^', a, b);
      return fa && fb && CheckAssignedRotationMatrix(value, *fa, *fb, name.c_str()) &&
             CheckRotationAgreesWithPaths(a, b, value);
    }
    default:
      return true;
  }
}

// The element indices of "name[i]" or "name[i,j]" (after the '['), 1-based; a missing second
// index is 0 (to be decided by the matrix's shape).
bool ParseElementIndexText(const char* text, unsigned long* row, unsigned long* column) {
  const char* close = std::strrchr(text, ']');
  if (!close || close[1] != '\0') return false;
  std::string inside(text, close);
  const size_t comma = inside.find(',');
  if (comma != std::string::npos && inside.find(',', comma + 1) != std::string::npos) return false;
  const std::string first = inside.substr(0, comma);
  const std::string second = comma == std::string::npos ? std::string() : inside.substr(comma + 1);
  *row = TextToWholeNumber(first.c_str());
  *column = second.empty() ? 0 : TextToWholeNumber(second.c_str());
  if (*row == 0 || *row > 65535 || (!second.empty() && (*column == 0 || *column > 65535))) return false;
  return comma == std::string::npos || !second.empty();
}

}  // namespace

Symbol* CheckForceTorqueAssignment(const ExprNode* value, const char* name, char requiredKind) {
  if (!name || !*name) return nullptr;
  ObjectRef first, second;
  const char kind = ParseKinematicQuantityName(name, &first, &second, requiredKind != '^');
  if (kind && SuitsLookup(kind, requiredKind)) {
    const bool checked = kind == '^' || ValueType(value) == kTypeVector || ValueType(value) == kTypeDyadic;
    if (checked && !CheckQuantityValue(kind, first, second, value)) return nullptr;
  }
  return FindSymbol(name, true, false);
}

bool CheckQuantityBeforeFiling(ExprNode** value, char kind, const char* firstName, const char* secondName) {
  if (!value || !*value || !firstName) return false;
  const std::string name = FormatKinematicQuantityName(kind, firstName, secondName ? secondName : "");
  if (name.empty()) return false;
  const char wanted = WantedType(kind);
  if (ValueType(*value) != wanted) {
    ExprNode* cell = GetOneByOneMatrixElement(*value);
    if (!cell || ValueType(cell) != wanted) {
      ReportExpressionKindMismatch(*value, wanted, nullptr, name.c_str());
      return PrintMessage("228", {name.c_str()}), false;
    }
    *value = cell;
  }
  ObjectRef first, second;
  const char parsed = ParseKinematicQuantityName(name.c_str(), &first, &second, kind != '^');
  if (!parsed || !SuitsLookup(parsed, kind)) return true;
  {
    // Notices belong to the filing itself; only a refusal is reported here.
    const QuietMessagesScope quiet;
    if (CheckQuantityValue(parsed, first, second, *value)) return true;
  }
  CheckQuantityValue(parsed, first, second, *value);
  return false;
}

Symbol* CheckVectorQuantityAssignment(const ExprNode* value, const char* name, char requiredKind) {
  return CheckForceTorqueAssignment(value, name, requiredKind);
}

Symbol* CheckNamedQuantityAssignment(ExprNode* value, const char* name, char requiredKind) {
  return CheckNamedQuantityValue(&value, name, requiredKind, false);
}

Symbol* CheckNamedQuantityValue(ExprNode** value, const char* name, char requiredKind, bool allowSoleElement) {
  if (!value || !*value) return nullptr;
  const char wanted = WantedType(requiredKind);
  if (ValueType(*value) != wanted) {
    ExprNode* cell = allowSoleElement ? GetOneByOneMatrixElement(*value) : nullptr;
    if (!cell || ValueType(cell) != wanted) {
      ReportExpressionKindMismatch(*value, wanted, nullptr, name);
      return PrintMessage("228", {name}), nullptr;
    }
    *value = cell;
  }
  return CheckForceTorqueAssignment(*value, name, requiredKind);
}

ExprNode* PostprocessNamedVectorQuantity(ExprNode* value, char kind, const char* quantityName) {
  if (!value) return nullptr;
  switch (kind) {
    case 'O':
    case 'Y':
      return OrderVectorTerms(ApplyAutoZee(value, 0));
    case 'P':
      value = AutoExpressAngularQuantity(value, kind, quantityName);
      return value ? OrderVectorTerms(ApplyAutoZee(value, 'D')) : nullptr;
    case 'Q':
      return OrderVectorTerms(ApplyAutoZee(value, 'D'));
    case 'R':
      value = ApplyAutoRhs(value, 4, 'I');
      if (value) value = AutoExpressAngularQuantity(value, kind, quantityName);
      return value ? OrderVectorTerms(ApplyAutoZee(value, 'I')) : nullptr;
    case 'S': case 'T': case 'U': case 'V': case 'W':
      value = ApplyAutoRhs(value, 4, 'I');
      return value ? OrderVectorTerms(ApplyAutoZee(value, 'I')) : nullptr;
    default:
      if (GetSettings().autoTaylorSeries == kOn) return OrderVectorTerms(ApplyAutoZee(value, 0));
      return value;
  }
}

ExprNode* PostProcessVectorQuantity(Symbol& quantity, ExprNode* value) {
  const std::string name = GetSymbolName(quantity);
  return PostprocessNamedVectorQuantity(value, quantity.kind, name.c_str());
}

bool HasAxisymmetricInertiaOfFrame(const Symbol& basisVector) {
  if (!IsFrameBasisVector(basisVector)) return false;
  const FrameObject* body = FindNamedObject(basisVector.name, GetMechanicsObjects().bodies);
  if (!body || !body->inertias) return false;
  const ExprNode* inertia = GetSymbolValue(*body->inertias);
  return inertia && GetAxisOfAxisymmetricDyadic(inertia) != nullptr;
}

void CheckRotationAboutZeroInertiaAxis(const Symbol& angularVelocity, const ExprNode* value) {
  if (angularVelocity.kind != kKindAngularVelocity || !angularVelocity.name || !value) return;
  ObjectRef first, second;
  if (ParseKinematicQuantityName(angularVelocity.name, &first, &second, false) != 'P') return;
  FrameObject* body = AsFrame(first);
  if (!body || body->kind != kObjectBody || body->warnedOnce || !body->massCentre) return;
  const Symbol* central = GetQuantityOwnerSlot('Y', body->name, body->massCentre->name, true);
  if (const ExprNode* inertia = central ? GetSymbolValue(*central) : nullptr) {
    WarnRotationAboutZeroInertiaAxis(*body, inertia, value);
  }
}

namespace {

// An angular velocity filed as 0> leaves no angular acceleration between the two frames: one
// filed before (of an earlier, turning definition) becomes 0> too, with note 944, so that its
// name and the composed quantity give the same answer.
void ZeroAngularAccelerationOfStillFrames(const Symbol& angularVelocity) {
  const ExprNode* value = GetSymbolValue(angularVelocity);
  if (!value || !IsZeroValuedExpression(value)) return;
  const std::string name = GetSymbolName(angularVelocity);
  ObjectRef first, second;
  if (ParseKinematicQuantityName(name.c_str(), &first, &second, true) != 'P') return;
  FrameObject* a = AsFrame(first);
  FrameObject* b = AsFrame(second);
  if (!a || !b || a == b) return;
  bool reversed = false;
  const Symbol* found = FindStoredAngularAcceleration(*a, *b, &reversed);
  if (!found || IsZeroValuedExpression(GetSymbolValue(*found))) return;
  Symbol& alf = const_cast<Symbol&>(*found);
  const NodeArenaMarkGuard mark;
  if (!AssignSymbolValueQuietly(alf, NewZeroVectorNode())) return;
  const std::string alfName = GetSymbolName(alf);
  PrintMessage("944", {alfName.c_str(), name.c_str()});
}

}  // namespace

void KeepReverseQuantityInStep(const Symbol& stored) {
  if (stored.kind == kKindAngularVelocity) return ZeroAngularAccelerationOfStillFrames(stored);
  if (stored.kind != kKindPosition) return;
  const std::string name = GetSymbolName(stored);
  ObjectRef first, second;
  if (ParseKinematicQuantityName(name.c_str(), &first, &second, true) != 'O' || first.record == second.record) return;
  ObjectLookup& lookup = GetObjectLookup();
  KeepReversePositionInStep(lookup.GetObjectName(first), lookup.GetObjectName(second));
}

ExprNode* MakeNamedVectorQuantity(ExprNode* value, char kind, const char* firstName, const char* secondName,
                                  uint64_t mark, bool noConfirm) {
  if (!value || !firstName) return nullptr;
  const std::string name = FormatKinematicQuantityName(kind, firstName, secondName ? secondName : "");
  if (name.empty()) return nullptr;
  Symbol* quantity = CheckNamedQuantityValue(&value, name.c_str(), kind, true);
  if (!quantity) return nullptr;
  if (!noConfirm && !ConfirmRedefinition(quantity, name.c_str(), value, 1, nullptr)) return nullptr;
  if (!AssignSymbolValue(*quantity, value, name.c_str())) return nullptr;
  KeepReverseQuantityInStep(*quantity);
  if (kind == '^') {
    SetNodeArenaMark(mark);
    Symbol* copy = NewMatrix(quantity->rows, quantity->cols);
    for (uint64_t i = 0; i < CountMatrixCells(*quantity); ++i) {
      const ExprNode* cell = quantity->value.cells[i];
      copy->value.cells[i] = IsZeroExpression(cell) ? GetZeroNode() : CopyExpression(cell, nullptr).first;
    }
    return NewSymbolNode(copy);
  }
  return ResetArenaAndCopyValue(GetSymbolValue(*quantity), mark);
}

ExprNode* AssignMatrixElement(ExprNode* value, const char* elementText, bool display) {
  if (!value || !elementText) return nullptr;
  const char* open = std::strchr(elementText, '[');
  if (!open || open == elementText) return PrintMessage("225", {elementText}), nullptr;
  const std::string name(elementText, open);
  value = ApplyAutoZee(value, 0);
  if (!value) return nullptr;
  const bool rotation = ParseKinematicQuantityName(name.c_str(), nullptr, nullptr, false) == '^';
  Symbol* matrix = FindSymbol(name.c_str(), rotation, false);
  if (!matrix || matrix->kind != kKindMatrix) return PrintMessage("228", {name.c_str()}), nullptr;
  unsigned long row = 0, column = 0;
  if (!ParseElementIndexText(open + 1, &row, &column)) return PrintMessage("225", {elementText}), nullptr;
  // One index names a place along a row or a column. A matrix of rows and columns (a
  // rotation matrix always is one) has no such place: the write is refused as the read M[i]
  // is, rather than growing a row or overwriting the first column.
  if (column == 0 && rotation) return PrintMessage("383", {name.c_str(), "2", "1"}), nullptr;
  if (column == 0 && matrix->value.cells && CheckMatrixDimensionality(*matrix, name.c_str(), 1, nullptr, nullptr)) {
    return nullptr;
  }
  // A refused element must not leave an empty rotation matrix behind (it would be read as
  // filed): the element is checked before the matrix gets its cells.
  if (rotation && !matrix->value.cells &&
      !CheckRotationMatrixElement(value, static_cast<unsigned>(row), static_cast<unsigned>(column ? column : 1),
                                  name.c_str())) {
    return nullptr;
  }
  if (rotation && !matrix->value.cells) {
    auto** cells = static_cast<ExprNode**>(AllocateMemory(9 * sizeof(ExprNode*), true));
    for (int i = 0; i < 9; ++i) cells[i] = GetZeroNode();
    SetMatrixStorage(*matrix, cells, 3, 3);
  }
  if (column == 0) {
    // One index: the position along a row or column matrix.
    if (matrix->rows == 1 && matrix->cols != 1) {
      column = row;
      row = 1;
    } else {
      column = 1;
    }
  }
  const std::string rowText = std::to_string(row);
  const std::string columnText = std::to_string(column);
  // A rotation matrix is always 3 x 3; an assigned matrix grows to take the element.
  if (rotation && row > matrix->rows) {
    const std::string rows = std::to_string(matrix->rows);
    return PrintMessage("219", {rowText.c_str(), name.c_str(), rows.c_str()}), nullptr;
  }
  if (rotation && column > matrix->cols) {
    const std::string cols = std::to_string(matrix->cols);
    return PrintMessage("220", {columnText.c_str(), name.c_str(), cols.c_str()}), nullptr;
  }
  if (rotation && !CheckRotationMatrixElement(value, static_cast<unsigned>(row), static_cast<unsigned>(column),
                                              name.c_str())) {
    return nullptr;
  }
  // An element far beyond the matrix would take storage for every place up to it: one that
  // would pass the session's memory ceiling is refused here, where the session goes on.
  uint32_t newRows = 0, newCols = 0;
  const uint64_t bytes = GrowthStorageBytes(*matrix, static_cast<uint32_t>(row), static_cast<uint32_t>(column),
                                            &newRows, &newCols);
  if (bytes > 0 && !MemoryCeilingAllows(bytes)) {
    const std::string rows = std::to_string(newRows), cols = std::to_string(newCols);
    const std::string size = std::to_string(bytes), limit = std::to_string(GetMemoryCeiling().limit);
    PrintMessage("377", {elementText, name.c_str(), rows.c_str(), cols.c_str(), size.c_str(), limit.c_str()});
    return nullptr;
  }
  if (!SetMatrixElement(*matrix, value, static_cast<uint32_t>(row - 1), static_cast<uint32_t>(column - 1), nullptr)) {
    return nullptr;
  }
  ++GetLoopState().workspaceChangeCounter;
  if (display) GetScreenSyntaxWriter().WriteAssignment(elementText, value, nullptr);
  return value;
}

Symbol* FindNamedKinematicQuantity(const char* name) {
  Symbol* symbol = FindSymbol(name, false, false);
  return symbol && GetDeclaredRole(*symbol) != 0 ? symbol : nullptr;
}
