// The quick rejection of names that begin like no word of the language, against the whole
// keyword chain: over every word written in the recognisers' sources and its forms (case,
// Get/Set/Apply in front, plural, singular, numbered, axis, unit and ODE suffixes, every
// beginning of it), over random names, in both dialects and after the independent variable
// is renamed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/declarations/builtin_names.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "support/test_session.h"
#include "symbolic/builtins/keyword_chain.h"
#include "symbolic/builtins/reserved_word_starts.h"

namespace {

// The string literals of a C++ source text (comments and character literals skipped).
std::vector<std::string> StringLiterals(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (text[i] == '\'') {
      i += text.compare(i, 4, "'\\''") == 0 ? 4 : text.compare(i + 1, 1, "\\") == 0 ? 4 : 3;
    } else if (text[i] == '"') {
      std::string literal;
      for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        literal += text[i];
      }
      ++i;
      out.push_back(literal);
    } else {
      ++i;
    }
  }
  return out;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every word the recognisers and the words of the language are written with: all literals
// of the folders that hold recognisers, and the keyword constants of every header.
std::set<std::string> WordsOfTheSources() {
  namespace fs = std::filesystem;
  const fs::path root = KINETRA_SOURCE_DIR;
  std::set<std::string> words;
  for (const char* folder : {"interpreter/keywords", "interpreter/commands", "interpreter/settings",
                             "interpreter/dispatch", "interpreter/units", "symbolic/builtins", "mechanics/rotations"}) {
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      for (std::string& w : StringLiterals(ReadFile(entry.path()))) words.insert(std::move(w));
    }
  }
  for (const char* folder : {"interpreter", "symbolic", "mechanics", "codegen"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".h") continue;
      const std::string text = ReadFile(entry.path());
      for (size_t at = text.find("inline constexpr char k"); at != std::string::npos;
           at = text.find("inline constexpr char k", at + 1)) {
        const size_t open = text.find('"', at);
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close != std::string::npos) words.insert(text.substr(open + 1, close - open - 1));
      }
    }
  }
  return words;
}

// The word and the forms the recognisers build from a word (letter case aside: every
// recogniser ignores it, and each word is tried as written, in lower and in upper case).
void AddFormsOf(const std::string& w, std::set<std::string>* forms) {
  std::string lower = w;
  std::string upper = w;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  forms->insert({w, upper});
  std::vector<std::string> cores = {lower};
  if (w.size() > 1) cores.push_back(lower.substr(0, w.size() - 1));
  if (w.size() > 3) cores.push_back(lower.substr(3));
  if (w.size() > 4) cores.push_back(lower.substr(3, w.size() - 4));
  for (const std::string& core : cores) {
    for (const char* prefix : {"", "get", "set", "apply", "reset"}) {
      for (const char* suffix : {"", "s", "1", "12", "x", "positivey", "degrees", "ode", "sodes", "'", "_"}) {
        forms->insert(prefix + core + suffix);
      }
    }
  }
  // Every beginning, and every beginning with one more character that no word has there.
  for (size_t n = 1; n < w.size(); ++n) {
    forms->insert(lower.substr(0, n));
    forms->insert(lower.substr(0, n) + "q");
    forms->insert(lower.substr(0, n) + "7");
  }
}

class ReservedWordStartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    ResetSymbolTable();
  }
  void TearDown() override {
    GetSettings().legacyDefaults = false;
    ResetMemoryForTest();
  }
  // Where the quick test rejects a word, the whole chain must give what the quick way gives
  // (nothing, unless the word is the independent variable's name); where it does not, the
  // quick way is the chain itself. Returns how many words were rejected.
  template <class Words>
  static size_t ExpectSameAnswers(const Words& words) {
    size_t rejected = 0;
    for (const std::string& w : words) {
      if (MayBeKeywordChainWord(w.c_str())) continue;
      ++rejected;
      const char* full = GetReservedNameKeywordFromChain(w.c_str());
      EXPECT_EQ(GetReservedNameKeyword(w.c_str()), full) << "rejected quickly, yet reserved: " << w;
    }
    return rejected;
  }
  static std::vector<std::string> RandomNames(unsigned seed, size_t count) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr char kOthers[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_'";
    std::mt19937 random(seed);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
      std::string name(1, kLetters[random() % (sizeof kLetters - 1)]);
      const size_t length = random() % 9;
      for (size_t k = 0; k < length; ++k) name += kOthers[random() % (sizeof kOthers - 1)];
      names.push_back(name);
    }
    return names;
  }
};

TEST_F(ReservedWordStartsTest, EveryWordOfTheSourcesAndItsFormsGetTheChainsAnswer) {
  std::set<std::string> words;
  const std::set<std::string> sourceWords = WordsOfTheSources();
  ASSERT_GT(sourceWords.size(), 1000u);
  for (const std::string& w : sourceWords) {
    if (!w.empty() && w.size() <= 60) AddFormsOf(w, &words);
  }
  const size_t rejected = ExpectSameAnswers(words);
  EXPECT_GT(rejected, 5000u) << "of " << words.size();  // the quick test does reject some
  GetSettings().legacyDefaults = true;
  ExpectSameAnswers(words);
}

TEST_F(ReservedWordStartsTest, RandomNamesGetTheChainsAnswer) {
  const std::vector<std::string> names = RandomNames(20261217, 4000);
  const size_t rejected = ExpectSameAnswers(names);
  EXPECT_GT(rejected, names.size() / 2);
  GetSettings().legacyDefaults = true;
  ExpectSameAnswers(names);
}

TEST_F(ReservedWordStartsTest, TheIndependentVariableIsReservedUnderEveryName) {
  // The names models give their bodies and coordinates, which the quick test rejects.
  const std::vector<std::string> modelNames = {"A1",  "A20", "q0", "u12", "mC",  "L",   "m",
                                               "g",   "I",   "k",  "x1",  "d2",  "A1cm", "B7o"};
  for (const std::string& name : modelNames) {
    EXPECT_FALSE(MayBeKeywordChainWord(name.c_str())) << name;
    EXPECT_EQ(GetReservedNameKeyword(name.c_str()), nullptr) << name;
  }
  std::vector<std::string> names = RandomNames(7, 1000);
  names.insert(names.end(), modelNames.begin(), modelNames.end());
  names.push_back("t");
  for (const char* renamed : {"tau", "A1", "q0", "Qz_9", "zorg"}) {
    ASSERT_EQ(DeclareIndependentVariable("IndependentVariable", renamed), 1) << renamed;
    ASSERT_NE(GetReservedNameKeyword(renamed), nullptr) << renamed;
    names.push_back(renamed);
    ExpectSameAnswers(names);
  }
}

TEST_F(ReservedWordStartsTest, WordsOutsideTheNameAlphabetGoToTheChain) {
  for (const char* word : {"", "-", "[", ">>", "0>>", ":=", "%%", "gnuplot.exe", "-Body1", "1abc", "a b", "a-b",
                           "Set=", "x.y"}) {
    EXPECT_TRUE(MayBeKeywordChainWord(word)) << word;
    EXPECT_EQ(GetReservedNameKeyword(word), GetReservedNameKeywordFromChain(word)) << word;
  }
  EXPECT_TRUE(MayBeKeywordChainWord(nullptr));
}

}  // namespace
