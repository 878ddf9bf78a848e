// Help knows every word of the language: each word the keyword chain, the built-in function
// table or an object's method table takes answers with an entry, and every topic of the help
// files shows its own entry. The words are found in the program's own sources, so that a word
// added to a table without help fails here.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/help/help.h"
#include "interpreter/help/help_file.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "mechanics/method_call.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_methods.h"
#include "mechanics/systems/system_objects.h"
#include "interpreter/platform/environment.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/builtins/builtin_table.h"
#include "symbolic/builtins/keyword_chain.h"

namespace {

// Every string literal of the interpreter's sources that could be a word of the language:
// names, and the operator words (+, >>, [] and the like).
std::set<std::string> SourceWords() {
  std::set<std::string> words;
  const auto isWord = [](const std::string& s) {
    if (s.empty() || s.size() > 60) return false;
    if (std::isalpha(static_cast<unsigned char>(s[0]))) {
      for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '\'') return false;
      }
      return true;
    }
    return s.find_first_not_of("[]<>!&+-*/^%=:01") == std::string::npos;
  };
  for (const char* folder : {"interpreter", "symbolic", "mechanics", "codegen"}) {
    const std::filesystem::path root = std::filesystem::path(TestSourceFolder()) / folder;
    for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
      const std::string extension = file.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\'' && i + 2 < source.size()) {
          // A character literal ('"' among them) is no string.
          i += source[i + 1] == '\\' ? 3 : 2;
          continue;
        }
        if (source[i] != '"') continue;
        std::string literal;
        size_t j = i + 1;
        for (; j < source.size() && source[j] != '"' && source[j] != '\n'; ++j) {
          if (source[j] == '\\' && j + 1 < source.size()) literal += source[++j];
          else literal += source[j];
        }
        if (isWord(literal)) words.insert(literal);
        i = j;
      }
    }
  }
  return words;
}

class HelpTopicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    ResetWorkspaceRoots();
    InitializeDynamicSystem();
    GetLoopState().inputMode = InputMode::kCommandFile;
    topics_ = HelpTopics::Load();
  }
  void TearDown() override {
    GetSettings().legacyDefaults = false;
    ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
  }

  // The entry Help shows for the word, as the Help command chooses it.
  std::string EntryOf(const std::string& word) const {
    return topics_.FindEntryName(topics_.ChooseTopic(word.c_str(), GetCanonicalKeywordQuietly(word.c_str())).c_str());
  }

  HelpTopics topics_;
};

// A word some row of the built-in function table takes (the last row, the user's function
// files, takes every name and says nothing about the language).
bool IsBuiltinFunctionWord(const std::string& word) {
  const auto rows = GetBuiltinRows();
  BuiltinCall call;
  call.name = word.c_str();
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    if (rows[i].recognise(word.c_str(), call)) return true;
  }
  return false;
}

TEST_F(HelpTopicsTest, EveryWordOfTheProgramsTablesAnswersWithAnEntry) {
  // Objects of every kind, so that the method tables can be asked whether a word is theirs.
  for (const auto& [keyword, list] : {std::pair{"NewtonianFrame", "N"}, {"RigidFrame", "A"}, {"RigidBody", "B"},
                                      {"Point", "P"}, {"Particle", "Q"}}) {
    std::string names(list);
    ASSERT_NE(DeclareByKeyword(keyword, names.data()), 0) << keyword;
  }
  MechanicsObjects& objects = GetMechanicsObjects();
  std::vector<MethodReceiver> receivers(4);
  receivers[0].name = "A";
  receivers[0].frame = receivers[0].frameOrBody = FindNamedObject("A", objects.frames);
  receivers[1].name = "B";
  receivers[1].body = receivers[1].frameOrBody = FindNamedObject("B", objects.bodies);
  receivers[2].name = "P";
  receivers[2].point = receivers[2].pointOrParticle = FindNamedObject("P", objects.points);
  receivers[3].name = "Q";
  receivers[3].particle = receivers[3].pointOrParticle = FindNamedObject("Q", objects.particles);

  // A method table claims its words before it looks at the arguments; more arguments than
  // any method takes keep the handlers from doing any work.
  const auto isMethodWord = [&](const std::string& word) {
    const QuietMessagesScope quiet;
    const NodeArenaMarkGuard mark;
    std::vector<std::string> texts(12, "a");
    std::vector<char*> arguments;
    for (std::string& t : texts) arguments.push_back(t.data());
    bool handled = false;
    for (const MethodReceiver& r : receivers) {
      EvaluateObjectMethod(r, word.c_str(), arguments.data(), 12, &handled);
      if (handled) return true;
    }
    EvaluateSystemMethod(&GetDefaultSystem(), word.c_str(), arguments.data(), 12, &handled);
    if (handled) return true;
    EvaluateMassMethod(GetDefaultSystem(), word.c_str(), arguments.data(), 12, &handled);
    return handled;
  };

  size_t words = 0;
  std::vector<std::string> withoutHelp;
  for (const std::string& word : SourceWords()) {
    bool known = false;
    for (const bool legacy : {false, true}) {
      GetSettings().legacyDefaults = legacy;
      known = known || GetCanonicalKeywordQuietly(word.c_str()) != nullptr;
      if (known || legacy) continue;
      const QuietMessagesScope quiet;
      known = IsBuiltinFunctionWord(word) || isMethodWord(word);
    }
    GetSettings().legacyDefaults = false;
    if (!known) continue;
    ++words;
    bool answered = !EntryOf(word).empty();
    if (!answered) {
      // A word of the older dialect only is answered through its own keyword there.
      GetSettings().legacyDefaults = true;
      answered = !EntryOf(word).empty();
      GetSettings().legacyDefaults = false;
    }
    if (!answered) withoutHelp.push_back(word);
  }
  // The tables hold several hundred words; a scan that found few has lost its way.
  EXPECT_GT(words, 500u);
  std::string list;
  for (const std::string& w : withoutHelp) list += " " + w;
  EXPECT_TRUE(withoutHelp.empty()) << "words without help:" << list;
}

