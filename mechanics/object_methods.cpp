// The object methods of points, particles, frames and bodies, tried in a fixed order; the
// first word that matches handles the call.
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/kinematics/angular_velocity_forms.h"
#include "mechanics/rotations/kinematical_equations.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/builtin_words.h"
#include "mechanics/forces/applied_forces.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/method_call.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/rotations/orientation_commands.h"
#include "mechanics/kinematics/point_kinematics.h"
#include "mechanics/kinematics/point_motion_commands.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/vectors/vector_products.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/expr/wide_number_value.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// A distance, speed or unit vector of numbers that no number holds is refused (message 367 or
// 368 naming it), not given as numbers kept as written.
ExprNode* WithinRange(ExprNode* result, const char* what) {
  // A null result passes through unchanged; a result that ReportNumberOutOfRange flags gives null,
  // and that call is what prints the message.
  return result && ReportNumberOutOfRange(result, what) ? nullptr : result;
}

// The word is the name, or (for a Get/Set name) the name without that prefix, or (for an
// Add name) the name with Apply in place of Add. Letter case is ignored.
bool Is(const char* word, const char* name) {
  // Example: Is("Velocity", "GetVelocity") and Is("ApplyForce", "AddForce") are true.
  // Is("ApplyForce", "ApplyForce") is also true, through the exact comparison. A name that starts
  // with Get or Set returns from its own branch, so the Add rule never applies to it.
  if (CompareNoCase(word, name) == 0) return true;
  if (CompareNoCaseN(name, "Get", 3) == 0 || CompareNoCaseN(name, "Set", 3) == 0) {
    return CompareNoCase(word, name + 3) == 0;
  }
  if (CompareNoCaseN(name, "Add", 3) == 0 && CompareNoCaseN(word, "Apply", 5) == 0) {
    return CompareNoCase(word + 5, name + 3) == 0;
  }
  return false;
}

// True when Is matches the word against any one of the names.
bool IsAny(const char* word, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (Is(word, n)) return true;
  }
  return false;
}

// The state shared by the method groups. It holds the receiver, the word and its arguments, and
// the flag that Claim sets. Once a group claims the word, EvaluateObjectMethod tries no later
// group, even when the claimed call fails.
struct Call {
  const MethodReceiver& r;
  const char* method;
  char** args;
  unsigned count;
  bool* handled;

  // Marks the word as taken and gives null, so a group can claim the word and then fail after a
  // message.
  ExprNode* Claim() const {
    *handled = true;
    return nullptr;
  }
  // The receiver must be a point or particle; reported as the point lookups do.
  PointObject* Point() const {
    // FindPointOrReport is called only for the message it prints when the name is no point; its
    // result is dropped.
    if (r.pointOrParticle) return r.pointOrParticle;
    FindPointOrReport(r.name, method);
    return nullptr;
  }
  PointObject* Particle() const {
    if (r.particle) return r.particle;
    if (r.point) return PrintMessage("806", {r.name, method}), nullptr;
    FindPointOrReport(r.name, method);
    return nullptr;
  }
  // The receiver may be a frame or a body; otherwise FindObjectOrReport prints the message.
  FrameObject* Frame() const {
    if (r.frameOrBody) return r.frameOrBody;
    FindObjectOrReport(r.name, method);
    return nullptr;
  }
  FrameObject* Body() const {
    if (r.body) return r.body;
    PrintMessage("798", {r.name, method});
    return nullptr;
  }
  // The bounds are inclusive: Count(1, 2) accepts one or two arguments and prints 187 for any
  // other count.
  bool Count(unsigned low, unsigned high) const {
    if (count >= low && count <= high) return true;
    PrintMessage("187", {method});
    return false;
  }
  FrameObject* FrameArg(unsigned i) const { return FindObjectOrReport(args[i], method); }
  PointObject* PointArg(unsigned i) const { return FindPointOrReport(args[i], method); }
  // Evaluates argument i, expecting the given kind, and prints 180 with the argument text when it
  // gives no value.
  ExprNode* Evaluate(unsigned i, char kind) const {
    char got = 0;
    ExprNode* v = EvaluateExpressionCopy(args[i], true, &got, kind, ReportMode::kFull);
    if (!v) PrintMessage("180", {args[i], method});
    return v;
  }
};

