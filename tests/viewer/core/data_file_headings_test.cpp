#include "viewer/core/data_file_headings.h"

#include "viewer/core/user_messages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace QxDataFileHeadings;

class DataFileHeadingsTest : public ::testing::Test {
 protected:
  QString Write(const char* name, const QByteArray& contents) {
    const QString path = QDir(dir_.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return path;
  }
  QTemporaryDir dir_;
};

// A Kinetra output file as the in-program run writes it: centred titles and units.
const QByteArray kKinetraFile =
    "% FILE: run.1\n"
    "%\n"
    "%       t             x             q\n"
    "%      (s)         (UNITS)        (rad)\n"
    "\n"
    " 0.000000E+00  1.000000E+00 -2.500000E-01\n"
    " 1.000000E-01  9.950000E-01 -2.400000E-01\n";

TEST_F(DataFileHeadingsTest, KinetraHeaderGivesHeadingsAndUnits) {
  auto r = GetColumnHeadingAndUnitStringsFromDataFile(Write("run.1", kKinetraFile));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->headings, QStringList({"t", "x", "q"}));
  ASSERT_TRUE(r->units);
  EXPECT_EQ(*r->units, QStringList({"(s)", "(UNITS)", "(rad)"}));
  EXPECT_EQ(GetHeadingNameAndUnits(r->headings[0], (*r->units)[0]), "t (s)");
  EXPECT_EQ(GetHeadingNameAndUnits(r->headings[1], (*r->units)[1]), "x");

  // A units line with fewer entries than headings: the file reads, without units.
  QByteArray shortUnits = kKinetraFile;
  shortUnits.replace("(UNITS)", "");
  auto s = GetColumnHeadingAndUnitStringsFromNewKtDataFile(Write("short.1", shortUnits));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->headings.size(), 3);
  EXPECT_FALSE(s->units);

  // CRLF line ends are the same file.
  QByteArray crlf = kKinetraFile;
  crlf.replace("\n", "\r\n");
  EXPECT_TRUE(GetColumnHeadingAndUnitStringsFromNewKtDataFile(Write("crlf.1", crlf)));
}

TEST_F(DataFileHeadingsTest, KinetraHeaderDeviationsAreNotThatForm) {
  const struct { const char* from; const char* to; } breaks[] = {
      {"% FILE: run.1", "% FIL: run.1"},          // no file line
      {"%\n%  ", "% x\n%  "},                      // second line not blank
      {"\n\n 0.0", "\nrows\n 0.0"},                // no empty line before the rows
      {"-2.500000E-01\n 1.0", "\n 1.0"},           // first row one number short
      {" 1.000000E+00 -2", " 1.0000x0E+00 -2"},    // first row not numbers
  };
  for (const auto& b : breaks) {
    QByteArray text = kKinetraFile;
    text.replace(b.from, b.to);
    EXPECT_FALSE(GetColumnHeadingAndUnitStringsFromNewKtDataFile(Write("bad.1", text))) << b.to;
  }
  EXPECT_FALSE(GetColumnHeadingAndUnitStringsFromNewKtDataFile(
      Write("cut.1", "% FILE: run.1\n%\n% t\n% (s)\n\n")));
}

TEST_F(DataFileHeadingsTest, LegacyHeaderOfNineLines) {
  const QByteArray legacy =
      " FILE: old.1\n\nAny description line\n\n\n"
      "   time      angle\n"
      "   (sec)     (deg)\n"
      "\n"
      "  0.0E+00   1.5E+00\n";
  auto r = GetColumnHeadingAndUnitStringsFromDataFile(Write("old.1", legacy));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->headings, QStringList({"time", "angle"}));
  ASSERT_TRUE(r->units);
  EXPECT_EQ(*r->units, QStringList({"(sec)", "(deg)"}));
  // Eight lines are not enough.
  EXPECT_FALSE(GetColumnHeadingAndUnitStringsFromOldVexlorDataFile(
      Write("old8.1", legacy.left(legacy.lastIndexOf("  0.0")))));
}

TEST_F(DataFileHeadingsTest, GenericTables) {
  const struct {
    const char* contents;
    QStringList headings;
  } cases[] = {
      // A comment heading line above rows of as many numbers names the columns.
      {"# time x y\n0 1 2\n1 2 3\n", {"time", "x", "y"}},
      // Rows of another width get numbered column names.
      {"# time x y\n0 1 2 3\n", {"Column 1", "Column 2", "Column 3", "Column 4"}},
      // Plain table, commas, several comment characters, blank lines, tabs.
      {"1.5\t2.5\n", {"Column 1", "Column 2"}},
      {"%% a, b_2\n\n1,2\n", {"a", "b_2"}},
      // A line that is neither names nor numbers forgets the candidate headings.
      {"# t v\n# 3 apples\n0 1\n", {"Column 1", "Column 2"}},
      // Negative numbers after a blank are still numbers of their own.
      {"# t v w\n0 -1 -2.5e-3\n", {"t", "v", "w"}},
      // The only data row has no line feed at its end: it is read all the same.
      {"# t v\n0 1", {"t", "v"}},
  };
  for (const auto& c : cases) {
    auto r = GetColumnHeadingAndUnitStringsFromDataFile(Write("table.txt", c.contents));
    ASSERT_TRUE(r) << c.contents;
    EXPECT_EQ(r->headings, c.headings) << c.contents;
    EXPECT_FALSE(r->units) << c.contents;
  }
  for (const char* unreadable : {"", "# only a comment\n", "words and more words\n"})
    EXPECT_FALSE(GetColumnHeadingAndUnitStringsFromDataFile(Write("none.txt", unreadable)))
        << unreadable;
}

TEST_F(DataFileHeadingsTest, UnopenableFileIsReportedOnce) {
  QStringList reported;
  int reports = 0;
  const QString missing = QDir(dir_.path()).filePath("missing.1");
  QxUserMessageHandlerGuard guard([&](const QStringList& lines) {
    reported = lines;
    ++reports;
  });
  EXPECT_FALSE(GetColumnHeadingAndUnitStringsFromDataFile(missing));
  EXPECT_EQ(reports, 1);
  // The whole path and the reason.
  EXPECT_EQ(reported.join('\n').toStdString(),
            ("Error: unable to open file " + missing + "  (No such file or directory).").toStdString());
}

TEST(HeadingNameAndUnits, BoringUnitsAreLeftOut) {
  EXPECT_EQ(GetHeadingNameAndUnits("x", "(m/s)"), "x (m/s)");
  EXPECT_EQ(GetHeadingNameAndUnits("x", "m"), "x m");
  for (const char* boring : {"(UNITS)", "(None)", "dimensionless", "NoUnit", "(noUnits)", "Unit", ""})
    EXPECT_EQ(GetHeadingNameAndUnits("x", boring), "x") << boring;
  EXPECT_EQ(GetHeadingNameAndUnits("", "(s)"), "");
  EXPECT_EQ(GetHeadingNameAndUnits("x", "(Nonesuch)"), "x (Nonesuch)");
}

}  // namespace
