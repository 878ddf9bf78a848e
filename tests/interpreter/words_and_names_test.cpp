// Words of the language typed where a name or a value belongs: each is answered by what is
// wrong with it, and none is taken as a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/help/help_file.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/names/object_lookup.h"
#include "mechanics/systems/system_objects.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/builtins/keyword_chain.h"
#include "symbolic/scanner/expression_text.h"

namespace {

class WordsAndNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ownPool_) ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
    ResetWorkspaceRoots();
    InitializeDynamicSystem();
    GetLoopState().inputMode = InputMode::kCommandFile;
    GetSettings().pauseOnWarning = 0;
    log_.reset();
    log_ = std::make_unique<MessageLog>();
    ownPool_ = true;
  }
  void TearDown() override {
    log_.reset();
    ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
  }
  uint8_t Declare(const char* keyword, const char* list) {
    std::string text(list);
    return DeclareByKeyword(keyword, text.data());
  }
  uint8_t Run(const std::string& statement) {
    std::string text = statement;
    return ExecuteStatement(text.data());
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    for (const LoggedMessage& m : log_->messages()) numbers.push_back(m.number);
    return numbers;
  }

  // The topic words of the help file's entries.
  static std::vector<std::string> HelpTopicWords() {
    std::set<std::string> words;
    for (const HelpEntry& entry : ReadHelpFileEntries("HelpKt.txt")) {
      for (const std::string& topic : entry.topics) {
        if (!topic.empty() && std::isalpha(static_cast<unsigned char>(topic[0]))) words.insert(topic);
      }
    }
    return {words.begin(), words.end()};
  }

  ConsoleCapture console_;
  ConsoleInput noAnswers_{""};  // a question is answered No
  TemporaryWorkingFolder folder_;
  std::unique_ptr<MessageLog> log_;
  bool ownPool_ = false;
};

// Every word of the Help that is a function of expressions, typed alone as a statement or
// as the value of an assignment, is told to need its arguments (187); no word of the Help
// is called an unknown name or a name that cannot be taken (917, 129), since the user named
// nothing. (Another spelling of a word, speed of GetSpeed, is told whose form it is: 613.)
TEST_F(WordsAndNamesTest, EveryHelpWordTypedAloneNamesWhatIsWrong) {
  const std::vector<std::string> words = HelpTopicWords();
  ASSERT_GT(words.size(), 200u);
  // Words that end, pause, stop or resume the session, start programs or list the settings
  // (which reads the session's folders, not set up here) are left out: typed alone they do
  // what they say.
  const std::set<std::string> session{"Quit", "Pause", "Run", "Plot", "Help", "Interface", "ODE", "Animate",
                                      "GetDefaults", "Save"};
  unsigned functions = 0;
  for (const std::string& word : words) {
    if (const char* k = GetCanonicalKeywordQuietly(word.c_str()); k && session.count(k)) continue;
    if (FindSymbol(word.c_str(), false, false)) continue;  // a built-in quantity (t, absError)
    // Topics that are no word of the language (C, the language of a program) stay names.
    if (!GetReservedNameKeyword(word.c_str())) continue;
    const bool function = ClassifyKeywordUse(word.c_str()) == KeywordUse::kFunction &&
                          !IsOtherSpellingOfReservedWord(word.c_str());
    for (const std::string& statement : {word, "x=" + word}) {
      SetUp();
      SCOPED_TRACE(statement);
      const uint8_t result = Run(statement);
      const std::vector<std::string> numbers = Numbers();
      for (const char* wrong : {"129", "917"}) {
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), std::string(wrong)), 0) << statement << ": " << wrong;
      }
      // Some functions take no arguments (GetState, GetUnitSystem): they give their value.
      if (function && result == 0) {
        EXPECT_EQ(log_->ArgumentsOf("187"), std::vector<std::string>{word}) << statement;
      }
    }
    functions += function;
  }
  EXPECT_GT(functions, 150u);
}

// One rule of names for every declaration: a word of the language (every reserved word the
// Help lists, the time's name, the built-in symbols) is refused by each kind as Constant
// refuses it, and nothing is declared; a name that is no such word is taken by each.
TEST_F(WordsAndNamesTest, EveryDeclarationRefusesEveryReservedWord) {
  std::vector<std::string> reserved;
  for (const std::string& word : HelpTopicWords()) {
    if (GetReservedNameKeyword(word.c_str()) && !std::strchr(word.c_str(), '\'')) reserved.push_back(word);
  }
  for (const char* word : {"t", "T", "pi", "true", "False", "imaginary", "Mass", "Work", "Kane", "D", "sin", "Input"}) {
    reserved.push_back(word);
  }
  ASSERT_GT(reserved.size(), 300u);
  const char* const kinds[] = {"Constant", "Variable", "Specified", "Point", "Particle",
                               "RigidFrame", "RigidBody", "NewtonianFrame", "System"};
  for (const char* kind : kinds) {
    for (const std::string& word : reserved) {
      SetUp();
      ASSERT_EQ(Declare("RigidBody", "Bm"), 1);
      const bool system = std::string(kind) == "System";
      const std::string list = system ? word + "(Bm)" : word;
      ObjectLookup& objects = GetObjectLookup();
      // What the word stands for already (the time, absError, the System of everything).
      const Symbol* symbol = FindSymbol(word.c_str(), false, false);
      const bool point = static_cast<bool>(objects.FindPointOrParticle(word.c_str()));
      const bool frame = static_cast<bool>(objects.FindBodyOrFrame(word.c_str()));
      const SystemObject* systemObject = FindSystemByName(word.c_str());
      EXPECT_EQ(Declare(kind, list.c_str()), 0) << kind << " " << word;
      size_t told = 0;
      // The word of the language, a name in use, or a name of a form the kind cannot take.
      for (const char* number : {"129", "613", "340", "341", "344", "114", "102", "111", "112", "097", "135", "783", "786"}) {
        told += log_->Count(number);
      }
      EXPECT_GT(told, 0u) << kind << " " << word;
      EXPECT_EQ(FindSymbol(word.c_str(), false, false), symbol) << kind << " " << word;
      EXPECT_EQ(static_cast<bool>(objects.FindPointOrParticle(word.c_str())), point) << kind << " " << word;
      EXPECT_EQ(static_cast<bool>(objects.FindBodyOrFrame(word.c_str())), frame) << kind << " " << word;
      EXPECT_EQ(FindSystemByName(word.c_str()), systemObject) << kind << " " << word;
    }
    // A free name is taken by every kind.
    SetUp();
    ASSERT_EQ(Declare("RigidBody", "Bm"), 1);
    EXPECT_EQ(Declare(kind, std::string(kind) == "System" ? "Disk(Bm)" : "Disk"), 1) << kind;
  }
}

// The words the Help lists that the keyword chain does not hold are reserved as names too.
TEST_F(WordsAndNamesTest, HelpWordsOutsideTheChainAreReserved) {
  for (const char* word : {"TrueFalse", "AUTOTRIGONOMETRY", "GetQuadraticRoots", "GetPolynomial", "BODY123",
                           "SpaceXZY", "GetPartialAngularVelocity", "GetVelocityRelative"}) {
    EXPECT_NE(GetReservedNameKeyword(word), nullptr) << word;
  }
  // Shorter rotation sequences are the names models number their bodies by.
  for (const char* word : {"Body1", "Body12", "Space2"}) EXPECT_EQ(GetReservedNameKeyword(word), nullptr) << word;
}

}  // namespace
