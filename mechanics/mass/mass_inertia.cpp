/*
 * Sets and reads the mass, charge and inertia of particles and bodies, and checks inertia dyadics.
 * A property text is first assigned (so "m = 2" defines m), then its value part is evaluated and
 * stored persistently in the point's slot. Inertia measures become a dyadic in a frame's basis, as
 * c*1>>, as c*1>> plus one axis term, or as a full symmetric sum; it is then checked and filed
 * under the body and point. The inertia about a point is a filed dyadic, or else the central
 * dyadic plus the parallel-axis term m*(|r|^2*1>> - r r). The central dyadic itself may be
 * recovered from another filed dyadic by subtracting its shift.
 */
#include "mechanics/mass/mass_inertia.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/declarations/mass_declarations.h"
#include "interpreter/input/input_values.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/relations.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_order.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Strips spaces and tabs at both ends; an all-blank text gives an empty string.
std::string Trim(std::string s) {
  const size_t b = s.find_first_not_of(" \t");
  const size_t e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The value part of a mass-property text: "m = 2" is the name m, a plain text itself.
std::string ValuePart(const char* text) {
  // A text without an assignment is kept whole, so "2" stays 2.
  char compound = 0;
  const char* equals = FindAssignment(text, &compound);
  return Trim(equals ? std::string(text, equals) : std::string(text));
}

// A mass, charge or moment of inertia is a real quantity: one that holds the imaginary unit
// (sqrt(-1), or a name defined from it) would make every equation it enters complex.
bool HoldsImaginaryUnit(const ExprNode* value) {
  if (!value) return false;
  // The loop scans only the top-level next chain. ExpressionDependsOnSymbol then catches the unit
  // when it is reached through defined names.
  const ExprNode* unit = NewImaginaryUnitNode();
  const Symbol* imaginary = unit ? unit->GetSymbol() : nullptr;
  for (const ExprNode* n = value; n; n = n->next) {
    if (IsImaginaryUnitNode(n)) return true;
  }
  return imaginary && ExpressionDependsOnSymbol(value, *imaginary);
}

ExprNode* SetPropertyFromText(PointObject& point, ExprNode*& slot, const char* word, const char* command,
                              const char* objectName, const char* text, bool checkSign) {
  // Texts over 200 characters are refused with 665 before anything is assigned.
  if (text && std::strlen(text) > 200) return PrintMessage("665", {command}), nullptr;
  if (!text) return PrintMessage("180", {"", command}), nullptr;
  // The notice of a replaced value follows the user's setting; "m = 2" given here replaces
  // an old value of m without a question.
  const bool noticeReplacement = slot && GetSettings().autoOverwrite == kOff;
  {
    // noticeReplacement was read from the user's setting before this override, so 115 still
    // follows that setting. The ScopedValue restores the setting when the block ends.
    const ScopedValue<const char*> overwrite(GetSettings().autoOverwrite, kOn);
    // checkSign also selects mass units; a charge is assigned with no units.
    if (AssignMassPropertyValue(command, text, 0, checkSign ? MassUnits() : QuantityUnits{}) ==
        MassPropertyResult::kFailed) {
      return nullptr;
    }
  }
  std::string value = ValuePart(text);
  // The slot keeps the persistent copy, so the evaluation's arena nodes can go when the guard
  // ends.
  const NodeArenaMarkGuard mark;
  char kind = 0;
  ExprNode* result = EvaluateExpressionText(value.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
  if (!result) return PrintMessage("180", {text, command}), nullptr;
  if (HoldsImaginaryUnit(result)) return PrintMessage("664", {word, objectName ? objectName : point.name, text}), nullptr;
  // The same value again replaces nothing.
  if (noticeReplacement && CompareExpressions(slot, nullptr, result, nullptr) != 0) {
    PrintMessage("115", {word, objectName ? objectName : point.name});
  }
  // Only a plain negative number draws 819. A symbolic value is not judged, and either way the
  // value is stored.
  if (checkSign && IsNumberExpression(result) && GetNumberNodeValue(result) < 0) {
    PrintMessage("819", {objectName ? objectName : point.name});
  }
  // The old value is freed before the new persistent one takes the slot.
  FreeExpression(slot);
  slot = MakePersistentExpression(result);
  return slot;
}

// coefficient * u * v (the coefficient consumed, parenthesised when compound).
ExprNode* Dyad(ExprNode* coefficient, Symbol* u, Symbol* v) {
  ExprNode* c = ParenthesizeIfCompound(coefficient, true).first;
  return MultiplyExpressions(MultiplyExpressions(c, NewSymbolNode(u)), NewSymbolNode(v));
}

// A null first operand starts the sum. A null second operand makes the whole sum null, so one
// failed term fails the dyadic.
ExprNode* SumOf(ExprNode* a, ExprNode* b) {
  if (!a) return b;
  if (!b) return nullptr;
  return AddExpressions(a, b, '+', false);
}

std::string AxisName(const FrameObject& frame, int axis) { return GetSymbolName(frame.basis[axis]); }

ExprNode* ScalarOf(const char* text) {
  char kind = 0;
  return EvaluateExpressionCopy(text, true, &kind, kTypeScalar, ReportMode::kFull);
}

// Two measure texts name equal values: their defined values are equal expressions, or
// their Input values and units are.
bool HaveEqualValues(const char* a, const char* b) {
  // A text that names no symbol gives false, so numbers and expressions never count as equal here.
  Symbol* sa = FindSymbol(a, false, false);
  Symbol* sb = FindSymbol(b, false, false);
  if (!sa || !sb) return false;
  const ExprNode* va = GetSymbolValue(*sa);
  const ExprNode* vb = GetSymbolValue(*sb);
  // Two defined values are compared structurally; if only one is defined, they are unequal.
  if (va && vb) return CompareExpressions(va, nullptr, vb, nullptr) == 0;
  if (va || vb) return false;
  if (sa->inputValueText && sb->inputValueText) {
    // Input values compare in the units of the active system, so 2 kg*m^2 and 2000 g*m^2
    // are the same measure.
    const double ia = GetQuantityInputNumber(*sa, true, false);
    const double ib = GetQuantityInputNumber(*sb, true, false);
    // A magnitude of 9e305 or more never counts as equal.
    return ia == ib && std::fabs(ia) < 9e305;
  }
  // Without Input values, the stored numbers must match and the unit texts must be both absent or
  // the same string.
  const double ia = sa->numericValue;
  const double ib = sb->numericValue;
  const bool units = (sa->unitsText == nullptr) == (sb->unitsText == nullptr) &&
                     (!sa->unitsText || std::strcmp(sa->unitsText, sb->unitsText) == 0);
  return ia == ib && ia < 9e305 && units;
}

// The numeric coefficient of the dyad of axes a then b in the frame (0 when absent); false
// when a coefficient is not a number.
bool DyadicNumbers(const ExprNode* dyadic, const FrameObject& frame, double m[3][3]) {
  // The matrix is zeroed first, so axes with no term read 0. The rows field of each unit vector
  // symbol serves as its axis index. Example: 2*1>> + 3*Fx>*Fy> gives diagonal 2, 2, 2 and m[0][1]
  // = 3.
  std::vector<VectorTerm> terms;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = 0;
  if (!SplitVectorTerms(dyadic, terms)) return false;
  for (VectorTerm& t : terms) {
    if (t.HasZeroVector()) continue;
    if (t.count == 1 && t.units[0] == GetUnitDyadicPointer()) {
      if (t.coefficient && !IsNumberExpression(t.coefficient)) return false;
      const double c = t.coefficient ? GetNumberNodeValue(t.coefficient) : 1.0;
      for (int i = 0; i < 3; ++i) m[i][i] += c;
      continue;
    }
    // A term that is not a dyad of this frame's unit vectors fails the whole read.
    if (t.count != 2 || t.units[0]->name != frame.name || t.units[1]->name != frame.name) return false;
    if (t.coefficient && !IsNumberExpression(t.coefficient)) return false;
    m[t.units[0]->rows][t.units[1]->rows] += t.coefficient ? GetNumberNodeValue(t.coefficient) : 1.0;
  }
  return true;
}

// Eight significant digits for messages: 1.23456789 prints as 1.2345679.
std::string Number(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8g", x);
  return buffer;
}

// An inertia matrix is symmetric: element (i, j) and (j, i) are the same product of
// inertia. Elements that are not written alike are compared by their simplified difference
// (numbers within rounding of the largest element); one that differs, or whose equality
// cannot be shown, refuses the matrix with 583 (text).
bool RefuseNonSymmetricInertia(const Symbol& m, const char* text) {
  // Only 3x3 matrices are judged; any other shape passes.
  if (m.rows != 3 || m.cols != 3) return false;
  double largest = 0;
  // The tolerance scales with the largest numeric cell: with largest 1000, numbers within 1e-9
  // count as equal.
  for (uint64_t k = 0; k < 9; ++k) {
    const ExprNode* e = m.value.cells[k];
    if (e && IsNumberExpression(e)) largest = std::max(largest, std::fabs(GetNumberNodeValue(e)));
  }
  for (uint32_t i = 0; i < 3; ++i) {
    for (uint32_t j = i + 1; j < 3; ++j) {
      const ExprNode* a = GetMatrixElement(m, i, j);
      const ExprNode* b = GetMatrixElement(m, j, i);
      // Absent cells count as zero.
      if (!a) a = GetZeroNode();
      if (!b) b = GetZeroNode();
      if (CompareExpressions(a, nullptr, b, nullptr) == 0) continue;
      if (IsNumberExpression(a) && IsNumberExpression(b)) {
        if (std::fabs(GetNumberNodeValue(a) - GetNumberNodeValue(b)) <= 1e-12 * largest) continue;
      } else if (TestRelationByDifference(a, b, 0, 0, 2) == 1) {  // relation code 2: "=="
        continue;
      }
      // The first unequal pair stops the check.
      PrintMessage("583", {text});
      return true;
    }
  }
  return false;
}

// The same for a dyadic, through its components in the body's basis (or in its own single
// frame); one that cannot be brought into one basis is not judged here.
bool RefuseNonSymmetricInertiaDyadic(FrameObject& body, const ExprNode* dyadic, const char* text) {
  const NodeArenaMarkGuard mark;
  FrameObject* frame = &body;
  // The body's basis is tried first. A dyadic that cannot be expressed in it falls back to its
  // sole frame; with no such frame it is accepted unjudged.
  if (!CanExpressVectorInFrame(dyadic, *frame)) {
    uint32_t count = 0;
    frame = GetSoleFrameOfVector(dyadic, &count);
    if (!frame) return false;
  }
  ExprNode* components;
  {
    // Conversion messages are silenced: failing to get components means no judgement, not an
    // error.
    const QuietMessagesScope quiet;
    components = VectorToComponentMatrix(dyadic, *frame);
  }
  const Symbol* m = components ? GetMatrixSymbolOfNode(components) : nullptr;
  return m && RefuseNonSymmetricInertia(*m, text);
}

// The point need not be at rest in the body: 016 warns, yet the dyadic is still filed. The
// validity check only prints notices. The dyadic is filed under the Y-kind name of body and point.
ExprNode* FileInertia(FrameObject& body, PointObject& point, ExprNode* dyadic, bool show) {
  if (!dyadic) return nullptr;
  // Zero measures make the zero dyadic, not the zero vector: the inertia of a massless
  // body is still added to dyadics.
  if (IsZeroValuedExpression(dyadic) && GetExpressionType(dyadic) != kTypeDyadic) dyadic = NewZeroDyadicExpression();
  FrameObject* own = point.fixedIn;
  if (!IsPointFixedInFrameRoot(point, body) && !(own && own == &body)) PrintMessage("016", {point.name, body.name});
  CheckInertiaValidity(body, dyadic);
  const std::string name = FormatKinematicQuantityName('Y', body.name, point.name);
  return ShowOrAssignResult(name.c_str(), dyadic, kTypeDyadic, kAssignPlain, false) ? dyadic : nullptr;
  (void)show;
}

}  // namespace

// With checkSign true, mass units are used and the 819 negative-number notice applies.
ExprNode* SetMassFromText(PointObject& particle, const char* command, const char* objectName, const char* text) {
  return SetPropertyFromText(particle, particle.mass, "Mass", command, objectName, text, true);
}

// A particle that is a body's mass centre is reported under the body's name.
ExprNode* GetMassCopy(const PointObject& particle) {
  if (!particle.mass) {
    const char* name = particle.massCentreOf ? particle.massCentreOf->name : particle.name;
    return PrintMessage("258", {name, "SetMass"}), nullptr;
  }
  return CopyExpression(particle.mass, nullptr).first;
}

// An unset mass is not zero: only a stored zero expression counts.
bool IsMassZero(const PointObject& particle) { return particle.mass && IsZeroExpression(particle.mass); }

ExprNode* SetChargeFromText(PointObject& point, const char* command, const char* text) {
  return SetPropertyFromText(point, point.charge, "Charge", command, point.name, text, false);
}

ExprNode* GetChargeCopy(const PointObject& point) {
  if (!point.charge) return PrintMessage("257", {point.name, "SetCharge"}), nullptr;
  return CopyExpression(point.charge, nullptr).first;
}

// Takes 3 moments along the frame's axes, or 6 measures in the order Ixx, Iyy, Izz, Ixy, Iyz, Izx.
// The frame defaults to the body's own basis, and a named frame must be a body or frame.
ExprNode* SetInertiaDyadic(FrameObject& body, PointObject& point, const char* command, const char* frameName,
                           const char* const* measures, unsigned count, bool declaration, const char* massText) {
  FrameObject* frame = &body;
  if (frameName && *frameName) {
    frame = FindBodyOrFrame(frameName);
    if (!frame) return PrintMessage("811", {body.name, command, frameName}), nullptr;
  }
  if (count != 3 && count != 6) return PrintMessage("187", {command}), nullptr;
  // Each measure is assigned first, so "Ixx = 5" defines Ixx before its value part is read back.
  for (unsigned i = 0; i < count; ++i) {
    const MassPropertyResult r = AssignMassPropertyValue(command, measures[i], 0, InertiaUnits());
    if (r == MassPropertyResult::kFailed) return nullptr;
    // Only a name can have been defined before; a number or an expression is the measure.
    if (declaration && r == MassPropertyResult::kExisted) {
      // 612 shows the measure trimmed of spaces and tabs.
      std::string shown = measures[i];
      shown.erase(0, shown.find_first_not_of(" \t"));
      shown.erase(shown.find_last_not_of(" \t") + 1);
      PrintMessage("612", {shown.c_str(), body.name});
    }
  }
  std::vector<std::string> m;
  for (unsigned i = 0; i < count; ++i) m.push_back(ValuePart(measures[i]));
  // A value that fails to evaluate is reported with the user's whole measure text.
  ExprNode* values[6] = {};
  for (unsigned i = 0; i < count; ++i) {
    values[i] = ScalarOf(m[i].c_str());
    if (!values[i]) return PrintMessage("180", {measures[i], command}), nullptr;
    if (HoldsImaginaryUnit(values[i])) return PrintMessage("664", {"moment of inertia", body.name, measures[i]}), nullptr;
  }
  Symbol* f = frame->basis;
  ExprNode* dyadic = nullptr;
  if (count == 3) {
    // Name equality of the three texts, ignoring case, chooses the form of the dyadic.
    const bool e01 = CompareNoCase(m[0].c_str(), m[1].c_str()) == 0;
    const bool e02 = CompareNoCase(m[0].c_str(), m[2].c_str()) == 0;
    const bool e12 = CompareNoCase(m[1].c_str(), m[2].c_str()) == 0;
    int distinct = -1;
    // distinct is the index of the one text that differs from an equal pair, or -1; repeated is an
    // index within that pair. Example: (J, K, J) gives e02, distinct 1 and repeated 0; (K, J, J)
    // gives distinct 0 and repeated 1.
    if (e01 && !e02) distinct = 2;
    if (e02 && !e01) distinct = 1;
    if (e12 && !e01) distinct = 0;
    const int repeated = distinct == 0 ? 1 : 0;
    // All three texts alike give I*1>>.
    if (e01 && e02) {
      dyadic = MultiplyExpressions(ParenthesizeIfCompound(values[0], true).first, NewUnitDyadicNode());
    } else if (distinct >= 0 && m[repeated] != "0" && m[distinct] != "0") {
      ExprNode* difference = AddExpressions(CopyExpression(values[distinct], nullptr).first,
                                            ParenthesizeIfCompound(CopyExpression(values[repeated], nullptr).first,
                                                                   true).first,
                                            '-', false);
      dyadic = SumOf(MultiplyExpressions(ParenthesizeIfCompound(values[repeated], true).first, NewUnitDyadicNode()),
                     Dyad(difference, &f[distinct], &f[distinct]));
      // 608 or 609 shows the rebuilt call and the axis of the odd moment, and only when the frame
      // defaulted to the body.
      if (!frameName || !*frameName) {
        const std::string axis = AxisName(*frame, distinct);
        const std::string call = std::string(body.name) + (massText ? ".SetMassInertia(" : ".SetInertia(") +
                                 (massText ? std::string(massText) + ", " : std::string()) + point.name + ", " +
                                 m[0] + ", " + m[1] + ", " + m[2] + ")";
        PrintMessage(massText ? "609" : "608", {call.c_str(), axis.c_str()});
      }
    } else {
      // Otherwise the plain diagonal sum is used. Distinct texts whose values are equal draw 845
      // when all three match, or 846 for one pair.
      for (int i = 0; i < 3; ++i) dyadic = SumOf(dyadic, Dyad(values[i], &f[i], &f[i]));
      if (!e01 && !e02 && !e12) {
        const bool v01 = HaveEqualValues(m[0].c_str(), m[1].c_str());
        const bool v02 = HaveEqualValues(m[0].c_str(), m[2].c_str());
        const bool v12 = HaveEqualValues(m[1].c_str(), m[2].c_str());
        if (v01 && v02) {
          const std::string three = m[0] + ", " + m[1] + ", " + m[2];
          PrintMessage("845", {command, body.name, three.c_str()});
        } else if (v01 || v02 || v12) {
          // With exactly one pair equal, v12 picks texts 1 and 2, v01 picks 0 and 1, and v02 picks
          // 0 and 2.
          const int a = v12 ? 1 : 0;
          const int b = v01 ? 1 : 2;
          PrintMessage("846", {command, body.name, m[a].c_str(), m[b].c_str()});
        }
      }
    }
  } else {
    // Ixx, Iyy, Izz, Ixy, Iyz, Izx: the symmetric matrix row by row.
    const int index[3][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}};
    // index maps (row, column) to a measure slot, so Fx>*Fy> and Fy>*Fx> both take Ixy. Each value
    // is copied because products enter twice.
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        dyadic = SumOf(dyadic, Dyad(CopyExpression(values[index[i][j]], nullptr).first, &f[i], &f[j]));
      }
    }
  }
  dyadic = dyadic ? CollectVectorByUnitVectors(dyadic, nullptr) : nullptr;
  if (!dyadic) return nullptr;
  return FileInertia(body, point, dyadic, true);
}

