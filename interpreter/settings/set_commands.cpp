/*
 * Applies Set commands to the shared Settings. ExecuteSetCommand first offers the keyword to
 * ApplySettingCommand, which handles the settings also accepted from the preferences file, then
 * tries the remaining recognisers in a fixed order. Each handler checks the value and either
 * stores it, returning 1, or prints a refusal and returns what PrintMessage returns. 255 means the
 * keyword, or for AutoTaylorSeries and ConvertUnits the form of the value, belongs to another
 * command. A change to the AutoEpsilon tolerances is evaluated under a guard that zeroes them and
 * restores the old ones unless the new ones are committed.
 */
#include "interpreter/settings/set_commands.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/solve_options.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_keywords.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/settings_links.h"
#include "mechanics/objects/object_trees.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/text/text_utils.h"

namespace {

// 255 tells the caller to try other commands; 1 means the setting was stored.
constexpr uint8_t kNotMine = 255;
constexpr uint8_t kDone = 1;
// Upper bounds: more than 17 digits is cut to 17 with a warning, widths of 65535 or more are
// refused, line spacing goes up to 20, pauses up to 60 seconds, and the cm symbol up to 10
// characters.
constexpr unsigned kMostDigits = 17;
constexpr unsigned long kLineWidthLimit = 65535;
constexpr unsigned kMostLineSpacing = 20;
constexpr unsigned kMostPauseSeconds = 60;
constexpr size_t kMostCmSymbolLength = 10;

inline constexpr char kWaitWord[] = "Wait";
inline constexpr char kVexlorWord[] = "Vexlor";
inline constexpr char kKinetraWord[] = "Kinetra";

// The shared word among the accepted ones that the value names (any case), else null.
const char* MatchValueWord(const char* value, std::initializer_list<const char*> accepted) {
  // Returns the pointer from the accepted list, not the value, so a stored word setting is always
  // one of the shared word constants in its own case, whatever case was typed.
  if (!value) return nullptr;
  for (const char* word : accepted) {
    if (CompareNoCase(value, word) == 0) return word;
  }
  return nullptr;
}

// A word-valued setting: an accepted value is stored, anything else is message `refusal`
// with the keyword.
uint8_t SetWord(const char*& setting, const char* keyword, const char* value,
                std::initializer_list<const char*> accepted, const char* refusal = "110") {
  const char* word = MatchValueWord(value, accepted);
  // The refusal's result goes back to the caller; the message is 110 unless the caller names
  // another, as Complex does with 123.
  if (!word) return PrintMessage(refusal, {keyword});
  setting = word;
  return kDone;
}

// The value when the text is a plain whole decimal number (digits only).
bool ParseWholeNumberText(const char* text, unsigned long* out) {
  // Signs, blanks and decimal points are refused before parsing, so "+5", " 5" and "5.0" all fail;
  // success also needs ParseDecimalUnsigned to consume the whole text.
  if (!text || !*text) return false;
  for (const char* c = text; *c; ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
  }
  const char* end = nullptr;
  *out = ParseDecimalUnsigned(text, &end);
  return end != nullptr && *end == '\0';
}

// Cuts a copy of the value (into buffer) at its top-level commas, each item without
// surrounding blanks. Nothing when the list does not split (an unclosed bracket, reported).
std::optional<std::vector<const char*>> SplitValueList(const char* value, std::string& buffer) {
  // The returned items point into buffer, which must outlive them.
  buffer = value ? value : "";
  unsigned count = 0;
  // When the split fails, callers return 0 and print no message of their own.
  if (!SplitArguments(buffer.data(), &count, '\0', true, true)) return std::nullopt;
  std::vector<const char*> items;
  items.reserve(count);
  char* item = buffer.data();
  for (unsigned i = 0; i < count; ++i) {
    char* next = NextStringInList(item);
    // Blanks on both sides are dropped: trailing ones in place, leading ones by skipping past
    // them.
    TrimTrailingWhiteSpace(item);
    items.push_back(SkipBlanks(item));
    item = next;
  }
  return items;
}

uint8_t SetBeepSoundOnError(const char* keyword, const char* value) {
  return SetWord(GetSettings().beepSoundOnError, keyword, value, {kOn, kOff});
}

// Switches three settings together: the legacy word gives subscripts 1, 2, 3, cm symbol O and the
// legacy flag, while the other word gives x, y, z, cm and clears the flag; each memcpy copies four
// bytes, terminator included.
uint8_t SetDefaults(const char* keyword, const char* value) {
  Settings& s = GetSettings();
  if (MatchValueWord(value, {kVexlorWord})) {
    std::memcpy(s.basisSubscripts, "123", 4);
    s.cmSymbol = "O";
    s.legacyDefaults = true;
  } else if (MatchValueWord(value, {kKinetraWord})) {
    std::memcpy(s.basisSubscripts, "xyz", 4);
    s.cmSymbol = "cm";
    s.legacyDefaults = false;
  } else {
    return PrintMessage("180", {value ? value : "", keyword});
  }
  return kDone;
}

uint8_t SetLineSpacing(const char* keyword, const char* value) {
  unsigned long spacing = 0;
  // Accepts 0 through 20; 21 or -1 gives message 180 with the value and keyword.
  if (!ParseWholeNumberText(value, &spacing) || spacing > kMostLineSpacing) {
    return PrintMessage("180", {value ? value : "", keyword});
  }
  GetSettings().lineSpacing = static_cast<unsigned>(spacing);
  return kDone;
}

uint8_t SetPauseOnWarning(const char* keyword, const char* value) {
  unsigned long seconds = 0;
  // Wait in any case stores the special wait value; otherwise the value must be 0 to 60 seconds.
  if (MatchValueWord(value, {kWaitWord})) {
    GetSettings().pauseOnWarning = kPauseOnWarningWait;
  } else if (ParseWholeNumberText(value, &seconds) && seconds <= kMostPauseSeconds) {
    GetSettings().pauseOnWarning = static_cast<unsigned>(seconds);
  } else {
    return PrintMessage("180", {value ? value : "", keyword});
  }
  return kDone;
}

uint8_t SetPlotInterface(const char* keyword, const char* value) {
  const char* word = MatchValueWord(value, {kOff, kAuto});
  // Off and Auto are tried first; otherwise the plot-interface word list decides.
  if (!word) word = value ? MatchPlotInterfaceWord(value) : nullptr;
  if (!word) return PrintMessage("180", {value ? value : "", keyword});
  GetSettings().plotInterface = word;
  return kDone;
}

uint8_t SetWorkingDirectory(const char* value, bool fromPreferences) {
  const uint8_t result = ChangeWorkingDirectory(value ? value : "");
  // Only a successful change made from the preferences file sets the flag that StartSession reads
  // before printing message 769.
  if (result == kDone && fromPreferences) GetLoopState().preferencesChangedDirectory = true;
  return result;
}

// The tolerances in force are 0 while the new ones are evaluated (their evaluation must not
// snap numbers with the old ones), and come back when the command fails.
class ToleranceEvaluationGuard {
 public:
  // Construction saves and zeroes both tolerances, and destruction writes back whatever is saved,
  // so every exit path restores the old values unless Commit ran first.
  ToleranceEvaluationGuard()
      : absolute_(GetSettings().autoEpsilonAbsolute), relative_(GetSettings().autoEpsilonRelative) {
    GetSettings().autoEpsilonAbsolute = 0.0;
    GetSettings().autoEpsilonRelative = 0.0;
  }
  ~ToleranceEvaluationGuard() {
    GetSettings().autoEpsilonAbsolute = absolute_;
    GetSettings().autoEpsilonRelative = relative_;
  }
  // Replaces the saved values, so the destructor installs the new tolerances instead of restoring
  // the old ones.
  void Commit(double absolute, double relative) {
    absolute_ = absolute;
    relative_ = relative;
  }
  ToleranceEvaluationGuard(const ToleranceEvaluationGuard&) = delete;
  ToleranceEvaluationGuard& operator=(const ToleranceEvaluationGuard&) = delete;

