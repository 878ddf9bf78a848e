#include "interpreter/help/help.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/program_files.h"
#include "interpreter/console/replaced_file.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/help/help_file.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/platform/processes.h"
#include "interpreter/session/banner.h"
#include "interpreter/session/paths.h"
#include "interpreter/session/workspace_listings.h"
#include "interpreter/settings/defaults_listing.h"
#include "interpreter/text/html_text.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/set_unit_system.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/builtins/keyword_chain.h"

namespace {

constexpr char kHelpTopic[] = "Help";

// The closing notice of the general help waits 2048 ms the first time, a quarter as long
// each time after.
struct HelpState {
  unsigned long noticePause = 2048;
};
HelpState gHelp;

struct OperatorKey {
  const char* words[8];
  const char* key;
};

const OperatorKey kOperatorKeys[] = {
    {{"[", "]", "[]"}, "SymbolEmptyMatrixBrackets"},
    {{"!"}, "SymbolExclamationPointOSCommand"},
    {{"&"}, "SymbolAmpersandLineContinuation"},
    {{"+", "-", "Plus", "Minus"}, "SymbolPlusMinus"},
    {{"^", "Exponent", "Pow"}, "SymbolExponent"},
    {{"%", "%%", "Comment", "Comments"}, "SymbolComment"},
    {{">", ">>", ">>>", ">>>>", "0>", "0>>", "0>>>"}, "SymbolVectorDyadicTriadic"},
    {{"1>>"}, "SymbolUnitDyadic"},
};

bool IsHelpWord(const char* topic) { return RecogniseHelp(topic) != nullptr; }

bool BeginsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCaseN(text.data(), prefix.data(), prefix.size()) == 0;
}

void PutHtml(std::FILE* html, std::string_view text) { std::fwrite(text.data(), 1, text.size(), html); }

// An entry name as the fragment of a link: a '%' (the comment entry) starts an escape in a
// link, so it is written as the escape of itself; the anchor keeps the name as it is.
std::string FragmentText(const std::string& name) {
  std::string fragment;
  for (char c : name) fragment += c == '%' ? std::string("%25") : std::string(1, c);
  return fragment;
}

// The entry a word of the page links to: the entry that names the word, else the entry of
// the keyword the keyword chain makes of it; empty when neither exists.
std::string LinkTarget(const HelpTopics& targets, const std::string& word) {
  std::string entry = targets.FindEntryName(word.c_str());
  if (entry.empty()) entry = targets.FindEntryName(GetCanonicalKeywordQuietly(word.c_str()));
  return entry;
}

// One line of an entry written into the page: with linking on, every word that names an
// entry, or that the keyword chain knows, becomes a link to that entry. Returns whether a
// link was written.
bool WriteLinkedLine(std::FILE* html, const std::string& line, bool& linking, const HelpTopics& targets) {
  bool linked = false;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      PutHtml(html, std::string(1, line[i]));
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    std::string word = line.substr(i, end - i);
    i = end;
    if (BeginsWithNoCase(word, "Related")) {
      linking = true;
      PutHtml(html, EscapeHtml(word));
      continue;
    }
    // Punctuation after a word ("Save," "Run.") is not part of the keyword.
    std::string tail;
    while (word.size() > 1 && std::strchr(",.;:", word.back())) {
      tail.insert(tail.begin(), word.back());
      word.pop_back();
    }
    const std::string target = linking && !word.empty() ? LinkTarget(targets, word) : std::string();
    if (!target.empty()) {
      PutHtml(html, "<a href=\"#" + EscapeHtml(FragmentText(target)) + "\"><b>" + EscapeHtml(word) + "</b></a>");
      linked = true;
    } else {
      PutHtml(html, EscapeHtml(word));
    }
    PutHtml(html, EscapeHtml(tail));
  }
  PutHtml(html, "\n");
  return linked;
}

