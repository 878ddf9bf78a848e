/*
 * Tests the settings commands. Each keyword, or an older word for it, either stores a value in the
 * shared Settings returned by GetSettings or is refused with a message, and the expected messages
 * are compared in the tag form read from the message file, such as <180 value|Keyword>. Commands
 * reach the settings through ExecuteSetCommand, ExecuteStatement, ApplySettingCommand and
 * LoadDefaultPreferences. Every test starts and ends with a session reset, so settings changed in
 * one test never reach the next. Within the big table, each case sees what the cases before it
 * left.
 */
#include "interpreter/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/defaults_listing.h"
#include "interpreter/settings/preferences.h"
#include "interpreter/settings/set_commands.h"
#include "interpreter/settings/setting_words.h"
#include "support/test_session.h"
#include "tagged_messages.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // The session is reset before the message file is written into this test's temporary folder, so
  // each test starts from start values and gets its messages from that file.
  void SetUp() override {
    ResetSessionForTest();
    folder.Write(kTaggedMessagePath, TaggedMessageFile());
  }
  // Resetting again here keeps a changed setting, such as legacy defaults or a new working
  // directory, from reaching the next test.
  void TearDown() override { ResetSessionForTest(); }

  // The result and the messages of one Set command.
  std::pair<int, std::string> Set(const char* keyword, const char* value) {
    // Discarding earlier output first means the returned text holds only what this one command
    // printed, so an empty string proves the command was silent.
    console.Take();
    // The results seen in the cases are 1 when the value is stored, 0 when it is refused, and 255
    // for a word that is not handled as a setting, such as NoSuchSetting or ConvertUnits with the
    // arguments of the function.
    const int result = ExecuteSetCommand(keyword, value);
    return {result, console.Take()};
  }

  TemporaryWorkingFolder folder;
  ConsoleCapture console;
};

// A setting that holds no word reads as "(null)", so it can still be compared and streamed into a
// failure message without passing a null pointer to the stream.
std::string Word(const char* w) { return w ? w : "(null)"; }

// Both tolerances are written with %g and a comma between them, so absolute 1.0E-9 with relative 0
// gives "1e-09,0".
std::string Tolerances() {
  char text[64];
  const int n =
      std::snprintf(text, sizeof text, "%g,%g", GetSettings().autoEpsilonAbsolute, GetSettings().autoEpsilonRelative);
  // An error from snprintf (n <= 0) or a text cut off at 64 bytes gives the empty string, which no
  // expected value matches.
  return n > 0 && static_cast<size_t>(n) < sizeof text ? text : "";
}

// One Set command and what must follow from it: its result, its exact messages, and the setting
// read back afterwards.
struct SetCase {
  const char* keyword;
  const char* value;
  int result;
  const char* messages;
  // This is read after the command whether or not it succeeded, so a refused command proves the
  // earlier value was kept.
  std::function<std::string()> stored;  // the setting afterwards
  const char* expected;
};

