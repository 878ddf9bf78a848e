/*
 * Lays out what gnuplot printed for a dialog: ArrangeWhatGnuplotSaid sorts each line into a
 * located complaint or other text and breaks every piece with WrapLine to the given width.
 */
#include "viewer/core/gnuplot_failure.h"

#include <QRegularExpression>

namespace QxGnuplotFailure {

QStringList WrapLine(const QString& text, int width) {
  QStringList lines;
  QString rest = text;
  while (rest.size() > width && width > 0) {
    // The last blank or '/' within the width ends the line (a '/' stays with its folder).
    qsizetype cut = -1;
    // The scan starts at index width, which exists because rest is longer; a cut after a '/' at i
    // - 1 keeps the '/' on this line. With width 10, "abc/defgh/ijklm" has '/' at index 9, so cut
    // is 10, giving "abc/defgh/" and "ijklm".
    for (qsizetype i = width; i > 0; --i) {
      if (rest[i] == u' ') {
        cut = i;
        break;
      }
      if (rest[i - 1] == u'/') {
        cut = i;
        break;
      }
    }
    if (cut <= 0) cut = width;
    lines << rest.left(cut).trimmed();
    rest = rest.mid(cut);
    if (rest.startsWith(u' ')) rest = rest.mid(1);
  }
  // An empty text still gives one empty line.
  if (!rest.isEmpty() || lines.isEmpty()) lines << rest;
  return lines;
}

QStringList ArrangeWhatGnuplotSaid(const QStringList& said, int width) {
  static const QRegularExpression located(QStringLiteral("^\\s*\"(.+)\" line (\\d+): (.*)$"));
  QStringList messages, others, places;
  for (const QString& line : said) {
    const QRegularExpressionMatch m = located.match(line);
    if (!m.hasMatch()) {
      others << WrapLine(line, width);
      continue;
    }
    messages << WrapLine(m.captured(3), width);
    // Two blanks stand before the path; when label and path together exceed width, the trimmed
    // label gets a line of its own and the wrapped path follows on the next lines.
    const QString at = QStringLiteral("at line ") + m.captured(2) + QStringLiteral(" of  ");
    if (at.size() + m.captured(1).size() <= width) {
      places << at + m.captured(1);
    } else {
      places << at.trimmed();
      places << WrapLine(m.captured(1), width);
    }
  }
  return messages + others + places;
}

QStringList GetGnuplotNotFoundMessage() {
  return {QStringLiteral("Error: gnuplot was not found: no folder of PATH holds a program named gnuplot."),
          QStringLiteral("Chartix draws every graph with gnuplot.  Install gnuplot (the help window's"),
          QStringLiteral("Gnuplot? button tells how), or add the folder that holds it to PATH.")};
}

}  // namespace QxGnuplotFailure