void WriteHelpPageHead(std::FILE* html) {
  PutHtml(html,
          "<!DOCTYPE html><html lang=\"en\"><head><title>Kinetra Help</title></head>"
          "\n<body style=\"font-family: Times New Roman, monospace, Courier New\">"
          "\n<div style=\"margin-left: 0.25em; margin-top: 0.5em\">"
          "\n<PRE>");
}

void WriteHelpPageFoot(std::FILE* html) {
  PutHtml(html,
          "</PRE><span style=\"color:darkBlue\"><b>End of the Kinetra help.</b></span>\n"
          "</div></body></html>\n");
}

// Prints the entry on the console, or writes it into the page with its links.
void PrintHelpEntry(const HelpEntry& entry, const char* topic, std::FILE* html, const HelpTopics* targets) {
  const std::string& name = entry.name;
  const bool helpTopic = CompareNoCase(topic, kHelpTopic) == 0;
  if (html) {
    const std::string shown = EscapeHtml(name);
    PutHtml(html, "\n</PRE>");
    if (!name.empty()) {
      PutHtml(html, "<a ID=\"" + shown + "\"><span style=\"color: darkBlue; font-size:1.125em;\"><b>" + shown +
                        "</b></span></a>\n");
    }
    PutHtml(html,
            "<hr style=\"width: 43em; border: 0.1875em solid darkBlue; margin: 0.25em 0.0em 0.0em; 0.0em;\"><PRE>\n");
  } else {
    WrapText(nullptr, false);
    PrintBannerLine(nullptr);
  }
  bool linking = false;
  bool afterRule = false;
  for (const std::string& text : entry.lines) {
    if (!html) {
      // The line end goes through the wrapping writer too, so that each line counts from 0.
      WrapText((text + "\n").c_str(), true);
      continue;
    }
    if (helpTopic) {
      // The overview links its keywords everywhere but on its rules and their titles.
      const bool rule = BeginsWithNoCase(text, "------");
      linking = !rule && !afterRule;
      afterRule = rule;
      WriteLinkedLine(html, text, linking, *targets);
      continue;
    }
    if (!WriteLinkedLine(html, text, linking, *targets)) linking = false;
  }
  MapHelpSymbolTopic(name.empty() ? topic : name.c_str(), html);
  if (html) {
    PutHtml(html, "\n");
    return;
  }
  PrintBannerLine(nullptr);
  PutConsoleText("\n");
  if (helpTopic) OpenHelpHtmlPage();
}

std::FILE* OpenExamplesFile(const std::string& key) {
  const std::string name = key + ".all";
  const std::string relative = std::string(kProgramFilesFolder) + "/" + kHelpExamplesFolder;
  if (std::FILE* file = OpenProgramFile(relative.c_str(), name.c_str(), "r", false, nullptr)) return file;
  return OpenProgramFile(kHelpExamplesFolder, name.c_str(), "r", false, nullptr);
}

void ShowExamplesFile(const std::string& key, std::FILE* html) {
  std::FILE* file = OpenExamplesFile(key);
  if (!file) return;
  if (!html) {
    // Examples are offered to a reader at a terminal; redirected input is not read for the
    // answer (its next line is a command), and the entry stands without them.
    if (!HasReaderAtTerminal()) {
      std::fclose(file);
      return;
    }
    PrintLiteralMessage("\\nPress Enter for examples, any other key to stop. \\0");
    const int first = ReadConsoleFirstChar();
    PutConsoleText("\n");
    if (first > ' ') {
      std::fclose(file);
      return;
    }
  } else {
    PutHtml(html, "\n");
  }
  std::string line;
  while (ReadHelpLine(file, line)) {
    if (html) {
      PutHtml(html, EscapeHtml(line) + "\n");
    } else {
      PutConsoleText(line);
      PutConsoleText("\n");
    }
  }
  std::fclose(file);
}

