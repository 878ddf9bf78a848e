/*
 * Tests of the Input and Units commands and the values they store. Each value keeps its number and
 * unit text as typed, and is converted into the active unit system only when it is read, so
 * changing the unit system changes the numbers read back. Each test starts from a reset session
 * and symbol table with m, q and L declared. Helpers feed command text as writable buffers, and a
 * MessageLog records the numbered messages each step prints. ConsoleCapture and ConsoleInput stand
 * in for the console, so prompts are answered from fixed text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interpreter/input/input_command.h"
#include "interpreter/input/input_defaults.h"
#include "interpreter/input/input_listing.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/input/input_values.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/units/unit_system.h"
#include "support/message_log.h"
#include "support/test_session.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Independent values: the international foot and pound, standard gravity.
constexpr double kFoot = 0.3048;
constexpr double kSlug = 0.45359237 * 9.80665 / kFoot;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    ResetSymbolTable();
    // The symbol table is reset first, so these pointers are fresh in every test and no value or
    // unit text carries over from the test before.
    m_ = CreateDeclaredSymbol(kKindConstant, "m", 0, false);
    q_ = CreateDeclaredSymbol(kKindVariable, "q", 0, false);
    L_ = CreateDeclaredSymbol(kKindConstant, "L", 1, false);  // declared not negative
  }
  void TearDown() override { ResetSessionForTest(); }

  // Runs the Input command on a copy of the text.
  static uint8_t Input(const std::string& text) {
    // The command gets its own null-terminated, mutable copy, so the caller's string is never
    // handed to it.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return ExecuteInputCommand(buffer.data());
  }
  static uint8_t Units(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return ExecuteUnitsCommand(buffer.data());
  }
  // Passes true for applying the factor, so the result is in the active unit system; factor, when
  // given, receives the multiplier that was used.
  static double Number(Symbol* s, double* factor = nullptr, bool report = false) {
    return GetInputNumericValue(s, nullptr, nullptr, InputTextMode::kDefault, nullptr, factor, true, report);
  }

  ConsoleCapture console_;
  // Empty console input: a prompt that no test answers meets end of input at once instead of
  // waiting.
  ConsoleInput noAnswers_{""};
  Symbol* m_ = nullptr;
  Symbol* q_ = nullptr;
  Symbol* L_ = nullptr;
};

TEST_F(InputTest, ValuesWithUnitsAreStoredAsTypedAndConvertedIntoTheActiveSystem) {
  MessageLog log;
  EXPECT_EQ(Input("m=2 kg, tFinal=5, q=30 deg, L=3 ft"), 1);
  EXPECT_STREQ(GetInputValueTextOfQuantity(m_, nullptr), "2");
  EXPECT_STREQ(m_->unitsText, "kg");
  EXPECT_STREQ(q_->unitsText, "deg");
  EXPECT_EQ(GetInputState().unitsStyle, UnitsStyle::kWithInputValues);

  double factor = -1;
  // In the default SI system kg needs no conversion, so the factor is exactly 1.
  EXPECT_EQ(Number(m_, &factor), 2.0);
  EXPECT_EQ(factor, 1.0);
  // 30 deg × π/180 = π/6 ≈ 0.5236 radian, with factor π/180 ≈ 0.01745.
  EXPECT_NEAR(Number(q_, &factor), kPi / 6, 1e-15);
  EXPECT_NEAR(factor, kPi / 180, 1e-17);
  // 3 ft × 0.3048 = 0.9144 m.
  EXPECT_NEAR(Number(L_), 3 * kFoot, 1e-15);
  EXPECT_EQ(Number(GetBuiltinSymbols().tFinal), 5.0);
  // Not applying the factor gives the number as typed; reporting refuses to guess (272).
  EXPECT_EQ(GetInputNumericValue(q_, nullptr, nullptr, InputTextMode::kDefault, nullptr, nullptr, false, false), 30);
  // Message 272 carries the command names, then the name, typed value and units, then the factor,
  // the converted value and the target unit.
  EXPECT_EQ(Number(q_, nullptr, true), kNoInputValueMarker);
  ASSERT_TRUE(log.Has("272"));
  EXPECT_EQ(log.ArgumentsOf("272"), (std::vector<std::string>{"Input", "InputNoConversion", "InputWithConversion",
                                                              "q", "30", "deg", "0.01745329", "0.5235988", "radian"}));

  // In slug, ft, sec the same texts convert by other factors.
  ASSERT_FALSE(SetUnitSystem(GetUnitSystemState().userSystem, "slug", "ft", "sec"));
  // 2 kg / 14.5939 ≈ 0.137 slug; ft is the base length here, so L reads back exactly 3.
  EXPECT_NEAR(Number(m_), 2 / kSlug, 1e-12);
  EXPECT_EQ(Number(L_), 3.0);
  EXPECT_NEAR(Number(q_), kPi / 6, 1e-15);
}

TEST_F(InputTest, UnitsThatCannotBeReadGiveNoNumber) {
  ASSERT_EQ(Input("m=2 kg"), 1);
  SetSymbolUnitsText(*m_, "parsnips");  // as an older session could have left it
  MessageLog log;
  double factor = -1;
  // An unreadable unit text gives the marker instead of a number and a factor of 0, so no caller
  // can use a guessed conversion.
  EXPECT_EQ(Number(m_, &factor), kNoInputValueMarker);
  EXPECT_EQ(factor, 0.0);
  EXPECT_TRUE(log.Has("455"));
  EXPECT_EQ(log.ArgumentsOf("462"), std::vector<std::string>{"m"});
  double quantityFactor = -1;
  EXPECT_FALSE(GetQuantityUnitsFactor(*m_, &quantityFactor));
  // Typed with the value, the same text refuses the item and keeps the old value.
  log.Clear();
  // Result 0 means the item is refused; the stored value 2 stays.
  EXPECT_EQ(Input("m=3 parsnips"), 0);
  EXPECT_EQ(log.ArgumentsOf("455"), std::vector<std::string>{"parsnips"});
  EXPECT_TRUE(log.Has("461"));
  EXPECT_STREQ(GetInputValueTextOfQuantity(m_, nullptr), "2");
  // Two units written together are pointed to their product, not to a prefix of another case.
  log.Clear();
  EXPECT_EQ(Input("m=5 Nm"), 0);
  EXPECT_EQ(log.ArgumentsOf("991"), (std::vector<std::string>{"N*m", "Nm"}));
  EXPECT_FALSE(log.Has("601"));
  // A name that reads two ways is named with both readings.
  log.Clear();
  EXPECT_EQ(Input("m=5 kgs"), 0);
  EXPECT_EQ(log.ArgumentsOf("990"),
            (std::vector<std::string>{"kgs", "kilogravity (acceleration)", "kilogram (mass)"}));
  EXPECT_FALSE(log.Has("455"));
}

TEST_F(InputTest, DefaultsOfTheIntegrationParameters) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  const struct {
    Symbol* symbol;
    const char* name;
    const char* text;
  } defaults[] = {
      {b.tInitial, nullptr, "0.0"},   {b.tFinal, nullptr, "10.0"},  {b.tStep, nullptr, "0.05"},
      {b.absError, nullptr, "1.0E-05"}, {b.relError, nullptr, "1.0E-08"}, {nullptr, "printIntScreen", "1"},
      {nullptr, "PRINTINTFILE", "1"},
  };
  for (const auto& d : defaults) {
    SCOPED_TRACE(d.text);
    // The last two rows look the value up by name; the capitalised PRINTINTFILE is still expected
    // to give 1.
    EXPECT_STREQ(GetInputValueText(d.symbol, d.name, nullptr, InputTextMode::kDefault, nullptr), d.text);
  }
  // The step follows the span; the note on assigning tStep gives the same value.
  GetSettings().autoOverwrite = kOn;
  // The default step is the span over 200: tFinal 5 − tInitial 1 = 4 gives 0.02, and the built-in
  // default span of 10 gives 0.05.
  ASSERT_EQ(Input("tFinal=5, tInitial=1"), 1);
  EXPECT_EQ(GetDefaultStepText(), "0.02");
  EXPECT_EQ(GetIntegrationNoticeDefaultText(*b.tStep), "0.02");
  // tInitial is still 1, so the span is 0 and the step falls back to 0.05 instead of 0.
  ASSERT_EQ(Input("tFinal=1"), 1);  // an empty span still steps
  EXPECT_EQ(GetDefaultStepText(), "0.05");
  ASSERT_EQ(Input("tFinal=-3"), 1);
  // A negative span gives a negative step: (−3 − 1)/200 = −0.02.
  EXPECT_EQ(GetDefaultStepText(), "-0.02");
  // The span is taken in the unit system: 2 minutes from 0 seconds.
  ASSERT_EQ(Input("tInitial=0 s, tFinal=2 min"), 1);
  // 2 min is 120 s in SI, and 120/200 = 0.6.
  EXPECT_EQ(GetDefaultStepText(), "0.6");
  GetSettings().digits = 2;
  // The default relError follows the digits setting; with 2 digits it is 1.0E-04.
  EXPECT_EQ(GetDefaultRelErrorText(), "1.0E-04");
  EXPECT_EQ(GetRelErrorInputValue(), 1e-4);
}

TEST_F(InputTest, ChecksOfTheValues) {
  const struct {
    const char* text;
    uint8_t result;
    const char* message;  // printed
  } cases[] = {
      {"printIntScreen=2.5", 0, "086"}, {"printIntFile=-1", 0, "086"}, {"printIntFile=3", 1, nullptr},
      {"relError=-1", 0, "268"},        {"relError=0.2", 1, "271"},     {"absError=0", 0, "269"},
      {"absError=1e-20", 1, "263"},     {"tStep=0", 0, "269"},          {"tStep=-0.1", 0, "962"},
      {"L=-2", 1, "276"},               {"nothing=1", 0, "082"},        {"m", 0, "083"},
      {"m=", 0, "083"},                 {"m=1, x=2", 0, "993"},         {"m=2 kg*m/s^2 extra", 0, "455"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Set for each case so that assigning a name a second time overwrites without asking. A result
    // of 1 together with a message means the value was accepted with a warning.
    GetSettings().autoOverwrite = kOn;
    MessageLog log;
    EXPECT_EQ(Input(c.text), c.result);
    if (c.message) {
      EXPECT_TRUE(log.Has(c.message));
    }
  }
  // Only accepted values are stored: printIntFile keeps 3 from its accepted case, and relError
  // keeps 0.2 after −1 was refused.
  EXPECT_STREQ(GetInputValueTextOfQuantity(nullptr, "printIntFile"), "3");
  EXPECT_STREQ(GetInputValueTextOfQuantity(GetBuiltinSymbols().relError, nullptr), "0.2");
  // A step stored first, then a span of the other sign: the step is kept with a warning.
  MessageLog log;
  ASSERT_EQ(Input("tStep=0.1"), 1);
  EXPECT_EQ(Input("tFinal=-1"), 1);
  EXPECT_TRUE(log.Has("273"));
}

TEST_F(InputTest, TheTwoUnitsStylesExcludeEachOther) {
  MessageLog log;
  ASSERT_EQ(Input("m=2 kg"), 1);
  // A Units assignment after Input with units is refused once (457), and q gets no units.
  EXPECT_EQ(Units("q=deg"), 0);
  EXPECT_EQ(log.Count("457"), 1u);
  EXPECT_EQ(q_->unitsText, nullptr);

  // Clearing the input state clears the chosen style, so the Units command is accepted next.
  ResetInputState();
  log.Clear();
  ASSERT_EQ(Units("q=deg, L=ft"), 1);
  EXPECT_STREQ(L_->unitsText, "ft");
  EXPECT_TRUE(AreUnitsAssignmentsInForce());
  // Under UNITS assignments, Input refuses a value that carries units, but takes a plain number.
  EXPECT_EQ(Input("m=3 kg"), 0);
  EXPECT_EQ(Input("q=30"), 1);
  EXPECT_EQ(log.Count("457"), 2u);  // the notice of the style, then the refusal
  EXPECT_TRUE(RefuseWhileUnitsAssignmentsInForce());
  // UNITS texts are labels: only degrees convert.
  EXPECT_NEAR(Number(q_), kPi / 6, 1e-15);
  ASSERT_EQ(Input("L=3"), 1);
  // ft assigned by UNITS is only a label, so 3 reads back as 3 even in SI.
  EXPECT_EQ(Number(L_), 3.0);
}

TEST_F(InputTest, ListingsInTheirExactFormat) {
  GetSettings().autoOverwrite = kOn;
  ASSERT_EQ(Input("m=2 kg, q=-30 deg, tFinal=5, printIntScreen=0"), 1);
  // Discards what the Input command printed, so that only the listing is compared.
  console_.Take();
  ListInputAssignments();
  EXPECT_EQ(console_.Take(),
            " \n"
            "INPUT has been assigned as follows:\n"
            " m                         2                       kg\n"
            " q                        -30                      deg\n"
            " tFinal                    5                       second\n"
            " printIntScreen            0\n");
  MessageLog log;
  // With no UNITS assignments, the listing prints nothing but message 027 and returns false.
  EXPECT_FALSE(ListUnitsAssignments());
  EXPECT_EQ(log.ArgumentsOf("027"), std::vector<std::string>{"UNITS"});

  ResetInputState();
  ASSERT_EQ(Units("m=slug, tFinal=min"), 1);
  console_.Take();
  EXPECT_TRUE(ListUnitsAssignments());
  // The column widths are part of what is checked; names without units end in padding only.
  EXPECT_EQ(console_.Take(),
            "\n UNITS have been assigned as follows:\n"
            " t                        \n"
            " L                        \n"
            " m                        slug\n"
            " q                        deg\n"
            " tInitial                 \n"
            " tFinal                   min\n"
            " tStep                    \n"
            " absError                 \n");
}

TEST_F(InputTest, OverwritingAsksFirstAndClearInputForgets) {
  ASSERT_EQ(Input("m=2 kg"), 1);
  {
    ConsoleInput answer("n\n");
    // Declining the overwrite still counts as done (1), but the value and units are left as they
    // were.
    EXPECT_EQ(Input("m=3 g"), 1);  // declined: kept, and still done
  }
  EXPECT_STREQ(GetInputValueTextOfQuantity(m_, nullptr), "2");
  EXPECT_STREQ(m_->unitsText, "kg");
  {
    ConsoleInput answer("y\n");
    MessageLog log;
    EXPECT_EQ(Input("m=3 g"), 1);
    // Message 699 names the new value with its units.
    EXPECT_EQ(log.ArgumentsOf("699"), (std::vector<std::string>{"m", "3", "g"}));
    EXPECT_FALSE(log.Has("163"));  // one question covers value and units
  }
  EXPECT_STREQ(m_->unitsText, "g");
  MessageLog log;
  // The := form overwrites without asking and prints note 164 instead.
  EXPECT_EQ(Input("m:=4 kg"), 1);
  EXPECT_TRUE(log.Has("164"));
  std::vector<char> names{'m', ',', 'q', '\0'};
  // ClearInput takes a comma list of names; it removes both the value text and the unit text.
  EXPECT_EQ(ExecuteClearInputCommand(names.data()), 1);
  EXPECT_EQ(GetInputValueTextOfQuantity(m_, nullptr), nullptr);
  EXPECT_EQ(m_->unitsText, nullptr);
}

TEST_F(InputTest, PromptForAMissingValueKeepsTypedUnitsForTheSession) {
  {
    // The first line is no value, so the question is asked again (274 twice); the second line is
    // split into the value 7 and the units lbm.
    ConsoleInput typed("oops\n7 lbm\n");
    MessageLog log;
    const char* units = nullptr;
    EXPECT_STREQ(GetInputValueText(m_, nullptr, nullptr, InputTextMode::kPromptMissing, &units), "7");
    EXPECT_STREQ(units, "lbm");
    EXPECT_EQ(log.Count("274"), 2u);  // asked again after the line that is no value
  }
  ResetCommandScratch();
  // Clearing the command scratch leaves the prompted units on the symbol; the session list keeps
  // its own copy of the text until it is cleared.
  EXPECT_STREQ(m_->unitsText, "lbm");
  ASSERT_EQ(GetInputState().promptedUnits.count, 1u);
  EXPECT_STREQ(*ElementAt<const char*>(GetInputState().promptedUnits, 0), "lbm");
  ClearPromptedUnitsList();
  EXPECT_EQ(GetInputState().promptedUnits.count, 0u);
  // At the end of input the default is taken; noting defaults closes with 265.
  EXPECT_STREQ(GetInputValueText(L_, nullptr, "1.5", InputTextMode::kPromptMissing, nullptr), "1.5");
  MessageLog log;
  EXPECT_STREQ(GetInputValueText(q_, nullptr, "0.0", InputTextMode::kNoteDefault, nullptr), "0.0");
  // A call with neither symbol nor name ends the run of noted defaults; only then does 267 list q
  // with its default, followed by 265.
  GetInputValueText(nullptr, nullptr, nullptr, InputTextMode::kDefault, nullptr);
  EXPECT_EQ(log.ArgumentsOf("267"), (std::vector<std::string>{"q", "0.0"}));
  EXPECT_EQ(log.ArgumentsOf("265"), std::vector<std::string>{"Input"});
}

}  // namespace

namespace {

TEST_F(InputTest, InputFunctionDeclaredValuesAndNotes) {
  ASSERT_EQ(Input("q=30 deg, absError=1E-12"), 1);
  // The second argument picks the form: 0 gives the number as typed, 1 gives it converted, and 2
  // refuses with 272 as reading with reporting does.
  ExprNode* typed = EvaluateInputFunction("q", 0);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Number(), 30.0);
  ExprNode* converted = EvaluateInputFunction("q", 1);
  ASSERT_NE(converted, nullptr);
  EXPECT_NEAR(converted->Number(), kPi / 6, 1e-15);
  MessageLog log;
  EXPECT_EQ(EvaluateInputFunction("q", 2), nullptr);
  EXPECT_TRUE(log.Has("272"));
  // 829 names both tolerances and their texts, since absError is far below relError.
  WarnAbsErrorTooSmall();  // relError's default 1.0E-08 is far above 1E-12
  EXPECT_EQ(log.ArgumentsOf("829"), (std::vector<std::string>{"absError", "1E-12", "relError", "1.0E-08"}));

  EXPECT_EQ(FormatUnitConversionNote("x", "0.5", "kg", "500", "g"),
            "Note: x = 0.5 kg  was converted from  x = 500 g.\n");
  EXPECT_EQ(FormatUnitConversionNote("x", "2", "", "2", "kg*deg"), "Note: x = 2  was converted from  x = 2 kg*deg.\n");
  EXPECT_EQ(FormatAlternativeValueText("x", "500", "g"), "       %  or  x = 500 g.");

  const struct {
    const char* item;
    bool withUnits;
    bool ok;
    const char* value;
    const char* units;
    const char* message;
  } items[] = {
      {"m", true, true, nullptr, nullptr, nullptr},
      {"m = 2 kg", true, true, "2", "kg", nullptr},
      {"m = 2", true, true, "2", nullptr, "144"},
      {"m =", true, false, nullptr, nullptr, "139"},
      {"m = 2 kg", false, false, nullptr, nullptr, "139"},
  };
  for (const auto& c : items) {
    SCOPED_TRACE(c.item);
    std::string text = c.item;
    char* value = nullptr;
    char* units = nullptr;
    log.Clear();
    // On success the item text is cut back to the bare name, and value and units point at the
    // parsed parts. Without a units pointer, any unit text is refused with 139.
    EXPECT_EQ(ParseDeclaredValue("Constant", text.data(), &value, c.withUnits ? &units : nullptr, "kg"), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(log.Has(c.message));
      continue;
    }
    EXPECT_STREQ(text.c_str(), "m");
    EXPECT_STREQ(value, c.value);
    EXPECT_STREQ(units, c.units);
    if (c.message) {
      EXPECT_EQ(log.ArgumentsOf(c.message), (std::vector<std::string>{"m", "2", "kg"}));
    }
  }
  // A number without units takes the system's unit of the declared dimensions; with none
  // declared it is a plain number, and no unit is named.
  const struct {
    const char* declared;
    const char* message;
    std::vector<std::string> arguments;
  } assumed[] = {
      {nullptr, "604", {"k", "2"}},
      {"", "604", {"k", "2"}},
      {"N/m", "144", {"k", "2", "kg/second^2"}},
      {"m/s^2", "144", {"k", "2", "meter/second^2"}},
  };
  // Exactly one of 144 and 604 is expected per case: 604 when no dimensions are declared (none or
  // empty), otherwise 144 with the system unit, for example N/m as kg/second^2 in SI.
  for (const auto& c : assumed) {
    SCOPED_TRACE(c.declared ? c.declared : "(none)");
    std::string text = "k = 2";
    char* value = nullptr;
    char* units = nullptr;
    log.Clear();
    EXPECT_TRUE(ParseDeclaredValue("Constant", text.data(), &value, &units, c.declared));
    EXPECT_EQ(log.ArgumentsOf(c.message), c.arguments);
    EXPECT_EQ(log.Count("144") + log.Count("604"), 1u);
  }
}

}  // namespace