TEST_F(SettingsTest, SetCommandsStoreTheirValuesOrReport) {
  Settings& s = GetSettings();
  // The cases run in order on one Settings object, so the expected value of a refused command is
  // whatever the last accepted case left. For example, "Digit 20" is clamped to 17 with message
  // 776, and the refused "SetDigits 0" then expects 17. Reordering, inserting or removing cases
  // changes those expectations.
  const std::vector<SetCase> cases = {
      {"SetAutoDifferentiate", "on", 1, "", [&] { return Word(s.autoDifferentiate); }, "ON"},
      {"AutoDifferentiate", "maybe", 0, "<110 SetAutoDifferentiate>", [&] { return Word(s.autoDifferentiate); }, "ON"},
      {"SetAutoDifferentiate", nullptr, 0, "<110 SetAutoDifferentiate>", [&] { return Word(s.autoDifferentiate); },
       "ON"},
      {"SetAutoExpress", "OFF", 1, "", [&] { return Word(s.autoExpress); }, "OFF"},
      {"Display", "OFF", 1, "<030 Display|SetScreenDisplay>", [&] { return Word(s.screenDisplay); }, "OFF"},
      {"SetScreenDisplay", "none", 1, "", [&] { return Word(s.screenDisplay); }, "NONE"},
      {"ScreenDisplay", "ON", 1, "", [&] { return Word(s.screenDisplay); }, "ON"},
      {"SetAutoFactoring", "OFF", 1, "", [&] { return Word(s.autoFactor); }, "OFF"},
      {"FACTORING", "OFF", 1, "<029 FACTORING|SetAutoFactor>", [&] { return Word(s.autoFactor); }, "OFF"},
      {"AutoOverwrite", "All", 1, "", [&] { return Word(s.autoOverwrite); }, "ALL"},
      {"OVERWRITE", "ON", 1, "<029 OVERWRITE|SetAutoOverwrite>", [&] { return Word(s.autoOverwrite); }, "ON"},
      {"SetAutoRhs", "sometimes", 0, "<120 SetAutoRhs>", [&] { return Word(s.autoRhs); }, "ON"},
      {"SetAutoRhs", "OFF", 1, "", [&] { return Word(s.autoRhs); }, "OFF"},
      {"SetAutoTaylorSeries", "OFF", 1, "", [&] { return Word(s.autoTaylorSeries); }, "OFF"},
      {"SetAutoTaylorSeries", "ON", 0, "<478 SetAutoTaylorSeries>", [&] { return Word(s.autoTaylorSeries); }, "OFF"},
      {"SetAutoTaylor", "2, x", 255, "", [&] { return Word(s.autoTaylorSeries); }, "OFF"},
      {"AUTOTRIGONOMETRY", "OFF", 1, "", [&] { return Word(s.autoTrigonometry); }, "OFF"},
      {"setautozee", "on", 1, "", [&] { return Word(s.autoZee); }, "ON"},
      {"SetAutoZ", "AUTO", 1, "", [&] { return Word(s.autoZee); }, "AUTO"},
      {"SetAutoZee", "ALL", 0, "<110 SetAutoZee>", [&] { return Word(s.autoZee); }, "AUTO"},
      {"SetBasisSubscripts", "1, b, 3", 1, "", [&] { return std::string(s.basisSubscripts); }, "1b3"},
      {"BasisSubscript", "a,b,c", 1, "", [&] { return std::string(s.basisSubscripts); }, "abc"},
      {"SetBasisSubscripts", "x,y,X", 0, "<254 SetBasisSubscripts>", [&] { return std::string(s.basisSubscripts); },
       "abc"},
      {"SetBasisSubscripts", "x,2,1", 0, "<254 SetBasisSubscripts>", [&] { return std::string(s.basisSubscripts); },
       "abc"},
      {"SetBasisSubscripts", "xy,z,w", 0, "<254 SetBasisSubscripts>", [&] { return std::string(s.basisSubscripts); },
       "abc"},
      {"SetBasisSubscripts", "xyz", 0, "<254 SetBasisSubscripts>", [&] { return std::string(s.basisSubscripts); },
       "abc"},
      {"SetBeepSound", "ON", 1, "", [&] { return Word(s.beepSoundOnError); }, "ON"},
      {"BeepSoundOnError", "loud", 0, "<110 SetBeepSoundOnError>", [&] { return Word(s.beepSoundOnError); }, "ON"},
      {"SetCmSymbol", "G", 1, "", [&] { return Word(s.cmSymbol); }, "G"},
      {"CmSymbol", "mass_centre", 0, "<180 mass_centre|SetCmSymbol>", [&] { return Word(s.cmSymbol); }, "G"},
      {"SetCmSymbol", "Centre12345", 0, "<180 Centre12345|SetCmSymbol>", [&] { return Word(s.cmSymbol); }, "G"},
      {"SetCmSymbol", "c'", 0, "<180 c'|SetCmSymbol>", [&] { return Word(s.cmSymbol); }, "G"},
      {"SetComplex", "OFF", 1, "", [&] { return Word(s.complex); }, "OFF"},
      {"Complex", "yes", 0, "<123 SetComplex>", [&] { return Word(s.complex); }, "OFF"},
      {"Degrees", "ON", 255, "<030 Degrees|ConvertUnits>", [&] { return Word(s.degrees); }, "OFF"},
      // The word that replaces Degrees takes its values; other arguments are the function's.
      {"ConvertUnits", "on", 1, "", [&] { return Word(s.degrees); }, "ON"},
      {"ConvertUnits", "inch, cm", 255, "", [&] { return Word(s.degrees); }, "ON"},
      {"ConvertUnits", "OFF", 1, "", [&] { return Word(s.degrees); }, "OFF"},
      {"SetDigits", "12", 1, "", [&] { return std::to_string(s.digits); }, "12"},
      {"Digit", "20", 1, "<776 SetDigits|17>", [&] { return std::to_string(s.digits); }, "17"},
      {"SetDigits", "0", 0, "<180 0|SetDigits>", [&] { return std::to_string(s.digits); }, "17"},
      {"SetDigits", "five", 0, "<180 five|SetDigits>", [&] { return std::to_string(s.digits); }, "17"},
      {"SetDigits", "-3", 0, "<180 -3|SetDigits>", [&] { return std::to_string(s.digits); }, "17"},
      {"SetLineStepping", "ON", 1, "", [&] { return Word(s.lineStepping); }, "ON"},
      {"STEPPING", "OFF", 1, "<029 STEPPING|SetLineStepping>", [&] { return Word(s.lineStepping); }, "OFF"},
      {"SetLineWidth", "100", 1, "", [&] { return std::to_string(s.lineWidth); }, "100"},
      // 0, the start value, gives each writer its own width back.
      {"LineWidth", "0", 1, "", [&] { return std::to_string(s.lineWidth); }, "0"},
      {"SetLineWidth", "-3", 0, "<180 -3|SetLineWidth>", [&] { return std::to_string(s.lineWidth); }, "0"},
      {"SetLineWidth", "65535", 0, "<070 65535|65535><180 65535|SetLineWidth>",
       [&] { return std::to_string(s.lineWidth); }, "0"},
      {"SetLineWidth", "65534", 1, "", [&] { return std::to_string(s.lineWidth); }, "65534"},
      {"SetLineSpacing", "20", 1, "", [&] { return std::to_string(s.lineSpacing); }, "20"},
      {"SPACING", "0", 1, "<029 SPACING|SetLineSpacing>", [&] { return std::to_string(s.lineSpacing); }, "0"},
      {"SetLineSpacing", "21", 0, "<180 21|SetLineSpacing>", [&] { return std::to_string(s.lineSpacing); }, "0"},
      {"SetPauseOnWarning", "60", 1, "", [&] { return std::to_string(s.pauseOnWarning); }, "60"},
      {"PauseOnWarning", "wait", 1, "", [&] { return std::to_string(s.pauseOnWarning); }, "65535"},
      {"SetPauseOnWarning", "61", 0, "<180 61|SetPauseOnWarning>", [&] { return std::to_string(s.pauseOnWarning); },
       "65535"},
      {"SetPlotInterface", "gnuplot.exe", 1, "", [&] { return Word(s.plotInterface); }, "gnuplot"},
      {"PlotInterface", "chartix", 1, "", [&] { return Word(s.plotInterface); }, "Chartix"},
      {"SetPlotInterface", "OFF", 1, "", [&] { return Word(s.plotInterface); }, "OFF"},
      {"SetPlotInterface", "xterm", 0, "<180 xterm|SetPlotInterface>", [&] { return Word(s.plotInterface); }, "OFF"},
      {"SetDefaults", "Atlantis", 0, "<180 Atlantis|SetDefaults>", [&] { return Word(s.cmSymbol); }, "G"},
      {"SetAutoSimplify", "acos=on, V4=OFF", 1, "", [&] { return Word(s.autoSimplifyAcos) + Word(s.autoSimplifyV4); },
       "ONOFF"},
      {"SetAutoSimplify", "ASIN=ON,ATAN=AUTO,ACOS=OFF", 0, "<138 SetAutoSimplify|ATAN=AUTO>",
       [&] { return Word(s.autoSimplifyAsin) + Word(s.autoSimplifyAtan) + Word(s.autoSimplifyAcos); }, "ONOFFON"},
      {"SIMPLIFY", "V4=AUTO", 1, "<029 SIMPLIFY|SetAutoSimplify>", [&] { return Word(s.autoSimplifyV4); }, "AUTO"},
      {"SetAutoEpsilon", "0.25, 0.125", 1, "", Tolerances, "0.25,0.125"},
      {"AutoEpsilon", "1.0E-9", 1, "", Tolerances, "1e-09,0"},
      {"NoSuchSetting", "ON", 255, "", [] { return std::string(); }, ""},
  };
  // Each failure message names the keyword and the value, because many cases share a keyword.
  for (const SetCase& c : cases) {
    const auto [result, messages] = Set(c.keyword, c.value);
    EXPECT_EQ(result, c.result) << c.keyword << " " << Word(c.value);
    EXPECT_EQ(messages, c.messages) << c.keyword << " " << Word(c.value);
    // The value is read after the messages are checked, so a case whose command had no matching
    // setting compares the empty string with an empty expectation.
    EXPECT_EQ(c.stored(), c.expected) << c.keyword << " " << Word(c.value);
  }
}

