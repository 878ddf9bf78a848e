#include "mechanics/rotations/orientation_commands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/assignment/assign.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/dispatch/statement_commands.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/kinematics/angular_velocity_forms.h"
#include "mechanics/rotations/kinematical_equations.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/vectors/vector_products.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/differentiate.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/scanner/expression_text.h"

namespace {

constexpr uint8_t kDone = 1;
constexpr uint8_t kFailed = 0;
constexpr uint8_t kFailedAfterFiling = 253;

std::vector<char*> SplitList(char* text) {
  std::vector<char*> items;
  if (!text) return items;
  unsigned count = 0;
  if (!SplitArguments(text, &count, '\0', true, true)) return items;
  char* item = text;
  for (unsigned k = 0; k < count; ++k) {
    items.push_back(item);
    item += std::strlen(item) + 1;
  }
  return items;
}

ExprNode* Copy(const ExprNode* e) { return IsZeroSentinel(e) ? GetZeroNode() : CopyExpression(e, nullptr).first; }

// Files a vector quantity of the pair under its automatic name, shown as an assignment;
// the stored value (a copy), or null after a message.
ExprNode* File(char kind, const FrameObject& a, const FrameObject& b, ExprNode* value) {
  if (!value) return nullptr;
  const std::string name = FormatKinematicQuantityName(kind, a.name, b.name);
  return AssignToName(name.c_str(), value, kTypeVector, kAssignPlain);
}

ExprNode* QuietlyKnownAngularVelocity(FrameObject& a, FrameObject& b) {
  const QuietMessagesScope quiet;
  return ComposeAngularVelocityBetween(a, b);
}

ExprNode* QuietlyKnownAngularAcceleration(FrameObject& a, FrameObject& b) {
  const QuietMessagesScope quiet;
  return ComposeAngularAccelerationBetween(a, b);
}

bool IsNewtonian(const FrameObject* f) {
  FrameObject* n = FindNewtonianFrame();
  return !n || f == n;
}

// After w_A_B> (and alf_A_B>) were filed: w_A_N> and alf_A_N> through B when B is not the
// Newtonian frame N, A is not N and B's quantities in N are known. Returns false when a
// filing failed.
bool ComposeToNewtonian(FrameObject& a, FrameObject& b, const ExprNode* wAB, const ExprNode* alfAB) {
  FrameObject* n = FindNewtonianFrame();
  if (!n || &b == n || &a == n) return true;
  ExprNode* wBN = QuietlyKnownAngularVelocity(b, *n);
  if (!wBN) return true;
  // The sums are brought to their stored form first, so that setting the same motion again
  // compares equal and asks nothing.
  if (wAB) {
    ExprNode* sum = AddExpressions(Copy(wBN), Copy(wAB), '+', false);
    if (!File('P', a, *n, CollectAndOrderVectorTerms(sum, 'D', false))) return false;
  }
  if (!alfAB || !wAB) return true;
  ExprNode* alfBN = QuietlyKnownAngularAcceleration(b, *n);
  if (!alfBN) return true;
  // The transport term w_B_N> x w_A_B>. Without rotation matrices that relate the bases of
  // the two angular velocities it cannot be formed: alf_A_N> is then not filed, and the
  // statement names the rotation matrix that is missing instead of the product it tried.
  ExprNode* transport = nullptr;
  {
    const QuietMessagesScope quiet;
    transport = CrossVectors(wBN, wAB);
  }
  if (!transport) {
    ReportTransportTermFailure(a, b, *n, wBN, wAB, a.name, n->name);
    return PrintMessage("335", {"angular acceleration", a.name, n->name}), false;
  }
  ExprNode* sum = AddExpressions(AddExpressions(alfBN, Copy(alfAB), '+', false), transport, '+', false);
  return File('R', a, *n, CollectAndOrderVectorTerms(sum, 'I', false)) != nullptr;
}

// w_A_B> given, then its derivative as alf_A_B> when asked (w and alf of A in B; the
// derivative of w is the same in A and in B), and both composed to the Newtonian frame.
// The quantities of A in B are filed without the redefinition question (they are what the
// statement sets); those composed to the Newtonian frame are assignments and ask before
// replacing a different value.
// A Rotate command whose angular acceleration cannot be formed still succeeds with what it
// filed; the SetAngularVelocityAcceleration statement reports the failure.
uint8_t SetAngularQuantities(FrameObject& a, FrameObject& b, ExprNode* w, bool withAcceleration, bool rotateCaller) {
  if (!w) return kFailedAfterFiling;
  ExprNode* wAB = MakeNamedVectorQuantity(w, 'P', a.name, b.name, GetNodeArenaMark(), true);
  if (!wAB) return kFailedAfterFiling;
  ExprNode* alfAB = nullptr;
  if (withAcceleration) {
    ExprNode* alf = DifferentiateVectorInFrame(wAB, a);
    alfAB = alf ? MakeNamedVectorQuantity(alf, 'R', a.name, b.name, GetNodeArenaMark(), true) : nullptr;
    if (!alfAB && !rotateCaller) return kFailedAfterFiling;
  }
  return ComposeToNewtonian(a, b, wAB, alfAB) ? kDone : kFailedAfterFiling;
}

// The axis of a simple rotation as a vector: the signed basis vector of A, or the general
// axis vector (notice 747: taken as fixed in both frames).
ExprNode* AxisVector(FrameObject& a, FrameObject& b, int axisCode, const std::string& axisText) {
  if (axisCode) {
    ExprNode* unit = NewSymbolNode(&a.basis[(axisCode < 0 ? -axisCode : axisCode) - 1]);
    return axisCode < 0 ? MultiplyInfixExpressionByNumber(unit, -1.0) : unit;
  }
  PrintMessage("747", {axisText.c_str(), b.name, a.name});
  return EvaluateExpressionCopy(axisText.c_str(), true, nullptr, kTypeVector, ReportMode::kFull);
}

struct SimpleAxis {
  int code = 0;  // signed basis axis, or 0 for a general axis
  std::string components[3];
  std::string text;
};

bool ReadAxis(const char* text, const char* command, FrameObject& a, FrameObject& b, SimpleAxis* axis) {
  axis->text = text;
  axis->code = ParseRotationAxis(text, command, &a, &b, axis->components, nullptr);
  return axis->code != -99;
}

// Files the matrix of the rotation about the axis (for Simprot transposed, as B_A).
bool FileSimpleMatrix(FrameObject& a, FrameObject& b, const SimpleAxis& axis, const char* angle, bool simprot) {
  const uint64_t mark = GetNodeArenaMark();
  Symbol* m = axis.code ? MakeSimpleRotationMatrix(axis.code, angle)
                        : MakeAxisAngleRotationMatrix(axis.components[0].c_str(), axis.components[1].c_str(),
                                                      axis.components[2].c_str(), angle);
  if (!m) return false;
  if (simprot) return StoreRotationMatrix(b, a, *TransposeMatrix3(*m), mark) != nullptr;
  return StoreRotationMatrix(a, b, *m, mark) != nullptr;
}

// Whether each value can be differentiated n times. When atan2 is what stops the first
// derivative of an orientation, note 952 says so and what to write instead: the matrix
// alone is filed, without the angular velocity the user will ask for next.
bool AllDifferentiable(const std::vector<ExprNode*>& values, int n) {
  for (const ExprNode* v : values) {
    if (!IsDifferentiableNTimes(v, n)) return false;
  }
  return true;
}

bool HaveRates(const std::vector<ExprNode*>& values, FrameObject& a, FrameObject& b, const char* angles) {
  GetCalculusState().notDifferentiableFunction = 0;
  if (AllDifferentiable(values, 1)) return true;
  if (GetCalculusState().notDifferentiableFunction == kFnAtan2) PrintMessage("952", {a.name, b.name, angles});
  return false;
}

uint8_t RotateSimple(FrameObject& a, FrameObject& b, const SimpleAxis& axis, const char* angle, bool simprot) {
  if (!FileSimpleMatrix(a, b, axis, angle, simprot)) return kFailed;
  // Simprot files the orientation only.
  if (simprot) return kDone;
  ExprNode* q = EvaluateExpressionCopy(angle, true, nullptr, kTypeScalar, ReportMode::kFull);
  if (!q || !HaveRates({q}, a, b, angle)) return kDone;
  ExprNode* direction = AxisVector(a, b, axis.code, axis.text);
  ExprNode* rate = TimeDerivativeOf(q);
  if (!direction || !rate) return kFailedAfterFiling;
  ExprNode* wAB = File('P', a, b, MultiplyExpressions(rate, Copy(direction)));
  if (!wAB) return kFailedAfterFiling;
  ExprNode* alfAB = nullptr;
  if (IsDifferentiableNTimes(q, 2)) {
    ExprNode* second = TimeDerivativeOf(TimeDerivativeOf(q));
    alfAB = second ? File('R', a, b, MultiplyExpressions(second, Copy(direction))) : nullptr;
    if (!alfAB) return kFailedAfterFiling;
  }
  return ComposeToNewtonian(a, b, wAB, alfAB) ? kDone : kFailedAfterFiling;
}

// A single Symbol of the text, when it is a generalized speed or a variable.
Symbol* SpeedOrVariable(const char* text) {
  Symbol* s = FindSymbol(text, false, false);
  return s && (IsGeneralizedSpeedKind(s->kind) || IsVariableKind(s->kind)) ? s : nullptr;
}

// "name'" of a Symbol, when that Symbol exists.
Symbol* DerivativeSymbol(const Symbol* s, std::string* name) {
  if (!s || !s->name) return nullptr;
  *name = std::string(s->name) + "'";
  return FindSymbol(name->c_str(), false, false);
}

uint8_t RotateWithSpeed(FrameObject& a, FrameObject& b, const SimpleAxis& axis, const char* angle, const char* speed,
                        bool simprot) {
  if (!FileSimpleMatrix(a, b, axis, angle, simprot)) return kFailed;
  if (simprot) return kDone;
  FrameObject* n = FindNewtonianFrame();
  const bool newtonian = IsNewtonian(&b);
  Symbol* u = SpeedOrVariable(speed);
  Symbol* qSymbol = FindSymbol(angle, false, false);
  std::string qPrimeName, qSecondName;
  Symbol* qPrime = qSymbol && IsVariableKind(qSymbol->kind) ? DerivativeSymbol(qSymbol, &qPrimeName) : nullptr;
  Symbol* qSecond = DerivativeSymbol(qPrime, &qSecondName);
  const bool s = u != nullptr;
  const bool t = s && qPrime != nullptr;
  ExprNode* direction = AxisVector(a, b, axis.code, axis.text);
  ExprNode* uValue = EvaluateExpressionCopy(speed, true, nullptr, kTypeScalar, ReportMode::kFull);
  if (!direction || !uValue) return kFailedAfterFiling;
  ExprNode* wBN = newtonian || !n ? nullptr : QuietlyKnownAngularVelocity(b, *n);
  // q' from the speed: the speed is the angular rate about the axis in the Newtonian frame.
  if (t) {
    ExprNode* rate = Copy(uValue);
    if (!newtonian && wBN) {
      ExprNode* along = DotVectors(wBN, direction);
      rate = along ? AddExpressions(rate, along, '-', false) : nullptr;
    }
    // When q'' exists this command defines it below, from the speed's own derivative: the
    // store of q' must neither warn that q'' gets no value nor define it a first time.
    const char op = qSecond ? kAssignNotDifferentiating : kAssignPlain;
    if (!rate || !AssignToName(qPrimeName.c_str(), rate, kTypeScalar, op)) return kFailedAfterFiling;
  }
  ExprNode* q = EvaluateExpressionCopy(angle, true, nullptr, kTypeScalar, ReportMode::kFull);
  ExprNode* qRate = q ? TimeDerivativeOf(q) : nullptr;
  if (!qRate) return kFailedAfterFiling;
  ExprNode* wAB = File('P', a, b, MultiplyExpressions(qRate, Copy(direction)));
  if (!wAB) return kFailedAfterFiling;
  if (!n) PrintMessage("255", {a.name});
  ExprNode* wAN = nullptr;
  if (!newtonian && wBN) {
    ExprNode* value = nullptr;
    if (s) {
      // w_B_N> - (w_B_N> . axis) axis + u axis: the speed replaces B's rate about the axis.
      ExprNode* along = DotVectors(wBN, direction);
      ExprNode* removed = along ? MultiplyExpressions(along, Copy(direction)) : nullptr;
      value = removed ? AddExpressions(Copy(wBN), removed, '-', false) : nullptr;
      if (value) value = AddExpressions(value, MultiplyExpressions(Copy(uValue), Copy(direction)), '+', false);
    } else {
      value = AddExpressions(Copy(wBN), MultiplyExpressions(Copy(uValue), Copy(direction)), '+', false);
    }
    wAN = value ? File('P', a, *n, value) : nullptr;
    if (!wAN) return kFailedAfterFiling;
  }
  ExprNode* alfBN = !newtonian && n ? QuietlyKnownAngularAcceleration(b, *n) : nullptr;
  if (t && qSecond) {
    ExprNode* rate = TimeDerivativeOf(uValue);
    if (rate && !newtonian && alfBN) {
      ExprNode* along = DotVectors(alfBN, direction);
      rate = along ? AddExpressions(rate, along, '-', false) : nullptr;
    }
    if (!rate || !AssignToName(qSecondName.c_str(), rate, kTypeScalar, kAssignPlain)) return kFailedAfterFiling;
  } else if (!t && !qSecond && !IsDifferentiableNTimes(uValue, 1)) {
    return kDone;
  }
  ExprNode* alf = nullptr;
  if (qSecond) {
    ExprNode* second = q ? TimeDerivativeOf(TimeDerivativeOf(q)) : nullptr;
    alf = second ? MultiplyExpressions(second, Copy(direction)) : nullptr;
  } else {
    ExprNode* rate = TimeDerivativeOf(uValue);
    if (rate && !newtonian && s && alfBN) {
      ExprNode* along = DotVectors(alfBN, direction);
      rate = along ? AddExpressions(rate, along, '-', false) : nullptr;
    }
    alf = rate ? MultiplyExpressions(rate, Copy(direction)) : nullptr;
  }
  ExprNode* alfAB = alf ? File('R', a, b, alf) : nullptr;
  if (!alfAB) return kFailedAfterFiling;
  if (n && !newtonian && alfBN && wBN) {
    ExprNode* value = nullptr;
    if (s) {
      ExprNode* along = DotVectors(alfBN, direction);
      ExprNode* removed = along ? MultiplyExpressions(along, Copy(direction)) : nullptr;
      ExprNode* uRate = TimeDerivativeOf(uValue);
      value = removed && uRate ? AddExpressions(AddExpressions(Copy(alfBN), removed, '-', false),
                                                MultiplyExpressions(uRate, Copy(direction)), '+', false)
                               : nullptr;
    } else {
      value = AddExpressions(Copy(alfBN), Copy(alfAB), '+', false);
    }
    ExprNode* transport = CrossVectors(wBN, wAB);
    if (!value || !transport || !File('R', a, *n, AddExpressions(value, transport, '+', false))) {
      return kFailedAfterFiling;
    }
  }
  return kDone;
}

// All parameter texts evaluated as scalars, and whether each can be differentiated n times.
bool EvaluateParameters(char* const* texts, int count, std::vector<ExprNode*>& values) {
  values.clear();
  for (int k = 0; k < count; ++k) {
    ExprNode* v = EvaluateExpressionCopy(texts[k], true, nullptr, kTypeScalar, ReportMode::kFull);
    if (!v) return false;
    values.push_back(v);
  }
  return true;
}

// Euler or Rodrigues parameters that are all Input quantities with a time derivative are
// meant to be integrated: their kinematical equations come from SetRotationMatrixODE, which
// the notice names (534 Rodrigues, 535 Euler).
void NoticeParametersWithInputs(FrameObject& a, FrameObject& b, char** args, int n) {
  const bool euler = MatchKeywordEulerParameter(args[0]) != nullptr;
  if (!euler && !MatchKeywordOrAbbreviation(args[0], "Rodrigues", "RodriguesParameter")) return;
  std::string names;
  for (int k = 1; k < n; ++k) {
    const Symbol* s = FindSymbol(args[k], false, false);
    std::string derivative;
    if (!s || !s->inputValueText || !DerivativeSymbol(s, &derivative)) return;
    names += (k > 1 ? ", " : "") + std::string(args[k]);
  }
  PrintMessage(euler ? "535" : "534", {a.name, b.name, kSetRotationMatrixODE, names.c_str()});
}

uint8_t RotateWithParameters(FrameObject& a, FrameObject& b, const char* command, char** args, int n) {
  if (!RotateFrame(a, b, command, args, static_cast<unsigned>(n), true)) return kFailed;
  NoticeParametersWithInputs(a, b, args, n);
  std::vector<ExprNode*> parameters;
  {
    const QuietMessagesScope quiet;
    if (!EvaluateParameters(args + 1, n - 1, parameters)) return kDone;
  }
  std::string texts;
  for (int k = 1; k < n; ++k) texts += (k > 1 ? ", " : "") + std::string(args[k]);
  if (!HaveRates(parameters, a, b, texts.c_str())) return kDone;
  ExprNode* w = AngularVelocityFromOrientationParameters(a, b, command, args, n, false);
  if (!w) return kFailedAfterFiling;
  const bool twice = AllDifferentiable(parameters, 2);
  return SetAngularQuantities(a, b, w, twice, true);
}

uint8_t RotateByMatrix(FrameObject& a, FrameObject& b, const char* command, char* matrixText) {
  char* args[] = {matrixText};
  ExprNode* stored = RotateFrame(a, b, command, args, 1, true);
  if (!stored) return kFailed;
  Symbol* m = GetMatrixSymbolOfNode(stored);
  if (!m) return kFailedAfterFiling;
  bool constant = true;
  for (uint64_t k = 0; k < 9; ++k) {
    const ExprNode* cell = m->value.cells[k];
    if (cell && !IsZeroExpression(cell) && !AreAllSymbolKindsAtMost(cell, kKindConstant)) constant = false;
  }
  if (constant) return kDone;
  ExprNode* w = AngularVelocityFromRotationMatrix(a, *m, nullptr);
  if (!w) return kDone;  // the elements cannot be differentiated: the matrix alone is filed
  return SetAngularQuantities(a, b, w, IsDifferentiableNTimes(w, 1), true);
}

}  // namespace

