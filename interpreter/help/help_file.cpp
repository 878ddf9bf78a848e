/*
 * Reads the help text files into entries and indexes their topic words for lookup. ReadHelpLine
 * hands ReadHelpEntries one capped line at a time, and ReadHelpEntries groups them into entries by
 * where the '%' lines fall. HelpTopics maps each lower-cased topic word to the name of the first
 * entry that gives it, reading the current file before the older one. ChooseTopic tries several
 * spellings of a typed word against that map.
 */
#include "interpreter/help/help_file.h"

#include <cctype>
#include <string_view>

#include "interpreter/console/file_services.h"
#include "interpreter/console/program_files.h"
#include "interpreter/help/help.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/builtins/builtin_recognisers.h"

namespace {

constexpr size_t kHelpLineSize = 301;  // 300 characters and the terminator

bool IsKeyLine(const std::string& line, bool previousWasText) {
  // A key line is the first '%' line after a non-'%' line, or the file's first line, with no blank
  // straight after the '%'.
  return previousWasText && line.size() > 1 && line[0] == '%' && line[1] != ' ' && line[1] != '\t';
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end > i) words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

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

std::vector<HelpEntry> ReadHelpEntries(std::FILE* file) {
  std::vector<HelpEntry> entries;
  bool previousWasText = true;
  bool inEntry = false;
  std::string line;
  while (ReadHelpLine(file, line)) {
    const bool percent = !line.empty() && line[0] == '%';
    if (IsKeyLine(line, previousWasText)) {
      HelpEntry entry;
      entry.topics = SplitWords(std::string_view(line).substr(1));
      // The key line's second character is not a blank, so SplitWords yields at least one word and
      // front() always has something to take.
      entry.name = entry.topics.front();
      entries.push_back(std::move(entry));
      inEntry = true;
    } else if (percent && inEntry) {
      // Text lines keep everything after the '%', leading blanks included.
      entries.back().lines.push_back(line.substr(1));
    } else {
      // A line without '%' ends the entry. A blank-led '%' line straight after text opens nothing
      // and is dropped, together with the '%' lines that follow it.
      inEntry = false;
    }
    // Only a non-'%' line lets the next '%' line be a key line, so a '%' line inside a run never
    // starts a new entry.
    previousWasText = !percent;
  }
  return entries;
}

std::vector<HelpEntry> ReadHelpFileEntries(const char* helpFileName) {
  std::FILE* file = OpenProgramFileForReading(helpFileName, false, false);
  if (!file) return {};
  std::vector<HelpEntry> entries = ReadHelpEntries(file);
  std::fclose(file);
  return entries;
}

bool HelpEntryNamesTopic(const HelpEntry& entry, const char* topic) {
  for (const std::string& word : entry.topics) {
    if (CompareNoCase(word.c_str(), topic) == 0) return true;
  }
  return false;
}

void HelpTopics::Add(const std::vector<HelpEntry>& entries) {
  // The first entry that names a topic answers it, as the search of the help files does.
  for (const HelpEntry& entry : entries) {
    // emplace leaves an existing key alone, so a later entry naming the same word in another case
    // does not replace the first.
    for (const std::string& topic : entry.topics) entryByTopic_.emplace(LowerCase(topic), entry.name);
  }
}

HelpTopics HelpTopics::Load() {
  HelpTopics topics;
  // Since HelpKt.txt is added first, its topics win over the same words in HelpVx.txt.
  for (const char* file : {kHelpFileName, kLegacyHelpFileName}) topics.Add(ReadHelpFileEntries(file));
  return topics;
}

HelpTopics HelpTopics::FromEntries(const std::vector<HelpEntry>& entries) {
  HelpTopics topics;
  topics.Add(entries);
  return topics;
}

std::string HelpTopics::FindEntryName(const char* topic) const {
  // A null or empty topic answers nothing, so ChooseTopic with a null typed word goes straight on
  // to the canonical keyword.
  if (!topic || !*topic) return {};
  const auto it = entryByTopic_.find(LowerCase(topic));
  return it == entryByTopic_.end() ? std::string() : it->second;
}

std::string HelpTopics::ChooseTopic(const char* typed, const char* canonical) const {
  const auto answered = [this](const std::string& topic) { return !FindEntryName(topic.c_str()).empty(); };
  const std::string word(typed ? typed : "");
  if (answered(word)) return word;
  if (canonical) return canonical;
  // Built-in function names and method words outside the keyword chain.
  const char* builtin = nullptr;
  {
    const QuietMessagesScope quiet;
    builtin = RecogniseBuiltinName(word.c_str());
  }
  if (builtin && answered(builtin)) return builtin;
  // Method words may drop their Get or Set prefix, and an Add word may be written with Apply.
  for (const std::string& candidate : {"Get" + word, "Set" + word}) {
    if (answered(candidate)) return candidate;
  }
  // For example "ApplyForce" becomes "AddForce" when an entry answers that. The length test keeps
  // a bare "Apply" from being tried as "Add".
  if (word.size() > 5 && CompareNoCaseN(word.c_str(), "Apply", 5) == 0 && answered("Add" + word.substr(5))) {
    return "Add" + word.substr(5);
  }
  return word;
}

// Both files are read again on every call; reuse a loaded HelpTopics for repeated lookups.
std::string FindHelpEntryName(const char* topic) { return HelpTopics::Load().FindEntryName(topic); }