// SetAutoSimplify with an empty list, typed alone or with nothing in its parentheses, changes
// none of the rules and says nothing.
TEST_F(SettingsTest, AnEmptyAutoSimplifyListChangesNothing) {
  // The rules are first set to values that are not all alike, so "nothing changed" cannot pass
  // just because every rule already held its start value.
  Settings& s = GetSettings();
  s.autoSimplifyAcos = kOn;
  s.autoSimplifyV4 = kOff;
  // The four rule words are joined into one string in a fixed order, so one comparison covers
  // every rule.
  const auto rules = [&] { return Word(s.autoSimplifyAcos) + Word(s.autoSimplifyAsin) + Word(s.autoSimplifyAtan) + Word(s.autoSimplifyV4); };
  const std::string before = rules();
  // The three spellings go through the full statement parser: the bare keyword, the word without
  // Set, and empty parentheses.
  for (const char* statement : {"SetAutoSimplify", "AutoSimplify", "SetAutoSimplify()"}) {
    console.Take();
    // The statement is copied into a std::string because ExecuteStatement takes a writable
    // character buffer.
    std::string text = statement;
    EXPECT_EQ(ExecuteStatement(text.data()), 1) << statement;
    EXPECT_EQ(console.Take(), "") << statement;
    EXPECT_EQ(rules(), before) << statement;
  }
  // An empty value given straight to the Set command behaves like the typed forms: result 1, no
  // message, no rule changed.
  EXPECT_EQ(Set("SetAutoSimplify", ""), (std::pair<int, std::string>{1, ""}));
  EXPECT_EQ(rules(), before);
}