// After the point, one argument is a matrix or dyadic value. Counts 4 and 7 give 3 or 6 measures
// in the body's basis; counts 5 and 8 give a frame name, then 3 or 6 measures.
ExprNode* ExecuteSetInertia(FrameObject& body, const char* command, char** args, unsigned count) {
  if (count < 2) return PrintMessage("187", {command}), nullptr;
  PointObject* point = FindPointOrReport(args[0], command);
  if (!point) return nullptr;
  if (count == 2) {
    char kind = 0;
    ExprNode* value = EvaluateExpressionCopy(args[1], true, &kind, 0, ReportMode::kFull);
    if (!value) return PrintMessage("180", {args[1], command}), nullptr;
    ExprNode* dyadic = nullptr;
    // A 3-cell matrix is the diagonal, and a 9-cell matrix must be symmetric; any other size is
    // refused.
    if (Symbol* matrix = GetMatrixSymbolOfNode(value)) {
      const uint64_t cells = CountMatrixCells(*matrix);
      if (cells == 3) dyadic = MakeDiagonalDyadicFromMatrix(body, *matrix, args[1], command);
      if (cells == 9) {
        if (RefuseNonSymmetricInertia(*matrix, args[1])) return nullptr;
        dyadic = MakeDyadicFromMatrix(body, *matrix, args[1], command);
      }
      if (cells != 3 && cells != 9) return PrintMessage("180", {args[1], command}), nullptr;
    } else if (kind == kTypeDyadic) {
      if (RefuseNonSymmetricInertiaDyadic(body, value, args[1])) return nullptr;
      dyadic = value;
    } else {
      return PrintMessage("180", {args[1], command}), nullptr;
    }
    return FileInertia(body, *point, dyadic, true);
  }
  if (count == 4 || count == 7) {
    return SetInertiaDyadic(body, *point, command, nullptr, args + 1, count - 1, false, nullptr);
  }
  if (count == 5 || count == 8) {
    return SetInertiaDyadic(body, *point, command, args[1], args + 2, count - 2, false, nullptr);
  }
  return PrintMessage("187", {command}), nullptr;
}

