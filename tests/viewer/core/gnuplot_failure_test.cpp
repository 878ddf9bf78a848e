// gnuplot's complaints arranged for a dialog: its message before the long path of the command
// file, no line wider than the dialog's measure, and nothing of what it said lost.
#include "viewer/core/gnuplot_failure.h"

#include <gtest/gtest.h>

namespace {

// The arranged form puts gnuplot's message first, then "at line N of", then the file. In the first
// case the path is 112 characters, so it is split after the last slash that fits in 72. That slash
// ends the 44-character directory part, because the next slash would come at column 85. The rest
// is 68 characters.
TEST(ViewerGnuplotFailure, TheMessageComesBeforeThePathWhichIsWrapped) {
  const QString path = QStringLiteral("/tmp/chartix-runtime-a1b2c3/scratch-d4e5f6/") + QString(40, u'x') +
                       QStringLiteral("/_ktGnuplotCommandsTempA.txt");
  const struct {
    QStringList said;
    QStringList arranged;
  } cases[] = {
      {{"\"" + path + "\" line 3: undefined function: foo"},
       {"undefined function: foo", "at line 3 of", "/tmp/chartix-runtime-a1b2c3/scratch-d4e5f6/",
        QString(40, u'x') + "/_ktGnuplotCommandsTempA.txt"}},
      {{"         plot sin(x", "                    ^", "\"c.txt\" line 12: ')' expected"},
       {"')' expected", "         plot sin(x", "                    ^", "at line 12 of  c.txt"}},
      {{"Segmentation fault"}, {"Segmentation fault"}},
      {{"\"a.txt\" line 1: warning: one", "\"a.txt\" line 2: two"},
       {"warning: one", "two", "at line 1 of  a.txt", "at line 2 of  a.txt"}},
  };
  // Lines without a file location, such as the echoed command and its caret, follow the message
  // unchanged. A short path stays on the location line after two blanks. A line with no location
  // passes through alone. With several located lines, all messages come first and then their
  // locations in the same order.
  for (const auto& c : cases) {
    const QStringList arranged = QxGnuplotFailure::ArrangeWhatGnuplotSaid(c.said, 72);
    EXPECT_EQ(arranged.join('\n').toStdString(), c.arranged.join('\n').toStdString());
    // The width is checked line by line, apart from the exact match, so a failure names the line
    // that is too wide.
    for (const QString& line : arranged) EXPECT_LE(line.size(), 72) << line.toStdString();
  }
}

// At width 20 each word line is exactly 20 characters, and the blank at each break does not begin
// the next line. At width 30 the path breaks after the slash at column 28, keeping the slash on
// the first line. Text with no slash or blank is cut hard into 40, 40 and 20 characters. Empty
// text gives one empty line, not an empty list.
TEST(ViewerGnuplotFailure, LongLinesBreakAfterASlashOrAtABlankAndKeepEveryCharacter) {
  const QString words = QStringLiteral("all work and no play makes a long line of gnuplot's words wrap");
  const QString unbroken(100, u'z');
  const QString path = QStringLiteral("/a/bb/ccc/dddd/eeeee/ffffff/ggggggg/hhhhhhhh/iiiiiiiii/jjjjjjjjjj");
  const struct {
    QString text;
    int width;
    QStringList lines;
  } cases[] = {
      {words, 20, {"all work and no play", "makes a long line of", "gnuplot's words wrap"}},
      {path, 30, {"/a/bb/ccc/dddd/eeeee/ffffff/", "ggggggg/hhhhhhhh/iiiiiiiii/", "jjjjjjjjjj"}},
      {unbroken, 40, {QString(40, u'z'), QString(40, u'z'), QString(20, u'z')}},
      {"short", 40, {"short"}},
      {"", 40, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QxGnuplotFailure::WrapLine(c.text, c.width), c.lines) << c.text.toStdString();
  }
}

}  // namespace