// The receiver's text of the call for message 333.
std::string CallText(const Call& c) {
  // Example: name B, method GetRelativeVelocity, arguments Q and N give
  // "B.GetRelativeVelocity(Q,N)".
  std::string text = std::string(c.r.name) + "." + c.method + "(";
  for (unsigned i = 0; i < c.count; ++i) text += (i ? "," : "") + std::string(c.args[i]);
  return text + ")";
}

// A word without its Get or Set prefix names the Get form when the Set form would not take
// its arguments: P.Position(Q) asks as P.Velocity(N) does, while P.Position(Q, v) still sets.
bool IsBareWord(const char* word) {
  // "Mass" and "Velocity" are bare words; "GetMass" and "setmass" are not, since the prefix test
  // ignores case.
  return CompareNoCaseN(word, "Get", 3) != 0 && CompareNoCaseN(word, "Set", 3) != 0;
}

ExprNode* MassAndCharge(const Call& c) {
  const char* m = c.method;
  // Matches SetMass or a bare Mass. A bare Mass with no argument is a question, not a setting, so
  // it is left unclaimed for the later groups.
  if (Is(m, "SetMass") && !(IsBareWord(m) && c.count == 0)) {
    c.Claim();
    // A body's mass is kept on its mass-centre particle, so a body receiver sets the mass of that
    // particle.
    PointObject* particle = c.r.particle ? c.r.particle : c.r.body ? c.r.body->massCentre : nullptr;
    if (!particle) return PrintMessage("804", {c.r.name}), nullptr;
    if (!c.Count(1, 1)) return nullptr;
    ExprNode* mass = SetMassFromText(*particle, m, c.r.name, c.args[0]);
    // The caller gets its own copy of the mass SetMassFromText stored, not the stored expression
    // itself.
    return mass ? CopyExpression(mass, nullptr).first : nullptr;
  }
  if (Is(m, "GetCharge")) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(0, 0)) return nullptr;
    return GetChargeCopy(*p);
  }
  if (Is(m, "SetCharge")) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 1)) return nullptr;
    ExprNode* charge = SetChargeFromText(*p, m, c.args[0]);
    return charge ? CopyExpression(charge, nullptr).first : nullptr;
  }
  // SetInertia takes a point and the measures: a bare Inertia with the point alone asks.
  if (IsAny(m, {"SetInertia", "SetInertiaMatrix", "SetInertiaDyadic"}) && !(IsBareWord(m) && c.count <= 1)) {
    c.Claim();
    FrameObject* b = c.Body();
    return b ? ExecuteSetInertia(*b, m, c.args, c.count) : nullptr;
  }
  // This branch also claims words that RecogniseSetMassInertia accepts besides SetMassInertia
  // itself.
  if (Is(m, "SetMassInertia") || RecogniseSetMassInertia(m)) {
    c.Claim();
    FrameObject* b = c.Body();
    return b ? ExecuteSetMassInertia(*b, m, c.args, c.count) : nullptr;
  }
  return nullptr;
}