// The mass text comes first, and the object must be a body with a mass centre. Counts 4 and 7 give
// measures about the mass centre; 5 and 8 give a point and measures; 6 and 9 give a point, a frame
// and measures.
ExprNode* ExecuteSetMassInertia(FrameObject& body, const char* command, char** args, unsigned count) {
  if (count < 3 || count > 9) return PrintMessage("187", {command}), nullptr;
  if (body.kind != kObjectBody || !body.massCentre) return PrintMessage("798", {body.name, command}), nullptr;
  // The mass is filed before the inertia and stays if the inertia fails.
  if (!SetMassFromText(*body.massCentre, command, body.name, args[0])) return nullptr;
  // The inertia replaces the old one without a question.
  const ScopedValue<const char*> overwrite(GetSettings().autoOverwrite, kOn);
  if (count == 4 || count == 7) {
    return SetInertiaDyadic(body, *body.massCentre, command, nullptr, args + 1, count - 1, false, args[0]);
  }
  PointObject* point = FindPointOrReport(args[1], command);
  if (!point) return nullptr;
  if (count == 6 || count == 9) {
    return SetInertiaDyadic(body, *point, command, args[2], args + 3, count - 3, false, args[0]);
  }
  return SetInertiaDyadic(body, *point, command, nullptr, args + 2, count - 2, false, args[0]);
}

