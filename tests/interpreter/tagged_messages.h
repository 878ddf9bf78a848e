#pragma once
// A message file for tests: each message prints as "<NNN>" or "<NNN a|b>" with its
// arguments, so a test sees which messages a piece of code printed, in order.
#include <string>
#include <vector>

inline std::string TaggedMessageFile() {
  std::string file = "% tags\n";
  const std::vector<std::string> twoArguments = {"029", "030", "070", "090", "138", "180", "776"};
  const std::vector<std::string> oneArgument = {"110", "120", "123", "187", "254", "387", "388", "389", "478", "708"};
  for (const std::string& n : twoArguments) file += n + " <" + n + " #1#|#2#>\n";
  for (const std::string& n : oneArgument) file += n + " <" + n + " #1#>\n";
  for (const char* n : {"015", "017"}) file += std::string(n) + " <" + n + ">\n";
  return file;
}

// Where a test writes it (relative to its working folder, which is searched first).
inline constexpr char kTaggedMessagePath[] = "KtToolbox/KtProgramFiles/KtUserMessages.txt";