TEST_F(HelpTopicsTest, EveryTopicShowsItsOwnEntry) {
  size_t topics = 0;
  for (const char* file : {kHelpFileName, kLegacyHelpFileName}) {
    for (const HelpEntry& entry : ReadHelpFileEntries(file)) {
      for (const std::string& topic : entry.topics) {
        ++topics;
        EXPECT_EQ(EntryOf(topic), entry.name) << "Help " << topic << " (" << file << ")";
      }
    }
  }
  EXPECT_GT(topics, 1000u);
}

TEST_F(HelpTopicsTest, TheIndexNamesEveryEntry) {
  const std::vector<HelpEntry> entries = ReadHelpFileEntries(kHelpFileName);
  ASSERT_FALSE(entries.empty());
  ASSERT_EQ(entries.front().name, "Help");
  std::set<std::string> indexed;
  for (const std::string& line : entries.front().lines) {
    std::istringstream words(line);
    for (std::string w; words >> w;) indexed.insert(w);
  }
  for (const HelpEntry& entry : entries) EXPECT_TRUE(indexed.count(entry.name)) << entry.name;
}

// The Help command itself, on words the keyword chain folds into another keyword and on the
// spellings a user meets: each shows the entry that tells what the word does.
TEST_F(HelpTopicsTest, HelpShowsTheEntryOfTheWordTyped) {
  const struct {
    const char* typed;
    const char* shown;  // a text of the entry's forms
  } cases[] = {
      {"Stop", "In a command file: stops reading it"},
      {"Pause", "Pause n waits n seconds"},
      {"ClearOutput", "ClearOutput    ClearOutput i:j"},
      {"ClearOutputPlot", "ClearOutput    ClearOutput i:j"},
      {"OutputPlot", "OutputPlot t s, x m"},
      {"Output", "Output x, y m"},
      {"EvaluateToNumber", "EvaluateToNumber(expression)"},
      {"Exit", "Quit        Exit        ExitQuit"},
      {"velocity", "P.GetVelocity(N)"},
      {"MagnitudeSquared", "GetMagnitude(v>)        GetMagnitudeSquared(v>)"},
      {"ApplyForceSpring", "P.AddForceSpring(Q, k, L)"},
      {"BODY313", "B.Rotate(A, BODYijk, q1, q2, q3)"},
      {"FORTRAN", "Code ODE() file.c"},
  };
  for (const auto& c : cases) {
    ConsoleCapture console;
    std::string typed(c.typed);
    EXPECT_EQ(ExecuteHelpCommand(typed.c_str()), 254) << c.typed;
    const std::string shown = console.Text();
    EXPECT_NE(shown.find(c.shown), std::string::npos) << "Help " << c.typed << ":\n" << shown;
    EXPECT_EQ(shown.find("milliseconds"), std::string::npos) << c.typed;
  }
}

// The general Help opens the help page where Help KinetraHelp.html wrote it, the working
// directory, and says where it is; without a page it says how to get one.
TEST_F(HelpTopicsTest, TheGeneralHelpFindsThePageWhereItWasWritten) {
  TemporaryWorkingFolder work;
  ConsoleCapture console;
  MessageLog log;
  namespace fs = std::filesystem;
  fs::create_directories(work.path() + "/bin");
  const std::string opener = work.path() + "/bin/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > \"$PWD/opened.part\"\nmv \"$PWD/opened.part\" \"$PWD/opened\"\n";
  fs::permissions(opener, fs::perms::owner_all);
  const std::string oldPath = GetEnvironmentValue("PATH");
  SetEnvironmentValue("PATH", (work.path() + "/bin:/usr/bin:/bin").c_str());
  EXPECT_FALSE(OpenHelpHtmlPage());
  EXPECT_EQ(log.ArgumentsOf("958"), std::vector<std::string>{"KinetraHelp.html"});
  log.Clear();
  EXPECT_EQ(ExecuteHelpCommand("KinetraHelp.html"), 254);
  ASSERT_TRUE(work.Exists("KinetraHelp.html"));
  EXPECT_TRUE(OpenHelpHtmlPage());
  EXPECT_EQ(log.ArgumentsOf("830"), std::vector<std::string>{work.path() + "/KinetraHelp.html"});
  EXPECT_FALSE(log.Has("958"));
  // The opener is not waited for.
  for (int i = 0; i < 400 && !work.Exists("opened"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(work.Read("opened"), work.path() + "/KinetraHelp.html\n");
  SetEnvironmentValue("PATH", oldPath.c_str());
}

}  // namespace
