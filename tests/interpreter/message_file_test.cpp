#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/test_session.h"

namespace {

namespace fs = std::filesystem;

// Message numbers with a text in the program's message file.
std::map<std::string, std::string> ReadMessageFile() {
  std::map<std::string, std::string> texts;
  std::ifstream file(fs::path(TestSourceFolder()) / "resources/KtProgramFiles/KtUserMessages.txt");
  std::string line;
  while (std::getline(file, line)) {
    if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
        std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]))) {
      texts.emplace(line.substr(0, 3), line);
    }
  }
  return texts;
}

// Every message number in the program's sources: a text of exactly three digits is a
// message number wherever it stands, so that numbers chosen in a condition ("404" : "405"),
// kept in a variable or in a table are checked as well as those written in the call.
std::map<std::string, std::string> FindMessageNumbersInSources() {
  const std::regex call(R"(()\"(\d{3})\")");
  std::map<std::string, std::string> used;  // number -> first place it is used
  for (auto it = fs::recursive_directory_iterator(TestSourceFolder()); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string relative = fs::relative(it->path(), TestSourceFolder()).string();
    // Tests use message files of their own; build trees and history are not sources; the
    // plot viewer is a program of its own that does not read the message file.
    if (it->is_directory() && (relative == "tests" || relative == "viewer" || relative.rfind("build", 0) == 0 ||
                               relative[0] == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    const fs::directory_entry& entry = *it;
    const std::string path = entry.path().string();
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h" && extension != ".cc" && extension != ".hpp") continue;
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
      used.emplace((*it)[2].str(), relative);
    }
  }
  return used;
}

TEST(MessageFile, EveryNumberUsedInTheCodeHasAText) {
  const auto texts = ReadMessageFile();
  const auto used = FindMessageNumbersInSources();
  ASSERT_FALSE(used.empty());
  for (const auto& [number, where] : used) {
    EXPECT_TRUE(texts.count(number)) << "message " << number << " used in " << where << " has no text";
  }
}

TEST(MessageFile, NumbersAreSortedUniqueAndWellFormed) {
  std::ifstream file(fs::path(TestSourceFolder()) / "resources/KtProgramFiles/KtUserMessages.txt");
  std::string line, previous;
  std::set<std::string> seen;
  bool continuation = false;
  while (std::getline(file, line)) {
    EXPECT_LE(line.size(), 198u) << line;
    const bool numbered = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                          std::isdigit(static_cast<unsigned char>(line[1])) &&
                          std::isdigit(static_cast<unsigned char>(line[2]));
    if (numbered && !continuation) {
      const std::string number = line.substr(0, 3);
      EXPECT_TRUE(seen.insert(number).second) << "message " << number << " appears twice";
      EXPECT_LT(previous, number) << "message " << number << " is out of order";
      EXPECT_GT(line.size(), 4u) << "message " << number << " has no text";
      EXPECT_EQ(line[3], ' ') << line;
      previous = number;
    }
    // A line ending in a continuation escape is followed by the rest of its message.
    const size_t n = line.size();
    continuation = n >= 2 && line[n - 2] == '\\' &&
                   (line[n - 1] == '&' || line[n - 1] == 'i' || line[n - 1] == 'e' || line[n - 1] == 'w');
  }
  EXPECT_FALSE(continuation) << "the last message ends in a continuation escape";
}

}  // namespace
