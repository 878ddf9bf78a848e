// Save, SaveOverwrite and Print: the session's input lines as a command file that runs it
// again, or its input and responses as an HTML page or as plain text.
#include <algorithm>
#include <cstring>
#include <string>

#include "interpreter/commands/file_names.h"
#include "interpreter/console/replaced_file.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/banner.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/session_commands.h"
#include "interpreter/text/html_text.h"
#include "interpreter/text/text_utils.h"

namespace {

constexpr size_t kLongestSaveName = 500;

void Put(std::FILE* file, const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }

// The file name appears in the page's title and heading, so it is escaped like the text.
void WriteHtmlHead(std::FILE* file, const std::string& name) {
  const std::string shown = EscapeHtml(name);
  Put(file, "<!DOCTYPE html><html lang=\"en\"><head><title>Kinetra: " + shown +
                "</title><style>.Ktfont {font-weight:bold; color:darkBlue;}</style></head>"
                "\n<body style=\"margin:0.5em 0em 0em 0.5em\">"
                "\n<div class=\"Ktfont\" style=\"font-size:large;\">" +
                shown +
                " &thinsp;<span style=\"font-size:medium; white-space:nowrap;\">(Kinetra input/output)</span>.</div>"
                "\n<pre style=\"font-size: calc(10px + 0.5vw);\">\n");
}

void WriteHtmlFoot(std::FILE* file) {
  char version[64];
  const int n = std::snprintf(version, sizeof version, "%s %u.%u", kProductName, kVersionMajor, kVersionMinor);
  const std::string program = n > 0 && static_cast<size_t>(n) < sizeof version ? version : kProductName;
  Put(file, "</pre>\n<div class=\"Ktfont\" style=\"margin-top:0.9em; font-size:x-small;\">Saved by " + program +
                ".</div>\n</body></html>\n");
}

bool HasExtension(const char* extension, const char* wanted) {
  return extension && CompareNoCase(extension, wanted) == 0;
}

}  // namespace

uint8_t ExecuteSaveCommand(char* arguments, bool print, bool ask) {
  const char* start = CheckFileNameArgument(arguments);
  if (!start) return 255;
  std::string name(start);
  std::string rangeText;
  if (const size_t comma = name.find(','); comma != std::string::npos) {
    rangeText = name.substr(comma + 1);
    name.erase(comma);
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  // A name typed in quotes holds its blanks on purpose.
  const bool quoted = name.find('"') != std::string::npos;
  name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
  const char* keyword = print ? "Print" : ask ? "Save" : "SaveOverwrite";
  if (name.empty() || name.size() > kLongestSaveName) return PrintMessage("180", {name.c_str(), keyword});
  // A device or a pipe is written as it is named (Save /dev/null must not make /dev/null.txt).
  if (!GetFileExtension(name.c_str()) && !IsSpecialFile(name.c_str())) name += ".txt";

  LineRange range;
  if (!ParseLineRange(rangeText.c_str(), &range)) return 0;
  const char* extension = GetFileExtension(name.c_str());
  const bool html = HasExtension(extension, "html") || HasExtension(extension, "htm");
  const bool plain = HasExtension(extension, "all");
  const TranscriptKind kind = html || plain ? TranscriptKind::kInputAndResponses : TranscriptKind::kInputLines;
  // Commands that only showed responses have no input lines: an empty file would say they
  // were saved, and would replace a file of that name for nothing.
  if (!HasRecordedText(range, kind)) {
    const std::string commands = range.first == range.last
                                     ? "command " + std::to_string(range.first)
                                     : "commands " + std::to_string(range.first) + " to " + std::to_string(range.last);
    PrintMessage("649", {commands.c_str(), html || plain ? "input or responses" : "input lines", name.c_str()});
    return 0;
  }
  // An old file of the name is replaced only by a whole new one.
  ReplacedFile replaced;
  if (!replaced.Open(name, true, ask || print, quoted)) return 0;
  std::FILE* file = replaced.stream();

  bool complete;
  if (html) {
    WriteHtmlHead(file, name);
    complete = WriteRecordedLines(range, file, kind, true);
    WriteHtmlFoot(file);
  } else if (plain) {
    PrintMessage("768");
    complete = WriteRecordedLines(range, file, kind);
  } else {
    if (!IsCommandFileExtension(extension)) PrintMessage("221", {name.c_str()});
    complete = WriteRecordedLines(range, file, kind);
  }
  if (!complete) {
    // The transcript lost text on a full disk (reported then): a copy would lack it.
    PrintMessage("972", {name.c_str()});
    return 0;
  }
  // Nothing is said to be saved until the last byte has gone out.
  if (!replaced.Commit()) return 0;
  if (html || plain) {
    PrintMessage("019", {name.c_str()});
  } else {
    PrintMessage("018", {name.c_str()});
    // Only a file keeps the lines for a later Run; a device or a pipe does not.
    LoopState& loop = GetLoopState();
    if (range.first == 1 && range.last + 1 == loop.commandNumber && !IsSpecialFile(name.c_str())) {
      loop.workspaceModified = false;
    }
  }
  if (print) PrintMessage("222", {name.c_str()});
  return 254;
}
