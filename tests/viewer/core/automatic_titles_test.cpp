#include "viewer/core/automatic_titles.h"

#include <gtest/gtest.h>

namespace {

using namespace QxAutomaticTitles;
using Kind = QxCurveTitleCandidate::Kind;

TEST(AutomaticTitles, ConsistentAcrossCurves) {
  const QxCurveTitleCandidate dataT{Kind::Data, "t (s)", "x (m)"};
  const QxCurveTitleCandidate dataT2{Kind::Data, "t (s)", "v (m/s)"};
  const QxCurveTitleCandidate dataTime{Kind::Data, "time", "x (m)"};
  const QxCurveTitleCandidate function{Kind::Function, "t", "sin(t)"};
  const QxCurveTitleCandidate text{Kind::Other, "", ""};
  using Titles = std::pair<QString, QString>;
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({dataT, dataT2}), Titles("t (s)", ""));
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({dataT, dataTime}), Titles("", "x (m)"));
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({function}), Titles("t", "sin(t)"));
  // A function curve after data runs along their x axis: the x title stays theirs, the y title
  // is no longer common.
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({dataT, function}), Titles("t (s)", ""));
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({dataT, dataTime, function}), Titles("", ""));
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({dataT, function, function}), Titles("t (s)", ""));
  // Position 0 decides: a function there while data exist, or a text, gives no titles.
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({function, dataT}), Titles("", ""));
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({text, dataT}), Titles("", ""));
  // Texts later in the list do not matter.
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({dataT, text}), Titles("t (s)", "x (m)"));
  EXPECT_EQ(GetConsistentXYAxisLabelsMaybeWithUnits({}), Titles("", ""));
}

TEST(AutomaticTitles, TypedTitleStopsAutomaticChanges) {
  QString previous;
  EXPECT_EQ(AdjustTextfieldWithAutomaticLabel("", previous, "t (s)"), QString("t (s)"));
  EXPECT_EQ(AdjustTextfieldWithAutomaticLabel("t (s)", previous, "t (s)"), std::nullopt);
  EXPECT_EQ(AdjustTextfieldWithAutomaticLabel("t (s)", previous, ""), QString(""));
  EXPECT_EQ(AdjustTextfieldWithAutomaticLabel("", previous, "x"), QString("x"));
  // The user types his own title: from now on nothing changes it.
  EXPECT_EQ(AdjustTextfieldWithAutomaticLabel("Time", previous, "y"), std::nullopt);
  EXPECT_EQ(previous, kUserHasChangedLabel);
  EXPECT_EQ(AdjustTextfieldWithAutomaticLabel("", previous, "z"), std::nullopt);
}

TEST(AutomaticTitles, LegendFollowsUntilTyped) {
  QString previous;
  EXPECT_EQ(AdjustLegendWithAutomaticText("", previous, "x (m)"), QString("x (m)"));
  EXPECT_EQ(AdjustLegendWithAutomaticText("x (m)", previous, "v"), QString("v"));
  EXPECT_EQ(AdjustLegendWithAutomaticText("mine", previous, "w"), std::nullopt);
  EXPECT_EQ(AdjustLegendWithAutomaticText("mine", previous, "q"), std::nullopt);
  // An emptied legend is the user's choice too.
  QString other = "v";
  EXPECT_EQ(AdjustLegendWithAutomaticText("", other, "w"), std::nullopt);
  EXPECT_EQ(other, kUserHasChangedLabel);
}

}  // namespace