void PrintUnitSystemNote() {
  const UnitSystem& system = GetActiveUnitSystem();
  PutConsoleText(
      "\n SetUnitSystem affects unit conversions.  The current unit system\n causes input to be converted to and output "
      "to be converted from:\n radians, ");
  for (size_t i = 0; i < 3; ++i) {
    const char* name = GetSystemUnitNameByIndex(system, i);
    PutConsoleText(name ? name : "");
    PutConsoleText(i < 2 ? ", " : "");
  }
  PutConsoleText("\n\n");
}

bool IsUnitsTopic(const char* topic) { return CompareNoCase(topic, "Units") == 0 || CompareNoCase(topic, "Unit") == 0; }

bool IsUnitSystemNoteTopic(const char* topic) {
  return IsUnitsTopic(topic) || MatchNameOrSetFormOrPlural(topic, kInput) || RecogniseOutput(topic) ||
         RecogniseOutputPlot(topic) || RecogniseOutputEncode(topic);
}

// The leading '%' lines of a macro or function file are its help.
bool ShowTopicFileHelp(const char* topic, bool recognised) {
  std::FILE* file = nullptr;
  // A topic is a word: a path ("Help /etc/passwd") names no macro or function file.
  const bool path = std::strchr(topic, '/') != nullptr;
  for (const char* extension : {".a", ".r"}) {
    if (path) break;
    const std::string name = std::string(topic) + extension;
    file = OpenProgramFileForReading(name.c_str(), false, false);
    if (file) break;
  }
  if (!file) {
    PrintMessage(recognised ? "326" : "196", {topic});
    return false;
  }
  // The run of '%' lines at the start of the file, read as the text of one entry.
  HelpEntry entry;
  entry.name = topic;
  std::string line;
  while (ReadHelpLine(file, line) && !line.empty() && line[0] == '%') entry.lines.push_back(line.substr(1));
  std::fclose(file);
  if (entry.lines.empty()) {
    PrintMessage("326", {topic});
    return false;
  }
  PrintHelpEntry(entry, topic, nullptr, nullptr);
  return true;
}

}  // namespace

std::string HelpExamplesKey(const char* topic) {
  for (const OperatorKey& entry : kOperatorKeys) {
    for (const char* word : entry.words) {
      if (word && CompareNoCase(word, topic) == 0) return entry.key;
    }
  }
  if (RecogniseMultiplicationWord(topic)) return "SymbolMultiplyDivide";
  if (RecogniseAssignmentWord(topic)) return "SymbolEqualOperator";
  return topic;
}

void MapHelpSymbolTopic(const char* topic, std::FILE* html) {
  if (!topic || CompareNoCase(topic, "if") == 0) return;
  if (!html) {
    if (CompareNoCase(topic, "Kane") == 0) {
      ShowExamplesFile("GetStaticsKane", nullptr);
      ShowExamplesFile("GetDynamicsKane", nullptr);
    } else if (CompareNoCase(topic, "Lagrange") == 0) {
      ShowExamplesFile("GetStaticsLagrange", nullptr);
      ShowExamplesFile("GetDynamicsLagrange", nullptr);
    }
  }
  ShowExamplesFile(HelpExamplesKey(topic), html);
}

bool SearchHelpFile(const char* topic, const char* helpFileName) {
  std::FILE* file = OpenProgramFileForReading(helpFileName, false, false);
  if (!file) return false;
  const std::vector<HelpEntry> entries = ReadHelpEntries(file);
  std::fclose(file);
  if (CompareNoCase(topic, kHelpPageName) != 0) {
    for (const HelpEntry& entry : entries) {
      if (!HelpEntryNamesTopic(entry, topic)) continue;
      PrintHelpEntry(entry, topic, nullptr, nullptr);
      return true;
    }
    return false;
  }
  // The page is the user's file once written: it is never overwritten without asking, an
  // old page survives a failed write, and it is reported once it is whole.
  ReplacedFile pageFile;
  if (!pageFile.Open(kHelpPageName, false, true)) return true;
  std::FILE* html = pageFile.stream();
  WriteHelpPageHead(html);
  const HelpTopics targets = HelpTopics::FromEntries(entries);
  for (const HelpEntry& entry : entries) PrintHelpEntry(entry, entry.name.c_str(), html, &targets);
  WriteHelpPageFoot(html);
  // A failed write is reported (message 972); a written page is named.
  if (pageFile.Commit()) PrintFileCreatedAndDirectory(kHelpPageName, kHelpPageName);
  return true;
}

