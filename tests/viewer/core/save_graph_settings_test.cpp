// The save-graph dialog's remembered settings: sizes, unit conversions and proposed names.
#include "viewer/core/save_graph_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerSaveGraphSettings, UnitConversionsDropTheRoundingNoise) {
  struct Case { double value; bool toCentimetres; const char* expected; };
  const Case cases[] = {{12.7, false, "5.0"}, {5.0, true, "12.7"}, {3.5, true, "8.89"},
                        {1.0, false, "0.393701"}, {2.54, false, "1.0"}, {7.0, true, "17.78"}};
  for (const Case& c : cases) {
    const QString text = c.toCentimetres ? QxSaveGraphUnits::CentimetresFromInches(c.value)
                                         : QxSaveGraphUnits::InchesFromCentimetres(c.value);
    EXPECT_EQ(text, c.expected) << c.value;
  }
  EXPECT_EQ(QxSaveGraphUnits::SizeText(839.6, true), "840");
  EXPECT_EQ(QxSaveGraphUnits::SizeText(3.5, false), "3.5");
}

TEST(ViewerSaveGraphSettings, SizesComeFromDefaultsThenRememberedValidTextsThenScaling) {
  QxSaveGraphRemembered::Reset();
  QxSaveGraphRemembered& r = QxSaveGraphRemembered::Get();
  using F = QxSaveFormat;
  // Nothing is chosen at first on this system.
  EXPECT_EQ(r.myInitialFormat, F::None);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Pdf, true, false, false, 2, 2), 5.0);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Ps, true, true, false, 1, 1), 7.0);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Ps, true, false, false, 1, 1), 10.0);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Png, false, false, true, 1, 1.5), 720);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Png, true, false, true, -1, 1), 840);  // factor not above 0
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Svg, true, false, true, 1.0007, 1), 841);
  EXPECT_DOUBLE_EQ(r.GetWidthHeightDimensionWithScaling(F::Eps, false, false, true, 1, 1.1), 3.85);

  r.RememberSize(F::Png, false, "640", "abc");
  r.RememberSize(F::Gif, false, "12.5", "300");  // pixels must be whole
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Jpg, true, false, false, 1, 1), 640);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Jpg, false, false, false, 1, 1), 300);
  r.RememberSize(F::Ps, true, "6", "0");
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Ps, true, true, false, 1, 1), 6.0);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Ps, false, true, false, 1, 1), 10.0);
  EXPECT_EQ(r.GetWidthHeightDimensionWithScaling(F::Ps, true, false, false, 1, 1), 10.0);  // landscape apart
}

TEST(ViewerSaveGraphSettings, ProposedNamesAndFonts) {
  QxSaveGraphRemembered::Reset();
  QxSaveGraphRemembered& r = QxSaveGraphRemembered::Get();
  EXPECT_EQ(r.GetProposedGraphicsFileName(QxSaveFormat::Png), "someFilename.png");
  r.myPreviousSaveGraphicsShortFileNameNoSuffix = "orbit";
  r.myPreviousSaveGraphicsFileNameSuffix = "PNG";
  EXPECT_EQ(r.GetProposedGraphicsFileName(QxSaveFormat::Png), "orbit.png");
  EXPECT_EQ(r.GetProposedGraphicsFileName(QxSaveFormat::Eps), "someFilename.eps");
  EXPECT_EQ(r.GetProposedGnuplotFileName(), "someFilenameWithCommandsForGnuplot.txt");
  r.myPreviousSaveGnuplotShortFileName = "orbit.txt";
  EXPECT_EQ(r.GetProposedGnuplotFileName(), "orbitGnuplot.txt");
  r.myPreviousSaveGnuplotShortFileName = "orbitGNUPLOT.txt";
  EXPECT_EQ(r.GetProposedGnuplotFileName(), "orbitGNUPLOT.txt");
  EXPECT_EQ(r.GetProposedBestFitLogFileName(), "someBestFit.log");
  EXPECT_EQ(r.GetProposedGraphicsFolder("/data"), "/data");
  r.myPreviousSaveGraphicsDirectoryName = "/graphs";
  EXPECT_EQ(r.GetProposedGraphicsFolder("/data"), "/graphs");
  EXPECT_EQ(r.GetFont(QxSaveFormat::Pdf), (QxPlotFont{"Times", 0, 12}));
  EXPECT_EQ(r.GetFont(QxSaveFormat::TerminalWindow), (QxPlotFont{"Times", 1, 14}));
  EXPECT_FALSE(r.GetFont(QxSaveFormat::Gif));
  EXPECT_FALSE(QxSaveGraphFormats::IsFormatAvailable(QxSaveFormat::Ai));
  EXPECT_TRUE(QxSaveGraphFormats::IsFormatAvailable(QxSaveFormat::Pdf));
}

}  // namespace