// Σ R[i][j]*fi>*fj> in the object's own basis, R the rotation matrix from the object to the
// frame: the dyadic that turns the frame's basis into the object's (R . rj> = fj>... as a
// dyadic in one basis).
ExprNode* RotationDyadic(FrameObject& f, FrameObject& ref) {
  // Gives null when no rotation matrix between the frames can be formed; the caller then returns
  // null too.
  Symbol* m = GetRotationMatrixBetween(f, ref, true);
  if (!m) return nullptr;
  ExprNode* sum = nullptr;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const ExprNode* cell = m->value.cells[i * 3 + j];
      // Zero cells add no term, so an identity matrix gives f1>*f1> + f2>*f2> + f3>*f3>. When
      // every cell is zero, the result is the zero dyadic.
      if (IsZeroExpression(cell)) continue;
      // Compound cells are parenthesised before the basis vectors multiply them, so a cell such as
      // a+b stays one factor.
      ExprNode* term = ParenthesizeIfCompound(CopyExpression(cell, nullptr).first, true).first;
      term = MultiplyExpressions(MultiplyExpressions(term, NewSymbolNode(&f.basis[i])), NewSymbolNode(&f.basis[j]));
      sum = sum ? AddExpressions(sum, term, '+', false) : term;
    }
  }
  if (!sum) return NewZeroDyadicExpression();
  return CollectVectorByUnitVectors(sum, nullptr);
}

ExprNode* Remainder(const std::string& callText) {
  // Evaluates the text "ExcludeV(B.GetAngularVelocity(N))", built from the receiver call, through
  // the general text evaluator. The inner call is evaluated in that text.
  std::string text = "ExcludeV(" + callText + ")";
  return EvaluateAnyText(text.c_str());
}

