#pragma once
// Axis words, the rotation-command canonicaliser and the Euler-parameter words.

// "X" or "PositiveX" 1, "Y" or "PositiveY" 2, "Z" or "PositiveZ" 3, "NegativeX" -1,
// "NegativeY" -2, "NegativeZ" -3, else 0.
int GetAxisDirection(const char* w);
inline constexpr int kNotNameWithAxis = 5;
// kNotNameWithAxis when W does not begin with N, 0 when W equals N, the axis direction of
// the rest when it is an axis word, kNotNameWithAxis otherwise.
int ParseNameWithAxisSuffix(const char* w, const char* n);

// N is kRotate, kSetRotationMatrix or kGetRotationMatrix. Returns the canonical category of
// the word typed (null when it is none): N itself, or for N followed by an axis word
// kRotateX/kRotateY/kRotateZ, kSetRotationMatrixX/Y/Z, or N in the Get form; the parameter
// words give kSetRotationMatrix; old words are reported with message 030. The category does
// not carry the sign of the axis: *axisDirection receives the signed axis of the word typed
// (1 to 3, -1 to -3) or 0 when it names none.
const char* GetCanonicalRotationCommand(const char* w, const char* n, int* axisDirection);

// "Quaternion" or "EulerParameter" (optional s), or "Euler": kEulerParameter.
const char* MatchKeywordEulerParameter(const char* w);