 private:
  double absolute_;
  double relative_;
};

// One or two items: the absolute tolerance, then the relative one when present; with a single item
// the second argument is null. Both are checked by CheckToleranceArguments while the guard holds
// the tolerances at 0.
uint8_t SetAutoEpsilon(const char* keyword, const char* value) {
  std::string buffer;
  const auto items = SplitValueList(value, buffer);
  if (!items) return 0;
  // An empty list, or three or more items, gives message 187.
  if (items->empty() || items->size() > 2) return PrintMessage("187", {keyword});
  ToleranceEvaluationGuard guard;
  double absolute = 0.0, relative = 0.0;
  const char* second = items->size() == 2 ? (*items)[1] : nullptr;
  if (!CheckToleranceArguments(keyword, (*items)[0], second, &absolute, &relative)) return 0;
  guard.Commit(absolute, relative);
  return kDone;
}

uint8_t SetAutoRhs(const char* keyword, const char* value) {
  Settings& s = GetSettings();
  const char* word = MatchValueWord(value, {kOn, kOff, kAll});
  if (!word) return PrintMessage("120", {keyword});
  // AutoRhs All and AutoZee On exclude each other: whichever is set second is refused with message
  // 017.
  if (word == kAll && s.autoZee == kOn) return PrintMessage("017");
  s.autoRhs = word;
  // All is stored first; message 015 is then only a note, given when generalized speeds or their
  // derivatives already exist.
  if (word == kAll && GetGeneralizedSpeedsOrDerivatives(true)->rows > 0) PrintMessage("015");
  return kDone;
}

uint8_t SetAutoTaylorSeries(const char* keyword, const char* value) {
  const char* word = MatchValueWord(value, {kOn, kOff});
  if (!word) return kNotMine;  // the statement form with an order and variables
  // Turning the setting on needs Taylor-series variables to exist; turning it off always succeeds.
  if (word == kOn && !HaveTaylorSeriesVariables()) return PrintMessage("478", {keyword});
  GetSettings().autoTaylorSeries = word;
  return kDone;
}

uint8_t SetAutoZee(const char* keyword, const char* value) {
  Settings& s = GetSettings();
  const char* word = MatchValueWord(value, {kOff, kAuto, kOn});
  if (!word) return PrintMessage("110", {keyword});
  if (word == kOn && s.autoRhs == kAll) return PrintMessage("017");
  s.autoZee = word;
  return kDone;
}

// Three comma-separated characters, each a letter or the digit of its position, no two the
// same (ignoring case, as basis subscripts are matched).
uint8_t SetBasisSubscripts(const char* keyword, const char* value) {
  std::string buffer;
  const auto items = SplitValueList(value, buffer);
  // The value must split into exactly three items.
  if (!items || items->size() != 3) return PrintMessage("254", {keyword});
  char subscripts[4] = {};
  for (int i = 0; i < 3; ++i) {
    const char* item = (*items)[static_cast<size_t>(i)];
    if (std::strlen(item) != 1) return PrintMessage("254", {keyword});
    const char c = item[0];
    // Position i takes any letter or only the digit i plus 1: "x,2,z" is valid, while "2,1,3" is
    // refused because 2 sits in the first position, where only 1 fits.
    if (!IsAsciiLetter(c) && c != static_cast<char>('1' + i)) return PrintMessage("254", {keyword});
    // Earlier items are compared without regard to case, so "x,X,z" is refused.
    for (int j = 0; j < i; ++j) {
      if (std::toupper(static_cast<unsigned char>(subscripts[j])) == std::toupper(static_cast<unsigned char>(c))) {
        return PrintMessage("254", {keyword});
      }
    }
    subscripts[i] = c;
  }
  // Copies the three characters and the fourth, still-zero byte as the terminator.
  std::memcpy(GetSettings().basisSubscripts, subscripts, 4);
  return kDone;
}

uint8_t SetCmSymbol(const char* keyword, const char* value) {
  // Refused with message 708 as soon as any body exists.
  if (AnyBodyExists()) return PrintMessage("708", {keyword});
  bool valid = value && *value && std::strlen(value) <= kMostCmSymbolLength;
  if (valid) {
    const QuietMessagesScope quiet;  // one clear refusal below instead of the check's own
    // The value must be 1 to 10 characters long, and CheckNewIdentifier must hand back 'M', the
    // kind requested.
    valid = CheckNewIdentifier(value, kMostCmSymbolLength, 'M', false, false) == 'M';
  }
  if (!valid) return PrintMessage("180", {value ? value : "", keyword});
  GetSettings().cmSymbol = SaveString(value);
  return kDone;
}

uint8_t SetDigits(const char* keyword, const char* value) {
  unsigned long digits = 0;
  // 0 and non-numbers are refused; 25 is stored as 17 after message 776.
  if (!ParseWholeNumberText(value, &digits) || digits == 0) {
    return PrintMessage("180", {value ? value : "", keyword});
  }
  if (digits > kMostDigits) {
    PrintMessage("776", {keyword, "17"});
    digits = kMostDigits;
  }
  GetSettings().digits = static_cast<unsigned>(digits);
  return kDone;
}

// ConvertUnits is the current word of the older Degrees setting (angles of the
// trigonometric functions in degrees). Only ON and OFF make it the setting: any other
// argument is the ConvertUnits function's, which the statement evaluates.
uint8_t SetConvertUnits(const char* value) {
  const char* word = MatchValueWord(value, {kOn, kOff});
  if (!word) return kNotMine;
  GetSettings().degrees = word;
  return kDone;
}

uint8_t SetLineWidth(const char* keyword, const char* value) {
  unsigned long width = 0;
  const bool whole = ParseWholeNumberText(value, &width);
  // Widths of 65535 or more first get message 070 with the width and the limit, then the refusal
  // 180 as well; the typed value is shown if the width does not fit the text buffer.
  if (whole && width >= kLineWidthLimit) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%lu", width);
    PrintMessage("070", {length > 0 && static_cast<size_t>(length) < sizeof text ? text : value, "65535"});
  }
  // 0 is the start value, each writer's own width: typed, it restores that.
  if (!whole || width >= kLineWidthLimit) return PrintMessage("180", {value ? value : "", keyword});
  GetSettings().lineWidth = static_cast<unsigned>(width);
  return kDone;
}

