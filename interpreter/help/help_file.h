#pragma once
// The help text files read as entries.
//
// An entry is a line that does not begin with '%', directly followed by a run of '%' lines.
// The first of them is the key line, "%Name Topic ..." with no blank after the '%': its words
// are the topics the entry answers, the first of them also the entry's name (its anchor on
// the help page). The other lines of the run are the entry's text, shown without their '%'.
// Lines are read 300 characters at most.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct HelpEntry {
  std::string name;                 // the first topic word
  std::vector<std::string> topics;  // every word of the key line, the name first
  std::vector<std::string> lines;   // the text, without the leading '%'
};

// Reads one line of at most 300 characters (the rest of a longer line is dropped); false at
// the end of the file.
bool ReadHelpLine(std::FILE* file, std::string& line);
// The entries of an open help file, in file order.
std::vector<HelpEntry> ReadHelpEntries(std::FILE* file);
// The entries of a help file of the program folders ("HelpKt.txt", "HelpVx.txt"); none when
// the file is not there.
std::vector<HelpEntry> ReadHelpFileEntries(const char* helpFileName);
// True when one of the entry's topic words is the topic (ignoring case).
bool HelpEntryNamesTopic(const HelpEntry& entry, const char* topic);

// The topics of both help files: which entry answers a topic word, the current help first
// and the older dialect's after it.
class HelpTopics {
 public:
  // Reads "HelpKt.txt" and "HelpVx.txt" of the program folders.
  static HelpTopics Load();
  // The topics of the entries given (those of the help page).
  static HelpTopics FromEntries(const std::vector<HelpEntry>& entries);
  // The name of the entry that answers the topic; empty when none does.
  std::string FindEntryName(const char* topic) const;
  // The topic Help shows for a typed word: the word itself when an entry answers it, else the
  // canonical keyword the keyword chain gave for it (null when none); for a word the chain
  // does not know, the canonical name of the built-in function it spells, or the word with
  // the Get or Set prefix a method name may drop (Add for Apply), when an entry answers that.
  // Otherwise the word as typed.
  std::string ChooseTopic(const char* typed, const char* canonical) const;

 private:
  void Add(const std::vector<HelpEntry>& entries);

  std::map<std::string, std::string> entryByTopic_;  // topic word in lower case -> entry name
};

// The entry name of the topic in the help files as they are now (read for the call).
std::string FindHelpEntryName(const char* topic);