bool ShowHelpTopic(const char* topic, bool recognised) {
  if (IsUnitsTopic(topic)) {
    ListUnits();
    PauseForReader(nullptr);
  }
  bool shown = SearchHelpFile(topic, kHelpFileName) || SearchHelpFile(topic, kLegacyHelpFileName);
  if (!shown) shown = ShowTopicFileHelp(topic, recognised);
  if (shown && IsUnitSystemNoteTopic(topic)) PrintUnitSystemNote();
  return shown;
}

bool OpenHelpHtmlPage() {
  // The page that Help KinetraHelp.html wrote into the working directory comes first; one
  // installed with the program serves otherwise. Either way the user is told where it is.
  std::string path;
  if (IsRegularFile(kHelpPageName) && FileIsReadable(kHelpPageName)) {
    path = kHelpPageName;
  } else if (std::FILE* page = OpenProgramFile(nullptr, kHelpPageName, "r", false, &path)) {
    std::fclose(page);
  } else {
    PrintMessage("958", {kHelpPageName});
    return false;
  }
  path = MakeAbsolutePath(path);
  PrintMessage("830", {path.c_str()});
  if (OpenWithDesktopOpener(path)) return true;
  PrintMessage("402", {"xdg-open"});
  return false;
}

uint8_t ExecuteHelpCommand(const char* typed) {
  std::string topic = typed ? SkipBlanks(typed) : "";
  while (!topic.empty() && (topic.back() == ' ' || topic.back() == '\t')) topic.pop_back();
  bool parentheses = false;
  if (topic.size() > 2 && topic.compare(topic.size() - 2, 2, "()") == 0) {
    topic.erase(topic.size() - 2);
    parentheses = true;
  }
  CanonicalKeywordFlags flags;
  bool recognised = false;
  bool general = topic.empty() || IsHelpWord(topic.c_str());
  if (!general) {
    // The chain names the keyword a word stands for (and tells of an old word); the word's
    // own entry comes first, so that a word the chain folds into another keyword (Stop into
    // Pause, OutputPlot into Output) still shows what it does itself.
    const char* canonical = GetCanonicalKeyword(topic.c_str(), &flags);
    if (!canonical && (CompareNoCase(topic.c_str(), "FORTRAN") == 0 || CompareNoCase(topic.c_str(), "C") == 0 ||
                       CompareNoCase(topic.c_str(), "MATLAB") == 0)) {
      canonical = kCode;
    }
    const HelpTopics topics = HelpTopics::Load();
    const std::string chosen = topics.ChooseTopic(topic.c_str(), canonical);
    recognised = canonical != nullptr || !topics.FindEntryName(chosen.c_str()).empty();
    topic = chosen;
    if (IsHelpWord(topic.c_str())) general = true;
  }
  if (general || flags.product) {
    PutConsoleText("\n Help on one keyword:  Help keyword  (for example  Help Save).\n");
    WaitClockTicks(gHelp.noticePause);
    gHelp.noticePause /= 4;
    if (general) {
      topic = kHelpTopic;
      recognised = true;
    }
  }
  const bool shown = ShowHelpTopic(topic.c_str(), recognised);
  if (parentheses) topic += "()";
  if (flags.defaults) {
    PauseForReader(nullptr);
    ExecuteGetDefaults();
  }
  if (flags.unitSystem && !IsUnitsTopic(topic.c_str())) {
    PauseForReader(nullptr);
    ShowHelpTopic("Units", true);
  }
  return shown ? 254 : 0;
}

uint8_t ExecuteOperatorHelp(const char* operatorWord) {
  if (!operatorWord) return ExecuteHelpCommand(nullptr);
  return ShowHelpTopic(operatorWord, true) ? 254 : 0;
}