uint8_t ExecuteRotateCommand(const char* object, const char* method, char* arguments) {
  FrameObject* a = FindBodyOrFrame(object);
  if (!a) return PrintMessage("741", {object, method});
  std::vector<char*> args = SplitList(arguments);
  if (args.empty()) return PrintMessage("187", {method});
  FrameObject* b = FindObjectOrReport(args[0], method);
  if (!b) return kFailed;
  const int n = static_cast<int>(args.size()) - 1;
  char** rest = args.data() + 1;
  // The axis is read from the word as typed: RotateZ about z, RotateNegativeX about -x.
  int axisCode = ParseNameWithAxisSuffix(method, kRotate);
  if (axisCode == kNotNameWithAxis) axisCode = 0;
  if (n >= 1 && ((MatchKeywordOrAbbreviation(rest[0], "Rodrigues", "RodriguesParameter") && n == 4) ||
                 (MatchKeywordEulerParameter(rest[0]) && n == 5))) {
    return RotateWithParameters(*a, *b, method, rest, n);
  }
  // The frame alone: there is no form to name in message 193.
  if (n == 0) return PrintMessage("187", {method});
  SimpleAxis axis;
  if (axisCode) {
    axis.code = axisCode;
    if (n == 1) return RotateSimple(*a, *b, axis, rest[0], false);
    if (n == 2) return RotateWithSpeed(*a, *b, axis, rest[0], rest[1], false);
    return PrintMessage("193", {method, rest[0]});
  }
  switch (n) {
    case 1:
      return RotateByMatrix(*a, *b, method, rest[0]);
    case 2:
      if (!ReadAxis(rest[0], method, *a, *b, &axis)) return kFailed;
      return RotateSimple(*a, *b, axis, rest[1], false);
    case 3:
      if (!ReadAxis(rest[0], method, *a, *b, &axis)) return kFailed;
      return RotateWithSpeed(*a, *b, axis, rest[1], rest[2], false);
    case 4: {
      SequenceWord word;
      bool malformed = false;
      if (!ParseSequenceWord(rest[0], &word, &malformed) || word.count != 3) {
        if (malformed) PrintMessage("180", {rest[0], method});
        return PrintMessage("187", {method});
      }
      return RotateWithParameters(*a, *b, method, rest, n);
    }
    default:
      return PrintMessage("193", {method, rest[0]});
  }
}