// Parses a head such as B(F)_P, then the measures: body B, an optional frame F in parentheses, and
// an optional point after _, which defaults to the mass centre. Returns 1 on success.
uint8_t ExecuteInertiaDeclaration(const char* command, char* text) {
  unsigned count = 0;
  if (!SplitArguments(text, &count, 0, true, true)) return 0;
  if (count < 4) return PrintMessage("187", {command});
  std::vector<char*> items;
  // Items lie NUL-separated in text and are collected by stepping past each terminator.
  for (char* item = text; items.size() < count; item += std::strlen(item) + 1) items.push_back(item);
  std::string head = Trim(items[0]);
  std::string bodyName = head, frameName, pointName;
  // The head is split at the first underscore: B(F)_P gives B(F) and point P.
  const size_t underscore = head.find('_');
  if (underscore != std::string::npos) {
    pointName = Trim(head.substr(underscore + 1));
    bodyName = head.substr(0, underscore);
  }
  const size_t open = bodyName.find('(');
  if (open != std::string::npos) {
    const size_t close = bodyName.find(')', open);
    // A ( with no ) closing the name is reported as an unknown object.
    if (close == std::string::npos || close + 1 != bodyName.size()) {
      FindObjectOrReport(bodyName.c_str(), command);
      return 0;
    }
    frameName = Trim(bodyName.substr(open + 1, close - open - 1));
    bodyName = bodyName.substr(0, open);
  }
  bodyName = Trim(bodyName);
  FrameObject* body = FindBodyByName(bodyName.c_str(), command);
  if (!body) return 0;
  PointObject* point = body->massCentre;
  if (!pointName.empty()) point = FindPointOrReport(pointName.c_str(), command);
  if (!point) return 0;
  // The measures skip the head, and the count passed excludes it.
  std::vector<const char*> measures(items.begin() + 1, items.end());
  return SetInertiaDyadic(*body, *point, command, frameName.empty() ? nullptr : frameName.c_str(), measures.data(),
                          count - 1, true, nullptr)
             ? 1
             : 0;
}

