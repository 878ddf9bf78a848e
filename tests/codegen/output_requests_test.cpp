// Output, OutputPlot and OutputEncode requests: validation, listing and removal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "codegen/codegen_fixture.h"
#include "codegen/output/output_requests.h"

namespace {

using OutputRequestsTest = CodegenTest;

TEST_F(OutputRequestsTest, RequestsAreListedInOrderWithBlanksAfterCommas) {
  Line("Constant x, y, z");
  EXPECT_EQ(Line("Output x, y m"), 1);
  console->Take();
  EXPECT_EQ(Line("Output z"), 1);
  // Two requests of the type: listed after the second was added.
  EXPECT_EQ(console->Take(), "\nOutput 1:  x, y m\nOutput 2:  z\n");
  EXPECT_EQ(CountOutputRequests(kOutputRequest), 2);
  EXPECT_EQ(GetOutputRequest(kOutputRequest, 0)->quantityCount, 2);
}

TEST_F(OutputRequestsTest, ItemsThatAreNoScalarAreRefused) {
  Line("Constant x");
  Line("Vector v");
  struct Case {
    const char* line;
    const char* number;
  } cases[] = {
      {"Output x, v>", "180"},   // a vector
      {"Output x +* 2", "142"},  // fails the syntax check
      {"Output x wobbles", ""},  // a trailing part that is no unit: its own report
  };
  for (const Case& c : cases) {
    log->Clear();
    EXPECT_EQ(Line(c.line), 0) << c.line;
    if (*c.number) {
      EXPECT_TRUE(log->Has(c.number)) << c.line << ": " << Numbers();
    }
  }
  EXPECT_EQ(CountOutputRequests(kOutputRequest), 0);
  EXPECT_EQ(Line("Output 2*x"), 1);  // an expression that evaluates to a scalar
  EXPECT_EQ(Line("Output x m, 2*x cm"), 1);  // units on an item that is not the last
}

// A comma at the end of a request and two commas in a row both leave an item out: each is
// refused with its own message, and nothing is stored.
TEST_F(OutputRequestsTest, ATrailingCommaAndTwoCommasLeaveAnItemOut) {
  Line("Constant x, y");
  struct Case {
    const char* line;
    const char* number;
  } cases[] = {{"Output x, y,", "607"}, {"Output x,", "607"}, {"OutputPlot x ,  ", "607"}, {"Output x,,y", "605"},
               {"Output x, , y", "605"}, {"OutputPlot x, ,y", "605"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    log->Clear();
    EXPECT_EQ(Line(c.line), 0);
    EXPECT_EQ(Numbers(), c.number);
  }
  EXPECT_EQ(log->ArgumentsOf("605"), (std::vector<std::string>{"OutputPlot", "x,,y"}));
  EXPECT_EQ(CountOutputRequests(kOutputRequest) + CountOutputRequests(kOutputPlotRequest), 0);
  log->Clear();
  EXPECT_EQ(Line("Output x,"), 0);
  EXPECT_EQ(log->ArgumentsOf("607"), (std::vector<std::string>{"Output", "x,"}));
  EXPECT_EQ(Line("Output x, y"), 1);
  EXPECT_STREQ(GetOutputRequest(kOutputRequest, 0)->text, "x,y");
}

TEST_F(OutputRequestsTest, MatrixItemIsNotedAndCounted) {
  Line("Constant a, b");
  Line("M = [a, b]");
  EXPECT_EQ(Line("Output M"), 1);
  EXPECT_TRUE(log->Has("036"));
  EXPECT_EQ(GetOutputRequestCountField(0, kCountMatrices), 1);
  EXPECT_EQ(SumOutputRequestCounts(kCountScalars), 0);
  log->Clear();
  EXPECT_EQ(Line("OutputEncode M"), 1);
  EXPECT_FALSE(log->Has("036"));
}

TEST_F(OutputRequestsTest, RemovingAnOutputPlotKeepsTheOutputs) {
  Line("Constant a, b, c, e");
  Line("Output a");
  Line("OutputPlot b");
  Line("Output c");
  Line("OutputPlot e");
  ASSERT_EQ(GetOutputRequestLists().outputs.size(), 4u);
  EXPECT_EQ(Line("ClearOutputPlot 1"), 1);
  EXPECT_EQ(CountOutputRequests(kOutputRequest), 2);
  ASSERT_EQ(CountOutputPlotRequests(), 1);
  EXPECT_STREQ(GetOutputRequest(kOutputPlotRequest, 0)->text, "e");
  EXPECT_STREQ(GetOutputListEntryText(2), "e");
  // A range past the list says how many there are; one that does not read is 181.
  for (const char* range : {"2:3", "1:99", "3"}) {
    log->Clear();
    EXPECT_EQ(Line((std::string("ClearOutput ") + range).c_str()), 0) << range;
    EXPECT_EQ(log->ArgumentsOf("610"), (std::vector<std::string>{"ClearOutput", range, "2", "Output"})) << Numbers();
  }
  for (const char* range : {"0:1", "2:1", "1:x", "-1"}) {
    log->Clear();
    EXPECT_EQ(Line((std::string("ClearOutput ") + range).c_str()), 0) << range;
    EXPECT_EQ(Numbers(), "181") << range;
  }
  EXPECT_EQ(CountOutputRequests(kOutputRequest), 2);
  EXPECT_EQ(Line("ClearOutput 1:2"), 1);
  EXPECT_EQ(CountOutputRequests(kOutputRequest), 0);
}

TEST_F(OutputRequestsTest, ListingWithoutRequestsSaysSo) {
  EXPECT_EQ(ListOutputRequests(kOutputPlotRequest), 0);
  EXPECT_EQ(log->ArgumentsOf("974").at(0), "OutputPlot");
}

}  // namespace

// An assigned expression has no units of its own: the units written after it in a request
// are checked against what its parts measure. Random products of quantities in kg, m and s
// (a derivative in m/s, a function of an angle, an angular rate whose rad the comparison
// leaves out), in units the test spells from the exponents it chose: the right ones are
// taken, one mass too many is refused; an expression whose parts have no units is noted as
// not checked.
TEST_F(OutputRequestsTest, AnAssignedExpressionsUnitsAreCheckedFromItsParts) {
  for (const char* line : {"Variable x', q'", "Constant m, L, dur, c", "Input m = 2 kg, L = 3 m, dur = 5 s, c = 3",
                           "Input x = 0.1 m, x' = 2 m/s, q = 30 deg, q' = 1 rad/s"}) {
    ASSERT_NE(Line(line), 0) << line << " " << Numbers();
  }
  auto unitsText = [](int mass, int length, int time) {
    std::string up, down;
    auto put = [&](const char* unit, int e) {
      if (e == 0) return;
      std::string& side = e > 0 ? up : down;
      if (!side.empty()) side += "*";
      side += unit;
      if (std::abs(e) != 1) side += "^" + std::to_string(std::abs(e));
    };
    put("kg", mass);
    put("m", length);
    put("s", time);
    return (up.empty() ? std::string("1") : up) + (down.empty() ? "" : "/" + (down.find('*') != std::string::npos ? "(" + down + ")" : down));
  };
  std::mt19937 random(69);
  std::uniform_int_distribution<int> exponent(-2, 2);
  int checked = 0;
  for (int i = 0; checked < 30; ++i) {
    const int a = exponent(random), b = exponent(random), t = exponent(random), d = exponent(random);
    const int length = b + d, time = t - d;
    if (a == 0 && length == 0 && time == 0) continue;
    ++checked;
    auto power = [](const char* base, int e) { return std::string(base) + "^(" + std::to_string(e) + ")"; };
    const std::string term = power("m", a) + "*" + power("L", b) + "*" + power("dur", t) + "*" + power("x'", d);
    const std::string name = "E" + std::to_string(i);
    const std::string definition = name + " = 3*" + term + "*sin(q) + " + term + "*(q'*dur)^2";
    ASSERT_EQ(Line(definition.c_str()), 1) << definition << " " << Numbers();
    const std::string right = "Output " + name + " " + unitsText(a, length, time);
    log->Clear();
    EXPECT_EQ(Line(right.c_str()), 1) << definition << "; " << right << " " << Numbers();
    EXPECT_FALSE(log->Has("088")) << right;
    const std::string wrong = "Output " + name + " " + unitsText(a + 1, length, time);
    log->Clear();
    EXPECT_EQ(Line(wrong.c_str()), 0) << definition << "; " << wrong;
    EXPECT_TRUE(log->Has("073")) << wrong << " " << Numbers();
  }
  // Parts without units, or terms that measure different things: not checked, and said.
  for (const char* definition : {"F = c*x", "G = m + L"}) {
    ASSERT_EQ(Line(definition), 1) << Numbers();
  }
  for (const char* request : {"Output F m", "Output G kg"}) {
    log->Clear();
    EXPECT_EQ(Line(request), 1) << request;
    EXPECT_EQ(log->ArgumentsOf("088").at(1), std::string(request).substr(std::string(request).rfind(' ') + 1)) << request;
  }
}