uint8_t ExecuteSimprotCommand(const char* command, char* arguments) {
  std::vector<char*> args = SplitList(arguments);
  if (args.size() != 4 && args.size() != 5) return PrintMessage("187", {command});
  FrameObject* f1 = FindObjectOrReport(args[0], command);
  FrameObject* f2 = f1 ? FindObjectOrReport(args[1], command) : nullptr;
  if (!f2) return kFailed;
  SimpleAxis axis;
  if (!ReadAxis(args[2], command, *f2, *f1, &axis)) return kFailed;
  if (args.size() == 4) return RotateSimple(*f2, *f1, axis, args[3], true);
  return RotateWithSpeed(*f2, *f1, axis, args[3], args[4], true);
}

uint8_t ExecuteSetAngularVelocityAcceleration(const char* object, const char* method, char* arguments) {
  FrameObject* a = FindObjectOrReport(object, method);
  if (!a) return kFailed;
  std::vector<char*> args = SplitList(arguments);
  if (args.empty()) return PrintMessage("187", {method});
  FrameObject* b = FindObjectOrReport(args[0], method);
  if (!b) return kFailed;
  const int n = static_cast<int>(args.size()) - 1;
  const bool fromMatrix = std::strstr(method, "FromRotationMatrix") || std::strstr(method, "fromrotationmatrix");
  if (fromMatrix && n != 0) return PrintMessage("187", {method});
  ExprNode* w = AngularVelocityFromOrientationParameters(*a, *b, method, args.data() + 1, n, fromMatrix);
  if (!w) {
    PrintMessage("335", {"angular velocity", a->name, b->name});
    return kFailed;
  }
  return SetAngularQuantities(*a, *b, w, true, false);
}

