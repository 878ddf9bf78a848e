#include "interpreter/units/unit_parser.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_system.h"
#include "interpreter/units/unit_table.h"
#include "interpreter/units/unit_words.h"

namespace {

// Parentheses and reference texts of the table nest; the table itself needs about a dozen
// levels (a bushel is defined through ten other volume units).
constexpr int kMaxUnitNesting = 32;
constexpr size_t kMaxUnitTokenLength = 79;
constexpr size_t kMaxExponentTextLength = 63;
// Beyond this exponent a unit only ten times the system's (one decimal prefix step) already
// leaves the range of a double, so such a text overflows in all but one choice of units.
constexpr double kMaxDimensionExponent = DBL_MAX_10_EXP;

struct UnitValue {
  double factor = 1.0;
  UnitExponents exponents{};
};

struct UnitWord {
  const char* word;
  UnitDimension dimension;
};
constexpr UnitWord kUnitWords[] = {
    {kGetMassUnit, kMassDimension},
    {kGetLengthUnit, kLengthDimension},
    {kGetTimeUnit, kTimeDimension},
    {kGetAngleUnit, kAngleDimension},
};

bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

bool IsUsable(const UnitValue& value) {
  if (!std::isnormal(value.factor) || value.factor < 0) return false;
  for (double e : value.exponents) {
    if (!std::isfinite(e) || std::fabs(e) > kMaxDimensionExponent) return false;
  }
  return true;
}

class UnitTextReader {
 public:
  UnitTextReader(UnitSystem& system, UnitConversionMarks& marks) : system_(system), marks_(marks) {}

  bool ReadExpression(std::string_view text, int depth, UnitValue& result);
  bool ReadUnitName(const char* name, int depth, UnitValue& result);
  // After a failed read: the system's record of the last unrecognised unit names the token
  // that failed when it was an unknown name, and is emptied for every other failure, so
  // that a unit read correctly before the fault is never reported as unknown.
  void SettleUnrecognizedRecord() {
    if (!failedOnUnknownName_) system_.lastUnrecognizedUnit[0] = '\0';
  }

 private:
  bool ReadOperand(std::string_view text, size_t& pos, int depth, UnitValue& operand);
  bool ReadToken(std::string_view text, size_t& pos, int depth, UnitValue& operand);
  static bool ReadExponent(std::string_view text, size_t& pos, double& exponent);
  bool ReadLadderUnit(const UnitRowMatch& match, double prefixFactor, UnitValue& result);