ExprNode* AngularKinematics(const Call& c) {
  const char* m = c.method;
  const bool velocityWord = IsAny(m, {"GetAngularVelocity", "GetAngularAcceleration", "GetAngularSpeed",
                                      "GetAngularSpeedSquared", "GetAngularVelocityRemainder",
                                      "GetPartialAngularVelocity", "GetPartialAngularVelocities",
                                      "GetAngularVelocityFromRotationMatrix", "SetAngularVelocity",
                                      "SetAngularVelocityFromRotationMatrix", "SetAngularAcceleration",
                                      "GetRotationDyadic", "GetRotationMatrixDyadic"});
  if (!velocityWord) return nullptr;
  // Every word in the list is claimed before any check, so a failed call is never passed on to
  // TranslationalKinematics.
  c.Claim();
  FrameObject* f = c.Frame();
  if (!f) return nullptr;
  if (c.count == 0) {
    PrintMessage("187", {m});
    return PrintMessage("767", {m}), nullptr;
  }
  // In each form, the first argument is the reference frame.
  FrameObject* ref = c.FrameArg(0);
  if (!ref) return nullptr;
  if (IsAny(m, {"GetRotationDyadic", "GetRotationMatrixDyadic"})) {
    return c.Count(1, 1) ? RotationDyadic(*f, *ref) : nullptr;
  }
  if (Is(m, "GetAngularVelocity") || Is(m, "GetAngularAcceleration")) {
    if (!c.Count(1, 1)) return nullptr;
    const bool velocity = Is(m, "GetAngularVelocity");
    ExprNode* w = velocity ? ComposeAngularVelocityBetween(*f, *ref) : ComposeAngularAccelerationBetween(*f, *ref);
    if (!w) {
      PrintMessage("335", {velocity ? "angular velocity" : "angular acceleration", f->name, ref->name});
      const std::string text = CallText(c);
      PrintMessage("333", {text.c_str()});
    }
    return w;
  }
  if (Is(m, "GetAngularSpeed") || Is(m, "GetAngularSpeedSquared")) {
    if (!c.Count(1, 1)) return nullptr;
    ExprNode* w = ComposeAngularVelocityBetween(*f, *ref);
    if (!w) return PrintMessage("335", {"angular velocity", f->name, ref->name}), nullptr;
    const bool squared = Is(m, "GetAngularSpeedSquared");
    return WithinRange(squared ? GetMagnitudeSquared(w, false) : GetMagnitudeToPower(w, 1, false),
                       squared ? "The squared angular speed" : "The angular speed");
  }
  if (Is(m, "GetAngularVelocityRemainder")) {
    if (!c.Count(1, 1)) return nullptr;
    return Remainder(std::string(f->name) + ".GetAngularVelocity(" + ref->name + ")");
  }
  if (IsAny(m, {"GetPartialAngularVelocity", "GetPartialAngularVelocities"})) {
    if (!c.Count(1, 2)) return nullptr;
    ExprNode* w = ComposeAngularVelocityBetween(*f, *ref);
    if (!w) return PrintMessage("335", {"angular velocity", f->name, ref->name}), nullptr;
    // The optional second argument goes to GetPartialVelocityMatrix together with the word.
    return GetPartialVelocityMatrix(w, m, c.count > 1 ? c.args[1] : nullptr);
  }
  // Without rotation matrices joining the frames there is nothing to form it from: said so.
  auto noMatrices = [&]() {
    // Message 159 is printed only when the two frames differ and no '^' relation path joins their
    // names. When the frames are the same, no message is printed.
    if (f != ref && !HasRelationPath(f->name, ref->name, '^')) PrintMessage("159", {f->name, ref->name});
  };
  if (Is(m, "GetAngularVelocityFromRotationMatrix")) {
    if (!c.Count(1, 1)) return nullptr;
    ExprNode* w = ComposeRotationAngularVelocity(*f, *ref);
    if (!w) noMatrices();
    return w;
  }
  if (IsAny(m, {"SetAngularVelocity", "SetAngularVelocityFromRotationMatrix", "SetAngularAcceleration"})) {
    const bool acceleration = Is(m, "SetAngularAcceleration");
    // SetAngularVelocity also takes an orientation form: EulerParameter, e0..e3 (6 arguments
    // in all), Rodrigues, r1..r3 or BODYijk/SPACEijk, q1, q2, q3.
    const bool forms = Is(m, "SetAngularVelocity");
    // The form taken from the rotation matrix has its value from the matrix alone: a vector
    // given with it could only contradict it.
    const bool fromMatrix = Is(m, "SetAngularVelocityFromRotationMatrix");
    // Upper bounds: SetAngularVelocity takes 6 arguments, SetAngularVelocityFromRotationMatrix
    // takes 1, and SetAngularAcceleration takes 2.
    if (!c.Count(1, forms ? 6 : fromMatrix ? 1 : 2)) return nullptr;
    // The arena mark is taken before any node of the value is built, and it is passed with the
    // value to MakeNamedVectorQuantity.
    const uint64_t mark = GetNodeArenaMark();
    ExprNode* value = nullptr;
    // Three or more arguments give an orientation form, whose arguments after the frame go to the
    // parameter function. Two give an explicit vector. One gives a value composed from what is
    // already known.
    if (c.count > 2) {
      value = AngularVelocityFromOrientationParameters(*f, *ref, m, c.args + 1, static_cast<int>(c.count) - 1, false);
      if (!value) PrintMessage("335", {"angular velocity", f->name, ref->name});
    } else if (c.count == 2) {
      value = c.Evaluate(1, kTypeVector);
    } else if (fromMatrix) {
      value = ComposeRotationAngularVelocity(*f, *ref);
      if (!value) noMatrices();
    } else {
      value = acceleration ? ComposeAngularAccelerationBetween(*f, *ref) : ComposeAngularVelocityBetween(*f, *ref);
      if (!value) PrintMessage("335", {acceleration ? "angular acceleration" : "angular velocity", f->name, ref->name});
    }
    if (!value) return nullptr;
    // The value is filed under kind 'R' for an angular acceleration and 'P' for an angular
    // velocity, keyed by the receiver's name and the frame's name.
    return MakeNamedVectorQuantity(value, acceleration ? 'R' : 'P', f->name, ref->name, mark, true);
  }
  return nullptr;
}