// Returns the dyadic filed about the mass centre, read in place.
const ExprNode* GetCentralInertiaDyadic(const FrameObject& body) {
  if (!body.massCentre) return nullptr;
  const Symbol* s = GetQuantityOwnerSlot('Y', body.name, body.massCentre->name, true);
  return s ? GetSymbolValue(*s) : nullptr;
}

// Forms m*(|r|^2*1>> - r r), with r the position of the mass point from the point. Example: m = 2
// and r = 3*Fx> give 2*(9*1>> - 9*Fx>*Fx>).
ExprNode* MakeParallelAxisDyadic(PointObject& point, PointObject& massPoint, const char* objectName, bool report) {
  // Coinciding points and a stored zero mass both give the zero dyadic, before any check for a
  // missing mass.
  if (&point == &massPoint || IsMassZero(massPoint)) return NewZeroDyadicExpression();
  if (!massPoint.mass) {
    if (report) PrintMessage("240", {objectName, point.name});
    return nullptr;
  }
  const uint64_t mark = GetNodeArenaMark();
  ExprNode* r = GetPositionQuiet(massPoint, point);
  if (!r) {
    if (report) PrintMessage("241", {massPoint.name, point.name});
    return nullptr;
  }
  if (IsZeroValuedExpression(r)) return CompactExpression(NewZeroDyadicExpression(), mark);
  ExprNode* square = GetMagnitudeSquared(r, false);
  if (!square) return nullptr;
  ExprNode* rr = MultiplyExpressions(WrapInParentheses(CopyExpression(r, nullptr).first, nullptr).first,
                                     WrapInParentheses(CopyExpression(r, nullptr).first, nullptr).first);
  ExprNode* inner = AddExpressions(MultiplyExpressions(ParenthesizeIfCompound(square, true).first, NewUnitDyadicNode()),
                                   rr, '-', false);
  ExprNode* mass = CopyExpression(massPoint.mass, nullptr).first;
  ExprNode* product = MultiplyExpressions(ParenthesizeIfCompound(mass, true).first,
                                          WrapInParentheses(inner, nullptr).first);
  return CompactExpression(CollectVectorByUnitVectors(product, nullptr), mark);
}