  UnitSystem& system_;
  UnitConversionMarks& marks_;
  bool failedOnUnknownName_ = false;
};

bool UnitTextReader::ReadExpression(std::string_view text, int depth, UnitValue& result) {
  if (depth > kMaxUnitNesting || text.empty()) return false;
  size_t pos = 0;
  char op = 0;
  for (;;) {
    UnitValue operand;
    if (!ReadOperand(text, pos, depth, operand)) return false;
    if (op == 0) {
      result = operand;
    } else {
      const double sign = op == '*' ? 1.0 : -1.0;
      result.factor = op == '*' ? result.factor * operand.factor : result.factor / operand.factor;
      for (size_t d = 0; d < kUnitDimensionCount; ++d) result.exponents[d] += sign * operand.exponents[d];
    }
    if (!IsUsable(result)) return false;
    if (pos == text.size()) return true;
    op = text[pos++];
    // Anything but an operator after an operand makes the text unreadable: "N.m" or "m s"
    // must not pass for their first unit.
    if (op != '*' && op != '/') return false;
  }
}

bool UnitTextReader::ReadOperand(std::string_view text, size_t& pos, int depth, UnitValue& operand) {
  if (pos >= text.size()) return false;
  if (text[pos] == '(') {
    int open = 0;
    size_t close = pos;
    for (; close < text.size(); ++close) {
      if (text[close] == '(') ++open;
      if (text[close] == ')' && --open == 0) break;
    }
    if (close == text.size()) return false;
    if (!ReadExpression(text.substr(pos + 1, close - pos - 1), depth + 1, operand)) return false;
    pos = close + 1;
  } else if (!ReadToken(text, pos, depth, operand)) {
    return false;
  }
  if (pos == text.size() || text[pos] != '^') return true;
  ++pos;
  double exponent = 0;
  if (!ReadExponent(text, pos, exponent)) return false;
  operand.factor = exponent == 0.5 ? std::sqrt(operand.factor) : std::pow(operand.factor, exponent);
  for (double& e : operand.exponents) e *= exponent;
  return IsUsable(operand);
}

bool UnitTextReader::ReadToken(std::string_view text, size_t& pos, int depth, UnitValue& operand) {
  // The first character belongs to the token whatever it is; letters and digits follow.
  const size_t start = pos++;
  while (pos < text.size() && IsLetterOrDigit(static_cast<unsigned char>(text[pos]))) ++pos;
  const size_t length = pos - start;
  if (length > kMaxUnitTokenLength) return false;
  char name[kMaxUnitTokenLength + 1];
  std::memcpy(name, text.data() + start, length);
  name[length] = '\0';
  for (const UnitWord& word : kUnitWords) {
    if (CompareNoCase(name, word.word) != 0) continue;
    if (text.substr(pos, 2) == "()") pos += 2;
    operand = UnitValue{};
    operand.exponents[word.dimension] = 1.0;
    return true;
  }
  return ReadUnitName(name, depth, operand);
}

bool UnitTextReader::ReadExponent(std::string_view text, size_t& pos, double& exponent) {
  size_t opened = 0;
  while (pos < text.size() && text[pos] == '(') ++opened, ++pos;
  // Copy the number so the conversion never reads past the end of the view.
  char number[kMaxExponentTextLength + 1];
  size_t n = 0;
  while (pos + n < text.size() && n < kMaxExponentTextLength && IsNumberCharacter(text[pos + n])) {
    number[n] = text[pos + n];
    ++n;
  }
  number[n] = '\0';
  const char* end = nullptr;
  exponent = StringToDouble(number, &end);
  if (!end || end == number || exponent == 0) return false;
  pos += static_cast<size_t>(end - number);
  while (opened > 0 && pos < text.size() && text[pos] == ')') --opened, ++pos;
  return opened == 0;
}

bool UnitTextReader::ReadLadderUnit(const UnitRowMatch& match, double prefixFactor, UnitValue& result) {
  const UnitLadderIndex ladderIndex = match.category->ladder;
  const UnitLadder& ladder = GetUnitLadder(ladderIndex);
  const int from = FindLadderPosition(ladder, match.row->reference);
  result = UnitValue{};
  if (ladderIndex == kDimensionlessLadder) {
    result.factor = match.row->factor * prefixFactor;
    return IsUsable(result);
  }
  double numerator = match.row->factor * prefixFactor;
  double denominator = 1.0;
  if (ladderIndex == kAngleLadder) {
    numerator *= GetLadderFactor(ladder, from, FindLadderPosition(ladder, kRadianUnitName));
  } else if (ladderIndex == kChargeLadder) {
    numerator *= GetLadderFactor(ladder, from, FindLadderPosition(ladder, kCoulombUnitName));
  } else {
    const UnitSystemEntry& unit = system_.units[ladderIndex];
    numerator *= GetLadderFactor(ladder, from, unit.ladderIndex);
    denominator = unit.prefixFactor * unit.rowFactor;
  }
  // One division at the end keeps a unit that is the system's own, spelled another way
  // ("kilogram" for "kg"), at exactly 1.
  result.factor = numerator / denominator;
  result.exponents[ladderIndex] = 1.0;
  if (result.factor != 1.0) marks_[ladderIndex] = true;
  return IsUsable(result);
}

bool UnitTextReader::ReadUnitName(const char* name, int depth, UnitValue& result) {
  if (!system_.isSet || depth > kMaxUnitNesting) return false;
  char* unrecognized = system_.lastUnrecognizedUnit;
  unrecognized[0] = '\0';
  double prefixFactor = 1.0;
  // A name that reads two ways is no more a unit than one that reads no way: either reading
  // taken silently could be a number a thousand times off.
  const UnitRowMatch match = ResolveUnitName(name, &prefixFactor);
  if (!match.row) {
    CopyStringIfFits(unrecognized, name, kMaxUnrecognizedUnitLength + 1);
    failedOnUnknownName_ = true;
    return false;
  }
  if (match.category->ladder != kNoUnitLadder) return ReadLadderUnit(match, prefixFactor, result);
  UnitValue reference;
  if (!ReadExpression(match.row->reference, depth + 1, reference)) return false;
  result = reference;
  result.factor *= match.row->factor * prefixFactor;
  return IsUsable(result);
}

bool HasHighBitCharacter(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

double ParseUnitExpression(UnitSystem& system, std::string_view text, UnitExponents& exponents,
                           UnitConversionMarks* marks) {
  exponents = {};
  UnitConversionMarks found{};
  UnitValue value;
  UnitTextReader reader(system, found);
  if (HasHighBitCharacter(text) || !reader.ReadExpression(text, 0, value)) {
    reader.SettleUnrecognizedRecord();
    return 0.0;
  }
  exponents = value.exponents;
  if (marks) {
    for (size_t d = 0; d < kUnitDimensionCount; ++d) (*marks)[d] = (*marks)[d] || found[d];
  }
  return value.factor;
}

double GetUnitFactor(UnitSystem& system, const char* unitName, UnitExponents& exponents,
                     UnitConversionMarks* marks) {
  exponents = {};
  if (!unitName) return 0.0;
  UnitConversionMarks found{};
  UnitValue value;
  UnitTextReader reader(system, found);
  if (!reader.ReadUnitName(unitName, 0, value)) {
    reader.SettleUnrecognizedRecord();
    return 0.0;
  }
  exponents = value.exponents;
  if (marks) {
    for (size_t d = 0; d < kUnitDimensionCount; ++d) (*marks)[d] = (*marks)[d] || found[d];
  }
  return value.factor;
}

double GetConversionFactor(UnitSystem& system, std::string_view a, std::string_view b) {
  UnitExponents exponentsA;
  UnitExponents exponentsB;
  const double factorA = ParseUnitExpression(system, a, exponentsA);
  if (factorA == 0) return 0.0;
  const double factorB = ParseUnitExpression(system, b, exponentsB);
  if (factorB == 0 || !SameDimensions(exponentsA, exponentsB, 1e-7)) return 0.0;
  const double factor = factorA / factorB;
  return std::isnormal(factor) ? factor : 0.0;
}

bool SameDimensions(std::string_view a, std::string_view b, double tolerance) {
  UnitSystem& system = GetActiveUnitSystem();
  UnitExponents exponentsA;
  UnitExponents exponentsB;
  return ParseUnitExpression(system, a, exponentsA) != 0 && ParseUnitExpression(system, b, exponentsB) != 0 &&
         SameDimensions(exponentsA, exponentsB, tolerance);
}

double GetDimensionExponent(std::string_view text, UnitDimension dimension, bool* otherPresent) {
  if (otherPresent) *otherPresent = false;
  UnitExponents exponents;
  if (ParseUnitExpression(GetActiveUnitSystem(), text, exponents) == 0) return 0.0;
  if (otherPresent) {
    for (size_t d = 0; d < kUnitDimensionCount; ++d) {
      if (d != dimension && exponents[d] != 0) *otherPresent = true;
    }
  }
  return exponents[dimension];
}

bool IsPureTimeUnit(std::string_view text) {
  bool other = false;
  return GetDimensionExponent(text, kTimeDimension, &other) == 1.0 && !other;
}
