// Output, OutputPlot and OutputEncode requests: validation, listing and removal.
#include <gtest/gtest.h>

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