// A dyadic filed under the object and point is used first. A particle gives its parallel-axis
// term; a body needs its central dyadic, filed or recovered, plus the shift to the point.
ExprNode* GetInertiaDyadicAboutPoint(PointObject& point, ObjectRef object) {
  ObjectLookup& lookup = GetObjectLookup();
  const char* objectName = lookup.GetObjectName(object);
  if (const Symbol* s = GetQuantityOwnerSlot('Y', objectName, point.name, true)) {
    if (const ExprNode* v = GetSymbolValue(*s)) return CopyExpression(v, nullptr).first;
  }
  if (PointObject* particle = AsPoint(object)) return MakeParallelAxisDyadic(point, *particle, objectName, true);
  FrameObject* body = AsFrame(object);
  if (!body || !body->massCentre) return nullptr;
  // A body with no inertia filed at all reports 242.
  if (!body->inertias) return PrintMessage("242", {body->name, point.name}), nullptr;
  const uint64_t mark = GetNodeArenaMark();
  PointObject& c = *body->massCentre;
  ExprNode* central = nullptr;
  if (const ExprNode* stored = GetCentralInertiaDyadic(*body)) {
    central = CopyExpression(stored, nullptr).first;
  } else {
    // The first filed dyadic about another point, moved to the mass centre.
    std::vector<const Symbol*> order;
    // An in-order walk lists the filed dyadics in key order. The first one about a point that can
    // be shifted is used: central = I_x - shift(x to c).
    std::function<void(const Symbol*)> walk = [&](const Symbol* s) {
      if (!s) return;
      walk(s->left);
      order.push_back(s);
      walk(s->right);
    };
    walk(body->inertias);
    for (const Symbol* s : order) {
      const ExprNode* value = GetSymbolValue(*s);
      ObjectRef first, second;
      // Only names that parse as Y kind with a point as second object count.
      if (!value || ParseKinematicQuantityName(s->name, &first, &second, false) != 'Y') continue;
      PointObject* x = AsPoint(second);
      if (!x) continue;
      ExprNode* shift = MakeParallelAxisDyadic(*x, c, body->name, false);
      if (!shift) continue;
      central = CollectVectorByUnitVectors(
          AddExpressions(CopyExpression(value, nullptr).first, WrapInParentheses(shift, nullptr).first, '-', false),
          nullptr);
      if (central) break;
    }
    if (!central) {
      // 237 is printed when dyadics exist but the mass centre has no mass, and 236 when a mass
      // exists but no dyadic could be shifted; an empty tree prints neither. 243 follows for any
      // point other than the mass centre.
      if (order.empty() || !c.mass) {
        if (!order.empty()) {
          ObjectRef first, second;
          ParseKinematicQuantityName(order.front()->name, &first, &second, false);
          const char* stored = second ? lookup.GetObjectName(second) : c.name;
          PrintMessage("237", {body->name, stored, GetSettings().cmSymbol});
        }
      } else {
        PrintMessage("236", {body->name, c.name});
      }
      if (&point != &c) PrintMessage("243", {body->name, point.name, c.name});
      return nullptr;
    }
  }
  // About the mass centre, the central dyadic is itself the result.
  if (&point == &c) return CompactExpression(central, mark);
  ExprNode* shift = MakeParallelAxisDyadic(point, c, body->name, true);
  if (!shift) return nullptr;
  return CompactExpression(CollectVectorByUnitVectors(AddExpressions(central, shift, '+', false), nullptr), mark);
}