// With AutoZee ON, AutoRhs ALL is refused with <017>, and the reverse holds as well, so the second
// setting of the pair is never stored.
TEST_F(SettingsTest, AutoZeeOnAndAutoRhsAllExcludeEachOther) {
  EXPECT_EQ(Set("SetAutoZee", "ON"), std::make_pair(1, std::string()));
  EXPECT_EQ(Set("SetAutoRhs", "ALL"), std::make_pair(0, std::string("<017>")));
  // After the refusal autoRhs keeps the value kOn it held before.
  EXPECT_EQ(GetSettings().autoRhs, kOn);
  // Turning AutoZee OFF first lets AutoRhs ALL be accepted. Then AutoZee ON is refused, and
  // autoZee keeps the kOff set just before.
  EXPECT_EQ(Set("SetAutoZee", "OFF").first, 1);
  EXPECT_EQ(Set("SetAutoRhs", "ALL"), std::make_pair(1, std::string()));
  EXPECT_EQ(Set("SetAutoZee", "ON"), std::make_pair(0, std::string("<017>")));
  EXPECT_EQ(GetSettings().autoZee, kOff);
}

TEST_F(SettingsTest, FailedAutoEpsilonKeepsTheTolerancesInForce) {
  // Known tolerances are set first so that each refusal below can be shown to leave them
  // unchanged.
  ASSERT_EQ(Set("SetAutoEpsilon", "0.001, 0.002").first, 1);
  // The message 090 names the value it refuses: here the relative tolerance 0.5, and in the next
  // line the negative -1.
  EXPECT_EQ(Set("SetAutoEpsilon", "0.01, 0.5"), std::make_pair(0, std::string("<090 0.5|SetAutoEpsilon>")));
  EXPECT_EQ(Set("SetAutoEpsilon", "-1"), std::make_pair(0, std::string("<090 -1|SetAutoEpsilon>")));
  EXPECT_EQ(Set("SetAutoEpsilon", "small"), std::make_pair(0, std::string("<180 small|SetAutoEpsilon>")));
  // A text that is not a number gets 180, while three values instead of at most two get 187.
  EXPECT_EQ(Set("SetAutoEpsilon", "1,2,3"), std::make_pair(0, std::string("<187 SetAutoEpsilon>")));
  // Exact comparison of the doubles holds because the stored values were parsed from the same
  // decimal text as these literals.
  EXPECT_EQ(GetSettings().autoEpsilonAbsolute, 0.001);
  EXPECT_EQ(GetSettings().autoEpsilonRelative, 0.002);
}