ParameterOdeWord ParseParameterOdeWord(const char* method) {
  ParameterOdeWord word;
  if (!method) return word;
  std::string stem(method);
  word.order1234 = stem.size() > 4 && stem.compare(stem.size() - 4, 4, "1234") == 0;
  if (word.order1234) stem.resize(stem.size() - 4);
  word.noTranspose = stem.size() > 11 && CompareNoCase(stem.c_str() + stem.size() - 11, "NoTranspose") == 0;
  if (word.noTranspose) stem.resize(stem.size() - 11);
  word.kind = RecogniseParameterODE(stem.c_str());
  // Each ending belongs to one form only.
  if ((word.order1234 && word.kind != kSetEulerParameterODE) ||
      (word.noTranspose && word.kind != kSetPoissonParameterODE)) {
    word.kind = nullptr;
  }
  return word;
}

uint8_t SetOrientationWithParameters(FrameObject& a, FrameObject& b, const char* method, const ParameterOdeWord& word,
                                     char* const* args, unsigned n) {
  const char* kind = word.kind;
  // The orientation form as typed after the frame, else the one the method names.
  const char* implied = kind == kSetEulerParameterODE       ? kEulerParameter
                        : kind == kSetRodriguesParameterODE ? "Rodrigues"
                        : kind == kSetPoissonParameterODE   ? "Poisson"
                                                            : nullptr;
  std::vector<char*> form(args, args + n);
  SequenceWord sequence;
  bool malformed = false;
  const bool typedForm = n > 0 && (RecogniseParameterForm(form[0]) != ParameterForm::kNone ||
                                   ParseSequenceWord(form[0], &sequence, &malformed));
  // The names as the equations read them (typed order), and the order the matrix form takes
  // them in: e0 first, the nine elements of A_B row by row.
  const std::vector<std::string> names(typedForm ? form.begin() + 1 : form.begin(), form.end());
  bool order1234 = false;
  bool transposed = false;
  std::string impliedWord = implied ? implied : "";
  if (implied && !typedForm) {
    order1234 = word.order1234 && names.size() == 4;
    transposed = kind == kSetPoissonParameterODE && !word.noTranspose && names.size() == 9;
    if (order1234) std::rotate(form.begin(), form.begin() + 3, form.end());
    if (transposed) {
      for (unsigned k = 0; k < 9; ++k) form[k] = args[(k % 3) * 3 + k / 3];
    }
    form.insert(form.begin(), impliedWord.data());
  }
  if (form.empty()) return PrintMessage("187", {method});
  // Refused before the matrix is filed: once it is, the angular velocity would be formed
  // from it, in the very rates the equations are to give.
  const bool emitsRates = RecogniseParameterForm(form[0]) != ParameterForm::kNone ||
                          ParseSequenceWord(form[0], &sequence, &malformed);
  // The parameters are counted before anything is filed: a matrix formed from the first of
  // too many names would stay filed after the equations are refused.
  if (const ParameterForm parameters = RecogniseParameterForm(form[0]); parameters != ParameterForm::kNone) {
    const size_t wanted = parameters == ParameterForm::kEuler ? 4 : parameters == ParameterForm::kRodrigues ? 3 : 9;
    if (names.size() != wanted) return PrintMessage("187", {method});
  }
  if (emitsRates && !CheckAngularVelocityForParameterRates(a, b, method, names)) return kFailed;
  if (!RotateFrame(a, b, method, form.data(), static_cast<unsigned>(form.size()), true)) return kFailed;
  if (const ParameterForm parameters = RecogniseParameterForm(form[0]); parameters != ParameterForm::kNone) {
    const uint8_t emitted = EmitParameterKinematicalEquations(a, b, parameters, names, order1234, transposed);
    return emitted == kDone ? kDone : kFailedAfterFiling;
  }
  if (ParseSequenceWord(form[0], &sequence, &malformed)) {
    // The equations of the angles of a sequence come from the macro KinDiffs (frame B,
    // frame A, the normalised sequence, the angles).
    std::string text = std::string(b.name) + "," + a.name + "," + sequence.normalised;
    for (const std::string& angle : names) text += "," + angle;
    text += ")";
    const uint8_t run = ExecuteMacroCommand("KinDiffs", text.data());
    if (run == 255) PrintMessage("999", {method, "KinDiffs.a", sequence.normalised.c_str()});
    return run == kDone ? kDone : kFailedAfterFiling;
  }
  return kDone;  // a matrix or an axis and angle: no parameters to integrate
}

uint8_t ExecuteSetOrientationWithParameters(const char* object, const char* method, char* arguments) {
  const ParameterOdeWord word = ParseParameterOdeWord(method);
  if (!word.kind) return 255;
  FrameObject* a = FindObjectOrReport(object, method);
  if (!a) return kFailed;
  std::vector<char*> args = SplitList(arguments);
  if (args.size() < 2 || args.size() > 10) return PrintMessage("187", {method});
  FrameObject* b = FindObjectOrReport(args[0], method);
  if (!b) return kFailed;
  return SetOrientationWithParameters(*a, *b, method, word, args.data() + 1, static_cast<unsigned>(args.size() - 1));
}
