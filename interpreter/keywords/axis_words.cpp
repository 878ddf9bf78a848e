/*
 * Turns axis words into signed directions 1 to 3, and maps a rotation word typed by the user onto
 * its canonical category literal. GetCanonicalRotationCommand tries, in order, the name with an
 * optional axis suffix, then the rotation-parameter words, then the old stems of its mode. Old
 * stems are reported through ReportReplacedKeyword. The mode comes from the first letter of N, so
 * N must be one of the three rotation literals.
 */
#include "interpreter/keywords/axis_words.h"

#include <cstring>

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/text/text_utils.h"

namespace {

bool Equal(const char* w, const char* n) { return w && CompareNoCase(w, n) == 0; }

enum class RotationMode { kRotate, kSet, kGet };

// Only the magnitude of the axis picks the category; the caller hands back the sign separately.
// Any axis other than 1 or 2 falls to Z, and Get mode keeps N because it has no per-axis literals.
const char* CategoryForAxis(RotationMode mode, int direction, const char* n) {
  const int axis = direction < 0 ? -direction : direction;
  switch (mode) {
    case RotationMode::kGet:
      return n;
    case RotationMode::kSet:
      return axis == 1 ? kSetRotationMatrixX : axis == 2 ? kSetRotationMatrixY : kSetRotationMatrixZ;
    case RotationMode::kRotate:
      return axis == 1 ? kRotateX : axis == 2 ? kRotateY : kRotateZ;
  }
  return n;
}

// W is the stem followed by nothing or by an axis word: that direction (0 for nothing).
bool StemWithOptionalAxis(const char* w, const char* stem, int* direction) {
  // The stem must be a prefix of W. A bare stem gives direction 0 and true, and a tail that is not
  // an axis word fails.
  const size_t ls = std::strlen(stem);
  if (CompareNoCaseN(w, stem, ls) != 0) return false;
  if (w[ls] == 0) {
    *direction = 0;
    return true;
  }
  *direction = GetAxisDirection(w + ls);
  return *direction != 0;
}

}  // namespace

int GetAxisDirection(const char* w) {
  if (!w) return 0;
  static constexpr struct {
    const char* plain;
    const char* positive;
    const char* negative;
  } kAxes[] = {{"X", "PositiveX", "NegativeX"}, {"Y", "PositiveY", "NegativeY"}, {"Z", "PositiveZ", "NegativeZ"}};
  for (int i = 0; i < 3; ++i) {
    // Plain and Positive words give the same direction, so "Y" and "PositiveY" both give 2.
    if (Equal(w, kAxes[i].plain) || Equal(w, kAxes[i].positive)) return i + 1;
    if (Equal(w, kAxes[i].negative)) return -(i + 1);
  }
  return 0;
}

int ParseNameWithAxisSuffix(const char* w, const char* n) {
  // kNotNameWithAxis is 5, outside -3 to 3, so it is never mistaken for a direction or for 0.
  if (!w || !n) return kNotNameWithAxis;
  const size_t ln = std::strlen(n);
  if (CompareNoCaseN(w, n, ln) != 0) return kNotNameWithAxis;
  if (w[ln] == 0) return 0;
  const int direction = GetAxisDirection(w + ln);
  return direction != 0 ? direction : kNotNameWithAxis;
}

const char* GetCanonicalRotationCommand(const char* w, const char* n, int* axisDirection) {
  int ignored;
  // The reference lets the body write the axis whether or not the caller passed a pointer.
  int& axis = axisDirection ? *axisDirection : ignored;
  axis = 0;
  if (!w || !n) return nullptr;
  // Only the first letter of N picks the mode: 'G' Get, 'S' Set, anything else Rotate.
  const RotationMode mode = n[0] == 'G' ? RotationMode::kGet : n[0] == 'S' ? RotationMode::kSet : RotationMode::kRotate;
  const int direction = ParseNameWithAxisSuffix(w, n);
  if (direction == 0) return n;
  if (direction != kNotNameWithAxis) {
    axis = direction;
    return CategoryForAxis(mode, direction, n);
  }
  // The parameter words give the Set category in every mode, with axis 0 and no report.
  if (Equal(w, "AxisAngle") || Equal(w, "AngleAxis") || MatchKeywordEulerParameter(w) ||
      MatchKeywordOrAbbreviation(w, "Rodrigues", "RodriguesParameter") ||
      MatchKeywordOrAbbreviation(w, "Poisson", "PoissonParameter")) {
    return kSetRotationMatrix;
  }
  int oldDirection = 0;
  switch (mode) {
    case RotationMode::kGet:
      // With N "GetRotationMatrix", W "GetRotationNegativeZ" fails the suffix parse above, then
      // matches here with axis -3; message 030 is given and kGetRotationMatrix returned.
      if (!StemWithOptionalAxis(w, "GetRotation", &oldDirection)) return nullptr;
      axis = oldDirection;
      ReportReplacedKeyword(w, kRotationCommandWords);
      return kGetRotationMatrix;
    case RotationMode::kSet:
      if (!StemWithOptionalAxis(w, "SetRotation", &oldDirection)) return nullptr;
      axis = oldDirection;
      ReportReplacedKeyword(w, kRotationCommandWords);
      return kSetRotationMatrix;
    case RotationMode::kRotate:
      // Rotate mode accepts only these two old words, and they carry no axis.
      if (!Equal(w, "Rotation") && !Equal(w, "RotationMatrix")) return nullptr;
      ReportReplacedKeyword(w, kRotationCommandWords);
      return kRotate;
  }
  return nullptr;
}

const char* MatchKeywordEulerParameter(const char* w) {
  if (!w) return nullptr;
  // This accepts "EulerParameter" or "Quaternion", each with an optional s, or exactly "Euler".
  if (MatchKeywordOrAbbreviation(w, "Quaternion", kEulerParameter) || Equal(w, "Euler")) return kEulerParameter;
  return nullptr;
}