// The parameters as a column (a rows x cols matrix read row by row), "0" as the number 0.
ExprNode* ParameterMatrix(const std::vector<std::string>& names, uint32_t rows, uint32_t cols) {
  Symbol* matrix = NewMatrix(rows, cols);
  for (size_t i = 0; i < names.size() && i < rows * cols; ++i) {
    // A name FindSymbol does not find also gives the number 0, just as "0" does.
    Symbol* s = names[i] == "0" ? nullptr : FindSymbol(names[i].c_str(), false, false);
    // Cells are filled row by row. Example: the names e0, e1, e2, e3 with 4 rows and 1 column give
    // a column of four cells.
    matrix->value.cells[i] = s ? NewSymbolNode(s) : GetZeroNode();
  }
  return NewMatrixReferenceNode(matrix);
}

// A.SetEulerParameterODE(B, e0, e1, e2, e3) and the Rodrigues and Poisson forms: the
// kinematical differential equations of the parameters, and the parameters as a matrix.
// A.SetRotationMatrixODE(B, form, ...) also files the rotation matrix, as the statement does;
// so do the Poisson words, whose equations take w in B's basis through that matrix.
ExprNode* ParameterEquations(const Call& c, const ParameterOdeWord& word) {
  const char* m = c.method;
  const char* kind = word.kind;
  FrameObject* f = c.Frame();
  if (!f) return nullptr;
  if (kind == kSetRotationMatrixODE) {
    // RotationMatrixODE takes the frame plus 1 to 9 form arguments. The statement's code 1 means
    // success, shown as the number 1.
    if (!c.Count(2, 10)) return nullptr;
    FrameObject* ref = c.FrameArg(0);
    if (!ref) return nullptr;
    return SetOrientationWithParameters(*f, *ref, m, word, c.args + 1, c.count - 1) == 1 ? NewNumberNode(1) : nullptr;
  }
  const bool euler = kind == kSetEulerParameterODE;
  const bool poisson = kind == kSetPoissonParameterODE;
  // The frame plus the parameters: 4 Euler parameters (5 in all), 9 Poisson entries (10), or 3
  // Rodrigues parameters (4).
  const unsigned wanted = euler ? 5 : poisson ? 10 : 4;
  if (!c.Count(wanted, wanted)) return nullptr;
  FrameObject* ref = c.FrameArg(0);
  if (!ref) return nullptr;
  std::vector<std::string> names;
  for (unsigned i = 1; i < c.count; ++i) names.push_back(c.args[i]);
  if (poisson) {
    if (SetOrientationWithParameters(*f, *ref, m, word, c.args + 1, c.count - 1) != 1) return nullptr;
    // The nine Poisson names are laid out as a 3 x 3 matrix, row by row.
    return ParameterMatrix(names, 3, 3);
  }
  const ParameterForm form = euler ? ParameterForm::kEuler : ParameterForm::kRodrigues;
  // The angular velocity between the frames is checked first. When the check fails, no equations
  // are emitted.
  if (!CheckAngularVelocityForParameterRates(*f, *ref, m, names)) return nullptr;
  if (EmitParameterKinematicalEquations(*f, *ref, form, names, word.order1234, false) != 1) return nullptr;
  return ParameterMatrix(names, static_cast<uint32_t>(names.size()), 1);
}

// The older words of the rotation commands, with or without an axis: GetRotation and
// SetRotation are carried out as the GetRotationMatrix and SetRotationMatrix they became,
// with the notice naming that word. "Rotation" became Rotate, which files a rotation and
// gives no value: the notice names it, and nothing is done here.
struct OldRotationWord {
  std::string replacement;  // empty: not an old word
  bool carriedOut = false;
};

OldRotationWord ParseOldRotationWord(const char* m) {
  static constexpr struct {
    const char* stem;
    const char* now;
    bool carriedOut;
  } kOld[] = {{"GetRotation", kGetRotationMatrix, true},
              {"SetRotation", kSetRotationMatrix, true},
              {"Rotation", kRotate, false}};
  for (const auto& old : kOld) {
    const int axis = ParseNameWithAxisSuffix(m, old.stem);
    if (axis == kNotNameWithAxis) continue;
    // The replacement is the current word followed by whatever came after the old stem in m.
    // Example: "SetRotation" alone becomes kSetRotationMatrix unchanged.
    return {std::string(old.now) + (m + std::strlen(old.stem)), old.carriedOut};
  }
  return {};
}