// Items ACOS, ASIN, ATAN = ON or OFF, and V4 = ON, OFF or AUTO, any case; they are applied in
// order and the first that is none of these stops the list. An empty list changes nothing.
uint8_t SetAutoSimplify(const char* keyword, const char* value) {
  // For example, "acos=on, V4=auto" sets two settings, while "atan=auto" stops with message 138
  // because only V4 takes Auto; items before a refused one stay applied.
  std::string buffer;
  const auto items = SplitValueList(value, buffer);
  if (!items) return 0;
  Settings& s = GetSettings();
  struct Rule {
    const char* name;
    const char** setting;
    bool allowsAuto;
  };
  const Rule rules[] = {{"ACOS", &s.autoSimplifyAcos, false},
                        {"ASIN", &s.autoSimplifyAsin, false},
                        {"ATAN", &s.autoSimplifyAtan, false},
                        {"V4", &s.autoSimplifyV4, true}};
  for (const char* item : *items) {
    bool applied = false;
    const char* equals = std::strchr(item, '=');
    if (equals) {
      // The name is the text before the first '=', compared with each rule's name regardless of
      // case.
      const std::string name(item, static_cast<size_t>(equals - item));
      for (const Rule& rule : rules) {
        if (CompareNoCase(name.c_str(), rule.name) != 0) continue;
        const char* word =
            rule.allowsAuto ? MatchValueWord(equals + 1, {kOn, kOff, kAuto}) : MatchValueWord(equals + 1, {kOn, kOff});
        if (word) {
          *rule.setting = word;
          applied = true;
        }
        break;
      }
    }
    // An item with no '=', an unknown name or a bad value all end here with message 138 naming the
    // item.
    if (!applied) return PrintMessage("138", {keyword, item});
  }
  return kDone;
}

}  // namespace