// SetCompatibility is an older word for SetDefaults and is noted with 029. Legacy defaults change
// the basis subscripts to "123" and the mass-centre symbol to "O".
TEST_F(SettingsTest, LegacyDefaultsChangeSubscriptsSymbolAndOldWords) {
  EXPECT_EQ(Set("SetCompatibility", "vexlor"), std::make_pair(1, std::string("<029 SetCompatibility|SetDefaults>")));
  EXPECT_TRUE(GetSettings().legacyDefaults);
  EXPECT_STREQ(GetSettings().basisSubscripts, "123");
  EXPECT_STREQ(GetSettings().cmSymbol, "O");
  // Older words are silent now, and Degrees is a setting.
  EXPECT_EQ(Set("OVERWRITE", "ON"), std::make_pair(1, std::string()));
  EXPECT_EQ(Set("Degrees", "ON"), std::make_pair(1, std::string()));
  EXPECT_EQ(GetSettings().degrees, kOn);
  // Going back to the Kinetra defaults clears the legacy flag and restores "xyz" and "cm".
  EXPECT_EQ(Set("Default", "Kinetra"), std::make_pair(1, std::string()));
  EXPECT_FALSE(GetSettings().legacyDefaults);
  EXPECT_STREQ(GetSettings().basisSubscripts, "xyz");
  EXPECT_STREQ(GetSettings().cmSymbol, "cm");
}

TEST_F(SettingsTest, WorkingDirectoryWordsChangeTheFolder) {
  // Writing sub/file.txt makes the sub folder that cd moves into.
  folder.Write("sub/file.txt", "x");
  EXPECT_EQ(ApplySettingCommand("cd", "sub", true), 1);
  // A change of folder made this way is recorded in the loop state.
  EXPECT_TRUE(GetLoopState().preferencesChangedDirectory);
  // The quotes around ".." are taken off before the folder is changed, so this goes back up to the
  // test folder.
  EXPECT_EQ(ExecuteSetCommand("SetFolder", "\"..\""), 1);
  // A folder that does not exist is refused under the word SetWorkingDirectory, whatever word was
  // typed.
  EXPECT_EQ(Set("chdir", "no-such-folder"), std::make_pair(0, std::string("<180 no-such-folder|SetWorkingDirectory>")));
}

