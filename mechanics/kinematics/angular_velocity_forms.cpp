/*
 * Picks how the angular velocity of frame a in frame b is obtained from a command's arguments. It
 * can come from the rotation matrix, from what is already known, from one vector expression, from
 * Euler or Rodrigues parameters, or from a three-angle rotation sequence. Parameter texts are
 * evaluated as scalars and passed to the formulas in angular_velocity, while the sequence form is
 * handed to a program file. Results of the parameter and sequence forms go through AutoZee with
 * class 'D'. A wrong argument count gives message 187 or 193, and a malformed sequence word gives
 * 180.
 */
#include "mechanics/kinematics/angular_velocity_forms.h"

#include <string>
#include <vector>

#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "symbolic/builtins/function_files.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The sequence form is computed by a program file, so that the formula can be read and
// changed without rebuilding.
constexpr char kSequenceFunction[] = "AngularVelocityFromBodySpaceIJK";

// Stops at the first text that fails to evaluate; the caller then returns null.
bool EvaluateParameters(char* const* texts, int count, std::vector<ExprNode*>& values) {
  for (int k = 0; k < count; ++k) {
    ExprNode* v = EvaluateExpressionCopy(texts[k], true, nullptr, kTypeScalar, ReportMode::kFull);
    if (!v) return false;
    values.push_back(v);
  }
  return true;
}

// The program file gets five zero-terminated arguments in order: the frame name, the normalised
// sequence word, then the three angle texts.
ExprNode* FromSequence(FrameObject& a, const SequenceWord& word, char* const* angles) {
  // The arguments one after another, each ended by a zero byte.
  std::string arguments = std::string(a.name) + '\0' + word.normalised + '\0';
  for (int k = 0; k < 3; ++k) arguments += std::string(angles[k]) + '\0';
  ExprNode* w = CallFunctionFileOrReport(kSequenceFunction, arguments.c_str(), 5);
  // A result that is neither a vector nor zero gives null, without a message here.
  if (w && GetExpressionType(w) != kTypeVector && !IsZeroValuedExpression(w)) return nullptr;
  return w;
}

}  // namespace

ExprNode* AngularVelocityFromOrientationParameters(FrameObject& a, FrameObject& b, const char* command,
                                                   char* const* args, int n, bool fromRotationMatrix) {
  ExprNode* w = nullptr;
  if (fromRotationMatrix) {
    if (n != 0) return PrintMessage("187", {command}), nullptr;
    return ComposeRotationAngularVelocity(a, b);
  }
  // With no parameters the velocity comes from what is known, and with one it is that vector
  // expression; neither of these passes through the AutoZee at the end.
  if (n == 0) return ComposeAngularVelocityBetween(a, b);
  if (n == 1) return EvaluateExpressionCopy(args[0], true, nullptr, kTypeVector, ReportMode::kFull);
  const char* form = args[0];
  std::vector<ExprNode*> parameters;
  SequenceWord word;
  bool malformed = false;
  if (MatchKeywordEulerParameter(form)) {
    if (n != 5) return PrintMessage("193", {command, form}), nullptr;
    if (!EvaluateParameters(args + 1, 4, parameters)) return nullptr;
    w = AngularVelocityFromEulerParameters(a, parameters.data());
  } else if (MatchKeywordOrAbbreviation(form, "Rodrigues", "RodriguesParameter")) {
    if (n != 4) return PrintMessage("193", {command, form}), nullptr;
    if (!EvaluateParameters(args + 1, 3, parameters)) return nullptr;
    w = AngularVelocityFromRodriguesParameters(a, parameters.data());
  } else if (ParseSequenceWord(form, &word, &malformed) && word.count == 3) {
    if (n != 4) return PrintMessage("187", {command}), nullptr;
    w = FromSequence(a, word, args + 1);
  } else if (malformed) {
    return PrintMessage("180", {form, command}), nullptr;
  } else {
    return PrintMessage("193", {command, form}), nullptr;
  }
  return w ? ApplyAutoZee(w, 'D') : nullptr;
}