ExprNode* Orientation(const Call& c) {
  const char* m = c.method;
  // The notice is printed for every old word. Only the words marked carriedOut are then
  // re-dispatched under their new name, with the same arguments and claim flag.
  if (const OldRotationWord old = ParseOldRotationWord(m); !old.replacement.empty()) {
    c.Claim();
    ReportReplacedKeyword(m, old.replacement.c_str());
    if (!old.carriedOut) return nullptr;
    const Call renamed{c.r, old.replacement.c_str(), c.args, c.count, c.handled};
    return Orientation(renamed);
  }
  // The ODE words, with their 1234 and NoTranspose endings.
  if (const ParameterOdeWord word = ParseParameterOdeWord(m); word.kind) {
    c.Claim();
    return ParameterEquations(c, word);
  }
  // A bare RotationMatrix asks with the frame alone, as P.Position(Q) does, and sets otherwise.
  const bool bareRotation = CompareNoCase(m, "RotationMatrix") == 0;
  // The 17-character prefix test also accepts longer words that start with GetRotationMatrix or
  // SetRotationMatrix, such as ones with an axis ending.
  const int rotationCode = CompareNoCaseN(m, "GetRotationMatrix", 17) == 0 ||
                                   CompareNoCaseN(m, "SetRotationMatrix", 17) == 0 || bareRotation
                               ? 1
                               : 0;
  if (IsAny(m, {"SetRigidTransform", "SetRotationMatrixAndPosition"})) {
    c.Claim();
    FrameObject* f = c.Frame();
    if (!f || !c.Count(2, 8)) return nullptr;
    FrameObject* ref = c.FrameArg(0);
    if (!ref) return nullptr;
    const uint8_t code = SetOrientationFromTransformMatrix(*f, *ref, m, c.args + 1, c.count - 1);
    return code == 1 ? NewNumberNode(1) : nullptr;
  }
  // The case-sensitive strstr tests keep words containing ODE, Dyadic or AndPosition out of this
  // branch. For example, GetRotationMatrixDyadic falls through to AngularKinematics.
  if (rotationCode && std::strstr(m, "ODE") == nullptr && std::strstr(m, "Dyadic") == nullptr &&
      std::strstr(m, "AndPosition") == nullptr) {
    c.Claim();
    FrameObject* f = c.Frame();
    if (!f) return nullptr;
    if (c.count == 0) return PrintMessage("187", {m}), nullptr;
    FrameObject* ref = c.FrameArg(0);
    if (!ref) return nullptr;
    // A bare RotationMatrix stores only when more than the frame is given. Otherwise the word's
    // first letter decides: S or s stores, G asks.
    const bool store = bareRotation ? c.count > 1 : m[0] == 'S' || m[0] == 's';
    return RotateFrame(*f, *ref, m, c.args + 1, c.count - 1, store);
  }
  return nullptr;
}

// SetVelocity and its relatives with one vector argument instead of a frame: message 779.
bool ReportVectorWithoutFrame(const Call& c) {
  // This applies only when the single argument is not the name of a frame or body.
  if (c.count != 1 || FindBodyOrFrame(c.args[0])) return false;
  char kind = 0;
  ExprNode* v = nullptr;
  {
    // The trial evaluation runs with messages quieted and under an arena mark guard, so a failed
    // trial prints nothing.
    const QuietMessagesScope quiet;
    const NodeArenaMarkGuard mark;
    v = EvaluateExpressionCopy(c.args[0], true, &kind, 0, ReportMode::kSilent);
  }
  if (!v || kind != kTypeVector) return false;
  FrameObject* n = GetMechanicsObjects().newtonianFrame;
  // When there is no Newtonian frame, the message shows the text someFrameOrBodyName in its place.
  PrintMessage("779", {c.r.name, c.method, n ? n->name : "someFrameOrBodyName", c.args[0]});
  return true;
}

