#include "interpreter/help/help.h"

#include <cstring>
#include <string>
#include <string_view>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/program_files.h"
#include "interpreter/console/replaced_file.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/processes.h"
#include "interpreter/session/banner.h"
#include "interpreter/session/workspace_listings.h"
#include "interpreter/settings/defaults_listing.h"
#include "interpreter/text/html_text.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/set_unit_system.h"
#include "interpreter/units/unit_system.h"
#include "symbolic/builtins/keyword_chain.h"

namespace {

constexpr size_t kHelpLineSize = 301;  // 300 characters and the terminator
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

// Reads one line of at most 300 characters (the rest of a longer line is dropped); false at
// the end of the file.
bool ReadHelpLine(std::FILE* file, std::string& line) {
  char buffer[kHelpLineSize];
  const int r = ReadFileLine(buffer, sizeof buffer, file, true, false, false);
  if (r == kLineEndOfFile) return false;
  line = buffer;
  if (r == kLinePiece) {
    // Skip the pieces after the first.
    while (ReadFileLine(buffer, sizeof buffer, file, true, false, false) == kLinePiece) {
    }
  }
  return true;
}

// The first word of a key line: the text after the '%' up to white space.
std::string KeyLineWord(const std::string& line) {
  size_t end = 1;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
  return line.substr(1, end - 1);
}

bool IsKeyLine(const std::string& line, bool previousWasText) {
  return previousWasText && line.size() > 1 && line[0] == '%' && line[1] != ' ' && line[1] != '\t';
}

void PutHtml(std::FILE* html, std::string_view text) { std::fwrite(text.data(), 1, text.size(), html); }

// One line of an entry written into the page: with linking on, every word the keyword
// chain knows becomes a link to that keyword's entry. Returns whether a link was written.
bool WriteLinkedLine(std::FILE* html, const std::string& line, bool& linking) {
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
    while (!word.empty() && std::strchr(",.;:", word.back())) {
      tail.insert(tail.begin(), word.back());
      word.pop_back();
    }
    const char* canonical = linking && !word.empty() ? GetCanonicalKeywordQuietly(word.c_str()) : nullptr;
    if (canonical) {
      PutHtml(html, "<a href=\"#" + EscapeHtml(canonical) + "\"><b>" + EscapeHtml(word) + "</b></a>");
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

// Prints (or writes into the page) the entry whose key line was just read; the file is left
// at the start of the first line after the entry.
void PrintHelpEntry(std::FILE* file, const char* topic, const std::string& name, std::FILE* html) {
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
  std::string line;
  for (;;) {
    const long at = std::ftell(file);
    if (!ReadHelpLine(file, line)) break;
    if (line.empty() || line[0] != '%') {
      std::fseek(file, at, SEEK_SET);
      break;
    }
    const std::string text = line.substr(1);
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
      WriteLinkedLine(html, text, linking);
      continue;
    }
    if (!WriteLinkedLine(html, text, linking)) linking = false;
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
  const long start = std::ftell(file);
  std::string line;
  if (!ReadHelpLine(file, line) || line.empty() || line[0] != '%') {
    std::fclose(file);
    PrintMessage("326", {topic});
    return false;
  }
  std::fseek(file, start, SEEK_SET);
  PrintHelpEntry(file, topic, topic, nullptr);
  std::fclose(file);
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
  std::FILE* html = nullptr;
  const bool page = CompareNoCase(topic, kHelpPageName) == 0;
  // The page is the user's file once written: it is never overwritten without asking, an
  // old page survives a failed write, and it is reported once it is whole.
  ReplacedFile pageFile;
  if (page) {
    if (!pageFile.Open(kHelpPageName, false, true)) {
      std::fclose(file);
      return true;
    }
    html = pageFile.stream();
    WriteHelpPageHead(html);
  }
  bool found = false;
  bool previousWasText = true;
  std::string line;
  while (ReadHelpLine(file, line)) {
    const bool key = IsKeyLine(line, previousWasText);
    previousWasText = line.empty() || line[0] != '%';
    if (!key) continue;
    const std::string word = KeyLineWord(line);
    if (page) {
      PrintHelpEntry(file, word.c_str(), word, html);
      found = true;
      previousWasText = true;
      continue;
    }
    if (CompareNoCase(word.c_str(), topic) == 0) {
      PrintHelpEntry(file, topic, word, nullptr);
      found = true;
      break;
    }
  }
  std::fclose(file);
  if (html) {
    WriteHelpPageFoot(html);
    // A failed write is reported (message 972); a written page is named.
    if (pageFile.Commit()) PrintFileCreatedAndDirectory(kHelpPageName, kHelpPageName);
  }
  return found || page;
}

bool ShowHelpTopic(const char* topic, bool recognised) {
  if (IsUnitsTopic(topic)) {
    ListUnits();
    PressEnterToContinue(nullptr);
  }
  bool shown = SearchHelpFile(topic, kHelpFileName) || SearchHelpFile(topic, kLegacyHelpFileName);
  if (!shown) shown = ShowTopicFileHelp(topic, recognised);
  if (shown && IsUnitSystemNoteTopic(topic)) PrintUnitSystemNote();
  return shown;
}

bool OpenHelpHtmlPage() {
  std::string path;
  std::FILE* page = OpenProgramFile(nullptr, kHelpPageName, "r", false, &path);
  if (!page) return false;
  std::fclose(page);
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
    if (const char* canonical = GetCanonicalKeyword(topic.c_str(), &flags)) {
      topic = canonical;
      recognised = true;
    } else if (CompareNoCase(topic.c_str(), "FORTRAN") == 0 || CompareNoCase(topic.c_str(), "C") == 0 ||
               CompareNoCase(topic.c_str(), "MATLAB") == 0) {
      topic = kCode;
      recognised = true;
    }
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
    PressEnterToContinue(nullptr);
    ExecuteGetDefaults();
  }
  if (flags.unitSystem && !IsUnitsTopic(topic.c_str())) {
    PressEnterToContinue(nullptr);
    ShowHelpTopic("Units", true);
  }
  return shown ? 254 : 0;
}

uint8_t ExecuteOperatorHelp(const char* operatorWord) {
  if (!operatorWord) return ExecuteHelpCommand(nullptr);
  return ShowHelpTopic(operatorWord, true) ? 254 : 0;
}
