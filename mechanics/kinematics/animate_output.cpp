// The animation matrices and the Output requests that write them.
#include "mechanics/kinematics/animate_output.h"

#include <string>

#include "codegen/output/output_requests.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/input/input_state.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/quantity_names.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// While the older UNITS assignments are in force, units are labels of their own and the
// columns carry none.
std::string LengthUnitSuffix() { return AreUnitsAssignmentsInForce() ? "" : " GetLengthUnit"; }
std::string NoUnitsSuffix() { return AreUnitsAssignmentsInForce() ? "" : " NoUnits"; }

const char* TimeName() {
  const Symbol* t = GetIndependentVariableSymbol();
  return t && t->name ? t->name : "t";
}

// p_Q_P: the position quantity's name without its '>'.
std::string PositionMatrixName(const PointObject& p, const PointObject& q) {
  std::string name = FormatKinematicQuantityName('O', q.name, p.name);
  while (!name.empty() && name.back() == '>') name.pop_back();
  return name;
}

// ",P_Q_P[1] unit,P_Q_P[2] unit,P_Q_P[3] unit"
std::string PositionItems(const PointObject& p, const PointObject& q) {
  const std::string suffix = LengthUnitSuffix();
  std::string items;
  for (int i = 1; i <= 3; ++i) {
    items += ",P_" + std::string(q.name) + "_" + p.name + "[" + std::to_string(i) + "]" + suffix;
  }
  return items;
}

// The rotation matrix N_F as a quantity of its own, unless one of N_F and F_N is stored.
bool PrepareRotationMatrix(FrameObject& n, FrameObject& f) {
  if (&n == &f) return true;
  bool swapped = false;
  if (FindNamedQuantity('^', n.name, f.name, &swapped)) return true;
  const std::string name = std::string(n.name) + "_" + f.name;
  std::string text = "AUTOZ(" + name + ")";
  const NodeArenaMarkGuard mark;
  if (!EvaluateAndAssign(name.c_str(), text.data(), kAssignOverwrite)) return PrintMessage("159", {n.name, f.name}), false;
  return true;
}

// Adds the animation request unless the same one is already listed: a second Animate of the
// same objects writes the same columns once.
bool AddAnimateRequest(const std::string& request) {
  for (const OutputRequest& r : GetOutputRequestLists().outputs) {
    if (r.type == kOutputRequest && r.text && request == r.text) return true;
  }
  return AddOutputRequest(request.c_str(), kOutputRequest, false);
}

}  // namespace

bool AnimateFramePoint(PointObject& p, PointObject& q, bool addOutput) {
  FrameObject* n = GetNewtonianFrame();
  if (!n) return false;
  const std::string name = PositionMatrixName(p, q);
  if (const Symbol* held = FindSymbol(name.c_str()); held && held->kind != kKindMatrix) {
    return PrintMessage("571", {kAnimate, q.name, p.name}), false;
  }
  const std::string text =
      std::string("AUTOZ(Matrix(") + n->name + "," + FormatKinematicMethodCall('O', p.name, q.name) + "))";
  {
    const NodeArenaMarkGuard mark;
    // Without a position path the reason is told once (message 334), not by every step of
    // the evaluation that would fail on it.
    if (!GetPositionQuiet(p, q)) {
      GetPositionVectorBetween(p, q, true);
      return PrintMessage("570", {kAnimate, q.name, p.name, n->name}), false;
    }
    ExprNode* value = EvaluateExpressionCopy(text.c_str(), true, nullptr, kTypeMatrix, ReportMode::kFull);
    if (!value) return PrintMessage("570", {kAnimate, q.name, p.name, n->name}), false;
    if (!ShowOrAssignResult(name.c_str(), value, kTypeMatrix, kAssignOverwrite, false)) {
      return PrintMessage("571", {kAnimate, q.name, p.name}), false;
    }
  }
  if (!addOutput) return true;
  return AddAnimateRequest(TimeName() + PositionItems(p, q));
}

bool WriteAnimateOutputList(FrameObject& f, PointObject& q) {
  FrameObject* n = GetNewtonianFrame();
  if (!n) return false;
  if (&f == n && f.origin == &q) return true;
  PointObject* point = f.origin;
  if (f.massCentre && point && point != &q) {
    const NodeArenaMarkGuard mark;
    if (!GetPositionQuiet(*point, q) && GetPositionQuiet(*f.massCentre, q)) point = f.massCentre;
  }
  if (!point) return PrintMessage("570", {kAnimate, q.name, f.name, n->name}), false;
  if (!AnimateFramePoint(*point, q, false)) return false;
  if (!PrepareRotationMatrix(*n, f)) return false;
  std::string request = TimeName() + PositionItems(*point, q);
  const std::string suffix = NoUnitsSuffix();
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      request += "," + std::string(n->name) + "_" + f.name + "[" + std::to_string(i) + "," + std::to_string(j) + "]" +
                 suffix;
    }
  }
  return AddAnimateRequest(request);
}