// Judges only a dyadic in one frame with all-numeric coefficients, and refuses nothing. The checks
// run in order: negative moments (812), a single nonzero moment (820) or the triangle rules (813),
// the product bounds (815), then, when there are products, the principal-moment rule (814).
void CheckInertiaValidity(const FrameObject& body, const ExprNode* dyadic) {
  uint32_t count = 0;
  FrameObject* frame = GetSoleFrameOfVector(dyadic, &count);
  if (!frame) return;
  double m[3][3];
  {
    const QuietMessagesScope quiet;
    const NodeArenaMarkGuard mark;
    if (!DyadicNumbers(dyadic, *frame, m)) return;
  }
  const char* moments[3] = {"Ixx", "Iyy", "Izz"};
  for (int i = 0; i < 3; ++i) {
    if (m[i][i] < 0) return (void)PrintMessage("812", {body.name, moments[i]});
  }
  // The rules compare sums of measures: measured in their largest, so that measures near
  // the end of the number range (1e308) do not overflow to infinity in the sums.
  double largest = 0;
  for (const auto& row : m) {
    for (const double x : row) largest = std::max(largest, std::fabs(x));
  }
  // An infinite element stops the checks.
  if (!std::isfinite(largest)) return;
  if (largest > 0) {
    for (auto& row : m) {
      // Example: moments 1e308, 1e308, 1e308 scale to 1, 1, 1, whose sums cannot overflow.
      for (double& x : row) x /= largest;
    }
  }
  // The tolerance is 1e-7 of the scaled trace.
  const double tol = (m[0][0] + m[1][1] + m[2][2]) * 1e-7;
  int nonzero = 0, which = 0;
  for (int i = 0; i < 3; ++i) {
    if (m[i][i] != 0) ++nonzero, which = i;
  }
  // With exactly one nonzero moment, 820 names its axis and the triangle rules are skipped.
  if (nonzero == 1) {
    const std::string axis = AxisName(*frame, which);
    PrintMessage("820", {body.name, axis.c_str()});
  } else {
    const char* rules[3] = {"Ixx <= Iyy + Izz", "Iyy <= Ixx + Izz", "Izz <= Ixx + Iyy"};
    for (int i = 0; i < 3; ++i) {
      // Example: scaled moments 1, 0.3, 0.5 give 1 > 0.8 + tol, so the Ixx rule is reported.
      if (m[i][i] > m[(i + 1) % 3][(i + 1) % 3] + m[(i + 2) % 3][(i + 2) % 3] + tol) {
        return (void)PrintMessage("813", {body.name, rules[i]});
      }
    }
  }
  // Products: Ixy against Izz, Iyz against Ixx, Izx against Iyy.
  struct Product {
    int r, c, moment;
    const char *name, *rule;
  };
  const Product products[3] = {{0, 1, 2, "Ixy", "2 * abs(Ixy) <= Izz"},
                               {1, 2, 0, "Iyz", "2 * abs(Iyz) <= Ixx"},
                               {2, 0, 1, "Izx", "2 * abs(Ixz) <= Iyy"}};
  bool anyProduct = false;
  for (const Product& p : products) {
    const double value = m[p.r][p.c];
    if (value != 0) anyProduct = true;
    // Example: Ixy 0.6 against Izz 1 gives 1.2 > 1 + tol, so 815 is printed.
    if (2 * std::fabs(value) > m[p.moment][p.moment] + tol) {
      return (void)PrintMessage("815", {body.name, p.name, moments[p.moment], p.rule});
    }
  }
  // With no products, the matrix is diagonal and its eigenvalues are the moments already checked.
  if (!anyProduct) return;
  const NodeArenaMarkGuard mark;
  Symbol* matrix = NewMatrix(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) matrix->value.cells[i * 3 + j] = NewNumberNode(m[i][j]);
  // Eigenvalues of the scaled numeric matrix; 233 is printed when they are not three numbers.
  Symbol* values = ComputeMatrixEigenvalues(*matrix, false, "SetInertia");
  if (!values || CountMatrixCells(*values) < 3) return (void)PrintMessage("233");
  double e[3];
  for (int i = 0; i < 3; ++i) {
    const ExprNode* cell = values->value.cells[i];
    if (!IsNumberExpression(cell)) return (void)PrintMessage("233");
    e[i] = GetNumberNodeValue(cell);
  }
  std::sort(e, e + 3);
  // The largest principal moment must not exceed the sum of the other two plus tol.
  if (e[2] > e[0] + e[1] + tol) {
    const std::string a = Number(e[0]), b = Number(e[1]), c = Number(e[2]);
    PrintMessage("814", {body.name, a.c_str(), b.c_str(), c.c_str()});
  }
}