ExprNode* TranslationalKinematics(const Call& c) {
  const char* m = c.method;
  // The exclusion applies only to bare words. Position(Q) asks for the position. Position(Q, v)
  // and Position with other counts fall to the set branches below. GetPosition always asks and
  // needs exactly one point.
  if (IsAny(m, {"GetPositionVector", "GetPositionFrom", "GetPositionVectorFrom", "GetPosition"}) &&
      !(IsBareWord(m) && c.count != 1 && IsAny(m, {"SetPosition", "SetPositionVector"}))) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 1)) return nullptr;
    PointObject* q = c.PointArg(0);
    return q ? GetPositionVectorBetween(*p, *q, true) : nullptr;
  }
  // SetPosition with other counts sets the motion too (below); SetPositionVector takes two.
  if (Is(m, "SetPositionVector") || (Is(m, "SetPosition") && c.count == 2)) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(2, 2)) return nullptr;
    PointObject* q = c.PointArg(0);
    if (!q) return nullptr;
    const uint64_t mark = GetNodeArenaMark();
    ExprNode* r = c.Evaluate(1, kTypeVector);
    // The vector is filed under kind 'O' with the argument point's name first, then the
    // receiver's.
    return r ? MakeNamedVectorQuantity(r, 'O', q->name, p->name, mark, true) : nullptr;
  }
  if (IsAny(m, {"SetPosition", "SetPositionVelocity", "SetPositionVelocityAcceleration"}) ||
      RecogniseKeyword(kTranslateNames, m)) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(2, 5)) return nullptr;
    // The last flag is false only for SetPositionVelocity.
    return SetPointPosition(*p, m, c.args, c.count, !Is(m, "SetPositionVelocity"));
  }
  if (Is(m, "TranslateAcrossJoint")) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(2, 2)) return nullptr;
    return TranslateAcrossJoint(*p, m, c.args);
  }
  if (IsAny(m, {"GetLength", "GetDistance", "GetLengthSquared", "GetPositionSquared", "GetPositionVectorSquared",
                "GetDistanceSquared"})) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 1)) return nullptr;
    PointObject* q = c.PointArg(0);
    const bool squared = IsAny(m, {"GetLengthSquared", "GetPositionSquared", "GetPositionVectorSquared",
                                   "GetDistanceSquared"});
    if (!q) return nullptr;
    // GetDistanceToPower gives the distance to the first or second power, then checked against the
    // number range.
    return WithinRange(GetDistanceToPower(*p, *q, squared ? 2 : 1), squared ? "The squared distance" : "The distance");
  }
  if (RecogniseKeyword(kGetElongationNames, m)) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 1)) return nullptr;
    PointObject* q = c.PointArg(0);
    if (!q) return nullptr;
    // The elongation is the time derivative of the distance. It is built as the text
    // "Dt(P.GetDistance(Q))" and evaluated as a scalar.
    const std::string text = std::string("Dt(") + p->name + ".GetDistance(" + q->name + "))";
    return EvaluateScalarText(text.c_str());
  }
  if (RecogniseGetUnitVector(m, true)) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 2)) return nullptr;
    PointObject* q = c.PointArg(0);
    if (!q) return nullptr;
    ExprNode* magnitude = nullptr;
    // The optional second argument is a scalar magnitude for the unit vector. When it fails to
    // evaluate, the call gives null after message 180.
    if (c.count == 2 && !(magnitude = c.Evaluate(1, kTypeScalar))) return nullptr;
    return WithinRange(GetUnitPositionVector(*p, *q, magnitude), "The unit vector");
  }
  if (IsAny(m, {"GetSpeed", "GetVelocitySquared", "GetSpeedSquared"})) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 1)) return nullptr;
    FrameObject* n = c.FrameArg(0);
    const bool speed = Is(m, "GetSpeed");
    return n ? WithinRange(GetSpeedToPower(*p, *n, speed ? 1 : 2), speed ? "The speed" : "The squared speed") : nullptr;
  }
  if (IsAny(m, {"SetVelocity", "SetAcceleration", "SetVelocityAcceleration", "GetVelocity", "GetAcceleration"})) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p) return nullptr;
    if (c.count == 0) return PrintMessage("187", {m}), nullptr;
    // Only Set-prefixed words are checked. A bare Velocity with one vector argument goes straight
    // to SetPointVelocityAcceleration.
    if (CompareNoCaseN(m, "Set", 3) == 0 && ReportVectorWithoutFrame(c)) return nullptr;
    return SetPointVelocityAcceleration(*p, m, c.args, c.count);
  }
  if (IsAny(m, {"GetPartialVelocity", "GetPartialVelocities"})) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 2)) return nullptr;
    FrameObject* n = c.FrameArg(0);
    if (!n) return nullptr;
    // Partial velocities come from the velocity already stored for the point in the frame. When
    // there is none, ReportPointMotionMissing says so.
    ExprNode* v = GetPointMotion(*p, *n, kVelocityKind);
    if (!v) return ReportPointMotionMissing(*p, *n, kVelocityKind), nullptr;
    return GetPartialVelocityMatrix(v, m, c.count > 1 ? c.args[1] : nullptr);
  }
  if (Is(m, "GetVelocityRemainder")) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(1, 1)) return nullptr;
    FrameObject* n = c.FrameArg(0);
    return n ? Remainder(std::string(p->name) + ".GetVelocity(" + n->name + ")") : nullptr;
  }
  if (IsAny(m, {"GetVelocityRelative", "GetRelativeVelocity", "GetAccelerationRelative", "GetRelativeAcceleration"})) {
    c.Claim();
    PointObject* p = c.Point();
    if (!p || !c.Count(2, 2)) return nullptr;
    PointObject* q = c.PointArg(0);
    // The frame is looked up only after the point is found, so a bad point gives just one message.
    FrameObject* b = q ? c.FrameArg(1) : nullptr;
    if (!b) return nullptr;
    const bool velocity = IsAny(m, {"GetVelocityRelative", "GetRelativeVelocity"});
    ExprNode* result = GetRelativePointMotion(*p, *q, *b, velocity ? kVelocityKind : kAccelerationKind);
    if (!result) {
      PrintMessage("336", {velocity ? "velocity" : "acceleration", p->name, q->name, b->name});
      const std::string text = CallText(c);
      PrintMessage("333", {text.c_str()});
    }
    return result;
  }
  if (Is(m, "SetVelocityAccelerationForGetGeometry")) {
    c.Claim();
    FrameObject* f = c.Frame();
    if (!f || !c.Count(2, 2)) return nullptr;
    FrameObject* n = c.FrameArg(0);
    // The point is looked up only after the frame is found.
    PointObject* q = n ? c.PointArg(1) : nullptr;
    return q ? SetFrameMotionFromPoint(*f, *n, *q) : nullptr;
  }
  return nullptr;
}

}  // namespace

ExprNode* EvaluateObjectMethod(const MethodReceiver& receiver, const char* method, char** arguments,
                               unsigned count, bool* handled) {
  // Claim writes to this local flag, so the caller's handled may be null.
  bool claimed = false;
  const Call call{receiver, method, arguments, count, &claimed};
  // The order matters: the first group that claims the word decides the result. Mass and charge
  // words come first, then forces, orientation, angular kinematics and translational kinematics.
  ExprNode* result = MassAndCharge(call);
  if (!claimed) result = EvaluateForceMethod(receiver, method, arguments, count, &claimed);
  if (!claimed) result = Orientation(call);
  if (!claimed) result = AngularKinematics(call);
  if (!claimed) result = TranslationalKinematics(call);
  if (handled) *handled = claimed;
  return result;
}