// The settings also honoured from the preferences file; fromPreferences reaches only
// SetWorkingDirectory, and 255 means the keyword is none of these.
uint8_t ApplySettingCommand(const char* keyword, const char* value, bool fromPreferences) {
  if (const char* k = RecogniseSetBeepSoundOnError(keyword)) return SetBeepSoundOnError(k, value);
  if (const char* k = RecogniseSetDefaults(keyword)) return SetDefaults(k, value);
  if (const char* k = RecogniseSetLineSpacing(keyword)) return SetLineSpacing(k, value);
  if (const char* k = RecogniseSetPauseOnWarning(keyword)) return SetPauseOnWarning(k, value);
  if (const char* k = RecogniseSetPlotInterface(keyword)) return SetPlotInterface(k, value);
  if (RecogniseSetWorkingDirectory(keyword)) return SetWorkingDirectory(value, fromPreferences);
  return kNotMine;
}

// Preference-capable settings are tried first, then the rest; the first recogniser that matches
// decides, so this order sets precedence when a word matches more than one.
uint8_t ExecuteSetCommand(const char* keyword, const char* value) {
  const uint8_t applied = ApplySettingCommand(keyword, value, false);
  if (applied != kNotMine) return applied;
  Settings& s = GetSettings();
  if (const char* k = RecogniseSetAutoDifferentiate(keyword))
    return SetWord(s.autoDifferentiate, k, value, {kOn, kOff});
  if (const char* k = RecogniseSetAutoEpsilon(keyword)) return SetAutoEpsilon(k, value);
  if (const char* k = RecogniseSetAutoExpress(keyword)) return SetWord(s.autoExpress, k, value, {kOn, kOff});
  if (const char* k = RecogniseSetScreenDisplay(keyword)) return SetWord(s.screenDisplay, k, value, {kOn, kOff, kNone});
  if (const char* k = RecogniseSetAutoFactor(keyword)) return SetWord(s.autoFactor, k, value, {kOn, kOff});
  if (const char* k = RecogniseSetAutoOverwrite(keyword)) return SetWord(s.autoOverwrite, k, value, {kOn, kOff, kAll});
  if (const char* k = RecogniseSetAutoRhs(keyword)) return SetAutoRhs(k, value);
  if (const char* k = RecogniseSetAutoTaylorSeries(keyword)) return SetAutoTaylorSeries(k, value);
  if (const char* k = RecogniseAutoTrigonometry(keyword)) return SetWord(s.autoTrigonometry, k, value, {kOn, kOff});
  if (const char* k = RecogniseSetAutoZee(keyword)) return SetAutoZee(k, value);
  if (const char* k = RecogniseSetBasisSubscripts(keyword)) return SetBasisSubscripts(k, value);
  if (const char* k = RecogniseSetCmSymbol(keyword)) return SetCmSymbol(k, value);
  if (const char* k = RecogniseSetComplex(keyword)) return SetWord(s.complex, k, value, {kOn, kOff, kAuto}, "123");
  if (const char* k = RecogniseDegrees(keyword)) return SetWord(s.degrees, k, value, {kOn, kOff});
  // ConvertUnits is matched as a keyword, and its handler returns 255 for any value other than On
  // or Off.
  if (MatchKeyword(keyword, kConvertUnits)) return SetConvertUnits(value);
  if (const char* k = RecogniseSetDigits(keyword)) return SetDigits(k, value);
  if (const char* k = RecogniseSetLineStepping(keyword)) return SetWord(s.lineStepping, k, value, {kOn, kOff});
  if (const char* k = RecogniseSetLineWidth(keyword)) return SetLineWidth(k, value);
  if (const char* k = RecogniseSetAutoSimplify(keyword)) return SetAutoSimplify(k, value);
  return kNotMine;
}
