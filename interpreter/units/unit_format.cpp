/*
 * Writes dimension exponent vectors as readable unit texts and looks up unit names in a unit
 * system. FormatUnits is the core writer. FormatUnitsInSystem and GetSystemUnitName first parse a
 * text with ParseUnitExpression in the active system, then format the exponents with that system's
 * names. ReplaceGetUnitWords and GetEnergyUnitName tie the unit query words and the energy units
 * to a given system.
 */
#include "interpreter/units/unit_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "interpreter/units/unit_words.h"

namespace {

constexpr const char* kGetUnitWords[] = {kGetMassUnit, kGetLengthUnit, kGetTimeUnit, kGetAngleUnit};
constexpr double kUnitExponentTolerance = 1e-15;
constexpr const char* kDimensionWords[kUnitDimensionCount] = {"mass", "length", "time", "angle", "charge"};

// Exponents within 1e-15 of 1 or -1 get no ^ suffix, because the sign is already carried by '*' or
// '/'.
bool IsUnitExponent(double e) {
  return std::fabs(e - 1.0) <= kUnitExponentTolerance || std::fabs(e + 1.0) <= kUnitExponentTolerance;
}

void AppendExponent(std::string& text, double magnitude) {
  char number[40];
  // With %G, 2 is written ^2 and 0.5 is written ^0.5. Output that would not fit the buffer is left
  // out.
  const int n = std::snprintf(number, sizeof number, "^%G", magnitude);
  if (n > 0 && static_cast<size_t>(n) < sizeof number) text += number;
}

}  // namespace

std::string FormatUnits(const UnitExponents& exponents, const UnitSystem* system) {
  std::string text;
  bool groupOpen = false;
  for (size_t d = 0; d < kUnitDimensionCount; ++d) {
    const double e = exponents[d];
    // Example with the dimension words: {1, 1, -2, 0, 0} gives mass*length/time^2. For {1, -1, -2,
    // 0, 0}, length is negative and the next non-zero exponent is too, so "/(" opens, giving
    // mass/(length*time^2).
    if (e == 0) continue;
    if (e > 0) {
      // A positive exponent closes an open group first, so later positive factors never land
      // inside the denominator.
      if (groupOpen) {
        text += ')';
        groupOpen = false;
      }
      if (!text.empty()) text += '*';
    } else if (groupOpen) {
      text += '*';
    } else {
      text += text.empty() ? "1/" : "/";
      // A group opens when the next non-zero exponent is negative too; with none left the
      // mass exponent decides, so a lone negative mass is written 1/(kg).
      double next = exponents[kMassDimension];
      for (size_t k = d + 1; k < kUnitDimensionCount; ++k) {
        if (exponents[k] != 0) {
          next = exponents[k];
          break;
        }
      }
      if (next < 0) {
        text += '(';
        groupOpen = true;
      }
    }
    text += system ? GetSystemUnitNameByIndex(*system, d) : kDimensionWords[d];
    if (!IsUnitExponent(e)) AppendExponent(text, std::fabs(e));
  }
  if (groupOpen) text += ')';
  return text;
}

double FormatUnitsInSystem(std::string_view text, UnitExponents& exponents, std::string& formatted) {
  UnitSystem& system = GetActiveUnitSystem();
  const double factor = ParseUnitExpression(system, text, exponents);
  // A factor of 0 marks an unreadable text, so formatting is skipped and the text is left empty.
  formatted = factor == 0 ? std::string() : FormatUnits(exponents, &system);
  return factor;
}

std::string GetSystemUnitName(std::string_view text, UnitExponents* exponents) {
  UnitExponents found;
  std::string formatted;
  const double factor = FormatUnitsInSystem(text, found, formatted);
  // The exponents are handed back even when no name results, so the caller still sees the
  // dimensions.
  if (exponents) *exponents = found;
  if (factor == 0) return {};
  for (double e : found) {
    // Any exponent other than 0 or ±1, such as the 2 of meter^2, makes the result empty.
    if (e != 0 && !IsUnitExponent(e)) return {};
  }
  return formatted;
}

std::string FormatUnitsWithExponents(const UnitSystem& system, const UnitExponents& exponents) {
  std::string text;
  for (size_t d = 0; d < kUnitDimensionCount; ++d) {
    if (exponents[d] == 0) continue;
    if (!text.empty()) text += ", ";
    text += GetSystemUnitNameByIndex(system, d);
  }
  return text;
}

std::string ReplaceGetUnitWords(const UnitSystem& system, const char* text) {
  if (!text) return {};
  const char* replacements[] = {system.units[0].name, system.units[1].name, system.units[2].name,
                                kRadianUnitName};
  // No replacement is longer than six times the shortest word, so the copy always fits.
  std::string out(std::strlen(text) * 6 + 1, '\0');
  SubstituteWords(out.data(), out.size(), text, kGetUnitWords, false, replacements, std::size(kGetUnitWords),
                  true);
  // SubstituteWords writes a NUL-terminated text, so the string is cut at the NUL to drop the
  // unused zero bytes.
  out.resize(std::strlen(out.c_str()));
  return out;
}

const char* GetEnergyUnitName(UnitSystem& system) {
  // A tolerance of a few roundings: the factor is a product of table values.
  for (const char* name : {kJoulesUnitText, kFootPoundUnitText}) {
    UnitExponents exponents;
    // The first name whose factor is 1 within tolerance wins, so Joules is preferred over ft*lbf
    // when both qualify.
    if (std::fabs(ParseUnitExpression(system, name, exponents) - 1.0) <= 1e-12) return name;
  }
  return nullptr;
}