TEST_F(SettingsTest, ResetSettingsKeepsTheStaticStartValues) {
  // The results of these three Set calls are not checked: they only change settings so that
  // ResetSettings has something to undo.
  Set("SetDigits", "12");
  Set("SetAutoZee", "OFF");
  Set("SetDefaults", "Vexlor");
  GetLoopState().workspaceChangeCounter = 5;
  ResetSettings();
  // Digits stay at 12 after the reset, while autoZee goes back to kAuto, legacy defaults go off,
  // the subscripts return to "xyz" and the change counter goes to 0.
  EXPECT_EQ(GetSettings().digits, 12u);
  EXPECT_EQ(GetSettings().autoZee, kAuto);
  EXPECT_FALSE(GetSettings().legacyDefaults);
  EXPECT_STREQ(GetSettings().basisSubscripts, "xyz");
  EXPECT_EQ(GetLoopState().workspaceChangeCounter, 0u);
}

TEST_F(SettingsTest, DefaultToleranceFollowsTheDigits) {
  // The tolerance text follows the number of digits: the start value gives 1.0E-08, 2 digits give
  // 1.0E-04 and 17 digits give 1.0E-18.
  EXPECT_EQ(DefaultToleranceText(), "1.0E-08");
  GetSettings().digits = 2;
  EXPECT_EQ(DefaultToleranceText(), "1.0E-04");
  GetSettings().digits = 17;
  EXPECT_EQ(DefaultToleranceText(), "1.0E-18");
}

// The preferences file of the working folder: only the preference settings are applied, in
// either form; other settings and shell lines are ignored, bad values reported.
TEST_F(SettingsTest, PreferencesFileOfTheWorkingFolderIsApplied) {
  // The empty file "keep" makes the scratch folder exist before the preferences name it.
  folder.Write("scratch/keep", "");
  // The file mixes both forms, with and without parentheses, and includes a CRLF line ending, a
  // remark, a setting that is not a preference, an out-of-range value and a shell line.
  folder.Write(kPreferencesFileName,
               "% remarks are skipped\n"
               "SetDefaults(Vexlor)\n"
               "SetBeepSoundOnError ON\r\n"
               "SetAutoZee ON\n"
               "SetPauseOnWarning   7\n"
               "SetLineSpacing 99\n"
               "!touch shell-ran\n"
               "SetPlotInterface( gnuplot )\n"
               "setscratchdirectory " +
                   folder.path() + "/scratch\n");
  console.Take();
  LoadDefaultPreferences();
  // The only message is for SetLineSpacing 99, which lies above the 20 accepted in the Set cases.
  // The remark, the shell line and SetAutoZee print nothing.
  EXPECT_EQ(console.Take(), "<180 99|SetLineSpacing>");
  const Settings& s = GetSettings();
  EXPECT_TRUE(s.legacyDefaults);
  EXPECT_EQ(s.beepSoundOnError, kOn);
  // SetAutoZee is not a preference setting, so it is ignored and autoZee keeps its start value
  // kAuto.
  EXPECT_EQ(s.autoZee, kAuto);
  EXPECT_EQ(s.pauseOnWarning, 7u);
  // The refused spacing leaves the start value 0.
  EXPECT_EQ(s.lineSpacing, 0u);
  EXPECT_EQ(s.plotInterface, kGnuplot);
  // The line starting with "!" is not run as a shell command, so no file named shell-ran appears.
  EXPECT_FALSE(folder.Exists("shell-ran"));
  // The first scratch file is made in the folder named by setscratchdirectory, which shows that
  // the path was applied.
  EXPECT_TRUE(folder.Exists("scratch/_ktTmp.00"));
}

}  // namespace
