// Macro files "<Name>.a" run with the call's arguments, and the older kinematics words
// rewritten into the statements that replaced them.
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/commands/nesting_depth.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/dispatch/macro_files.h"
#include "interpreter/dispatch/statement_commands.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/command_file_state.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"

namespace {

constexpr uint8_t kNotMine = 255;

struct LegacyTemplate {
  const char* word;
  unsigned arguments;
  const char* text;
  // Argument numbers (1 to 4) in the order the template uses them; 0 stands for the unit dyadic.
  std::vector<unsigned> order;
  const char* replacement;  // the word named by the notice
  bool legacyOnly;          // refused (030) outside the legacy defaults
};

const std::vector<LegacyTemplate>& LegacyTemplates() {
  static const std::vector<LegacyTemplate> templates = {
      {"A1PT", 4,
       "A_%s_%s> = AutoZeeA(A_%s_%s>) + AutoZeeA(A_%s_%s>) + 2*Cross( AUTOZ(W_%s_%s>), AUTOZ(V_%s_%s>))",
       {4, 1, 3, 1, 4, 2, 2, 1, 4, 2}, "SetAcceleration", false},
      {"A2PTS", 4, "%s.SetAcceleration(%s,%s,%s)", {4, 1, 3, 2}, "SetAcceleration", false},
      {"ALF2BODY", 3,
       "ALF_%s_%s> = ALF_%s_%s> + AutoZeeA(Dt(W_%s_%s>,%s)) + Cross( AUTOZ(AutoExpress(AUTOZ(W_%s_%s>),%s)), "
       "AUTOZ(AutoExpress(AUTOZ(W_%s_%s>),%s)) )",
       {3, 1, 2, 1, 3, 2, 2, 2, 1, 3, 3, 2, 3}, "GetAngularAcceleration", true},
      {"PARAXES", 4,
       "I_%s_%s>> = %s.GetInertiaDyadic(%s) - (%s)*(%s*MagnitudeSquared(%s.GetPositionVector(%sO)) - "
       "%s.GetPositionVector(%sO) * %s.GetPositionVector(%sO) ) + (%s)*(%s*MagnitudeSquared(%s.GetPositionVector(%sO)) "
       "- %s.GetPositionVector(%sO) * %s.GetPositionVector(%sO) )",
       {1, 3, 1, 2, 4, 0, 2, 1, 2, 1, 2, 1, 4, 0, 3, 1, 3, 1, 3, 1}, "GetInertiaDyadic", true},
      {"V1PT", 4, "V_%s_%s> = AutoZeeV(V_%s_%s>) +  AutoZeeV(V_%s_%s>)", {4, 1, 3, 1, 4, 2}, "SetVelocity", false},
      {"V2PTS", 4, "%s.SetVelocity(%s,%s,%s)", {4, 1, 3, 2}, "SetVelocity", false},
  };
  return templates;
}

// The template with its "%s" filled in order. The text grows as it needs; only the caller
// decides whether the result is too long to be a statement.
std::string FillTemplate(const LegacyTemplate& t, const std::vector<std::string>& arguments) {
  std::string out;
  size_t next = 0;
  for (const char* p = t.text; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      const unsigned n = next < t.order.size() ? t.order[next] : 0;
      out += n == 0 ? std::string("1>>") : arguments[n - 1];
      ++next;
      ++p;
      continue;
    }
    out += *p;
  }
  return out;
}

// The internal-translation flag: the statement the user typed, while the statement the
// program rewrote from it runs (restored on every path).
const char* gTranslatedStatement = nullptr;

class TranslationScope {
 public:
  explicit TranslationScope(const char* typed) : saved_(gTranslatedStatement) { gTranslatedStatement = typed; }
  ~TranslationScope() { gTranslatedStatement = saved_; }
  TranslationScope(const TranslationScope&) = delete;
  TranslationScope& operator=(const TranslationScope&) = delete;

 private:
  const char* saved_;
};

}  // namespace

uint8_t TranslateLegacyKinematicsCommand(const char* name, char* arguments) {
  const LegacyTemplate* found = nullptr;
  for (const LegacyTemplate& t : LegacyTemplates()) {
    if (MatchKeyword(name, t.word)) found = &t;
  }
  if (!found) return kNotMine;
  if (found->legacyOnly && !IsLegacyDialect()) return RefuseReplacedWord(name, found->replacement);
  // Notice 029 once: not again for a word inside a statement the program rewrote.
  if (!found->legacyOnly && !IsLegacyDialect() && !gTranslatedStatement) {
    PrintMessage("029", {name, found->replacement});
  }

  std::string whole = arguments ? arguments : "";
  if (!whole.empty() && whole.back() == ')') whole.pop_back();
  std::vector<char> cut(whole.c_str(), whole.c_str() + whole.size() + 1);
  unsigned count = 0;
  if (!SplitArguments(cut.data(), &count, '\0', true, true)) return 0;
  if (count != found->arguments) return PrintMessage("187", {name});
  std::vector<std::string> items;
  const char* item = cut.data();
  for (unsigned i = 0; i < count && item; ++i, item = NextStringInList(item)) items.emplace_back(item);

  const std::string statement = FillTemplate(*found, items);
  if (statement.size() >= kCommandLineSize) {
    const std::string length = std::to_string(kCommandLineSize - 1);
    return PrintMessage("976", {name, length.c_str()});
  }
  std::vector<char> line(kCommandLineSize, '\0');
  statement.copy(line.data(), statement.size());
  if (!NormalizeCommandLine(line.data(), line.size())) return 0;
  const std::string typed = std::string(name) + "(" + (arguments ? arguments : "");
  uint8_t result;
  {
    const TranslationScope translating(typed.c_str());
    result = ExecuteStatement(line.data());
  }
  // The messages of the rewritten statement quote the program's text; the user's own line
  // is named as well, so that it can be found in the command file.
  if (result == 0 || result == 253) PrintMessage("077", {typed.c_str()});
  return result;
}

uint8_t ExecuteMacroCommand(const char* name, char* arguments) {
  if (const uint8_t r = TranslateLegacyKinematicsCommand(name, arguments); r != kNotMine) return r;
  const std::string fileName = std::string(name) + ".a";
  std::FILE* macro = OpenMacroFile(fileName);
  if (!macro) return kNotMine;
  NestingDepthGuard depth(fileName.c_str());
  if (!depth.Entered()) {
    std::fclose(macro);
    return 0;
  }
  std::string whole = arguments ? arguments : "";
  if (!whole.empty() && whole.back() == ')') whole.pop_back();
  std::vector<char> cut(whole.c_str(), whole.c_str() + whole.size() + 1);
  unsigned count = 0;
  if (!SplitArguments(cut.data(), &count, '\0', true, true)) {
    std::fclose(macro);
    return 0;
  }
  uint8_t read;
  {
    CommandFileScope scope;
    LoopState& loop = GetLoopState();
    loop.currentRunFile = macro;
    loop.inputMode = InputMode::kMacroFile;
    // A line buffer of its own: the calling line must outlive the macro's lines.
    std::vector<char> buffer(kCommandLineSize, '\0');
    read = ReadCommand(buffer.data(), count, cut.data(), 0);
  }
  std::fclose(macro);
  if (read == kResultFailed) return PrintMessage("077", {name});
  return 1;
}