// Warns once per body with 816 when the angular velocity is one term along one axis of the
// inertia's frame and the simplified moment about that axis is zero. warnedOnce stops any repeat.
void WarnRotationAboutZeroInertiaAxis(FrameObject& body, const ExprNode* inertia, const ExprNode* angularVelocity) {
  if (body.warnedOnce || !inertia || !angularVelocity) return;
  uint32_t count = 0;
  FrameObject* frame = GetSoleFrameOfVector(inertia, &count);
  if (!frame) return;
  // Which diagonal coefficients are exactly zero: only that matters, so a symbolic moment or
  // product of inertia decides nothing but its own place.
  bool diagonal[3] = {false, false, false};
  std::vector<VectorTerm> terms;
  {
    const QuietMessagesScope quiet;
    const NodeArenaMarkGuard mark;
    // The components in the dyadic's frame, simplified: K*1>> - K*Fx>*Fx> has no moment about x.
    const Symbol* components = GetMatrixSymbolOfNode(VectorToComponentMatrix(inertia, *frame));
    if (!components || components->rows != 3 || components->cols != 3) return;
    // diagonal[k] is true when the moment about axis k is nonzero.
    for (unsigned k = 0; k < 3; ++k) diagonal[k] = !IsZeroCell(GetMatrixCellAt(*components, k, k));
    if (!SplitVectorTerms(angularVelocity, terms) || terms.size() != 1 || terms[0].count != 1) return;
  }
  const Symbol* u = terms[0].units[0];
  // The unit vector's rows field is its axis index. A unit of another frame, or an index above 2,
  // decides nothing.
  if (u->name != frame->name || u->rows > 2) return;
  if (!diagonal[u->rows]) {
    body.warnedOnce = 1;
    PrintMessage("816", {body.name});
  }
}
