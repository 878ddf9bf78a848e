// object.method(arguments) standing alone as a statement.
#include <cstring>
#include <optional>
#include <string>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/dispatch/method_statement.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/rotations/orientation_commands.h"

namespace {

constexpr uint8_t kNotMine = 255;

// An inertia given by a method replaces the old one without a question. SetMass, SetCharge
// and SetMassInertia see to that themselves, so that their notice of a replaced mass or
// charge still follows the user's SetAutoOverwrite.
bool IsMassPropertyMethod(const char* method) { return RecogniseKeyword(kSetInertiaWords, method); }

// The words that file something; shown as the assignments they make, not as a result. The
// Add words are also typed with Apply in place of Add, and then do just the same.
bool IsSetterMethod(const char* method) {
  return CompareNoCaseN(method, "Set", 3) == 0 || CompareNoCaseN(method, "Add", 3) == 0 ||
         CompareNoCaseN(method, "Apply", 5) == 0 || CompareNoCaseN(method, "Reset", 5) == 0;
}

}  // namespace

uint8_t ExecuteObjectStatement(const char* object, const char* method, char* arguments) {
  std::optional<ScopedValue<const char*>> overwrite;
  if (IsMassPropertyMethod(method)) overwrite.emplace(GetSettings().autoOverwrite, kOn);

  if (RecogniseRotate(method)) return ExecuteRotateCommand(object, method, arguments);
  // The older word Rotation (with or without an axis) is carried out as the Rotate it became.
  if (const int axis = ParseNameWithAxisSuffix(method, "Rotation"); axis != kNotNameWithAxis) {
    const std::string rotate = std::string(kRotate) + (method + std::strlen("Rotation"));
    ReportReplacedKeyword(method, rotate.c_str());
    return ExecuteRotateCommand(object, rotate.c_str(), arguments);
  }
  if (RecogniseKeyword(kSetAngularVelocityAccelerationWords, method) ||
      RecogniseKeyword(kSetAngularVelocityAccelerationFromRotationMatrixWords, method)) {
    if (!arguments || *SkipBlanks(arguments) == '\0') return PrintMessage("187", {method});
    return ExecuteSetAngularVelocityAcceleration(object, method, arguments);
  }
  if (const uint8_t result = ExecuteSetOrientationWithParameters(object, method, arguments); result != kNotMine) {
    return result;
  }
  if (RecogniseTranslate(method) || RecogniseKeyword(kTranslateAcrossJointWords, method) ||
      IsSetterMethod(method)) {
    return EvaluateMethodCallStatement(object, method, arguments);
  }
  return kNotMine;
}
