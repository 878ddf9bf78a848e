// The texts of a gnuplot that could not draw: what it said arranged for a dialog, and the one
// message for a gnuplot that is not there at all.
#pragma once

#include <QStringList>

namespace QxGnuplotFailure {
// What gnuplot said, for a dialog: each complaint it placed in the command file ("file" line N:
// message) gives its message first; its other lines (the command and the mark under it)
// follow; then where each complaint stood, "at line N of" and the file. No line is longer than
// `width` characters: a long path is broken after a '/', a long text at a blank.
QStringList ArrangeWhatGnuplotSaid(const QStringList& said, int width = 72);

// Breaks a text into lines of at most `width` characters, after a '/' or at a blank where it
// can.
QStringList WrapLine(const QString& text, int width);

// No folder of PATH holds a program named gnuplot.
QStringList GetGnuplotNotFoundMessage();
}  // namespace QxGnuplotFailure
