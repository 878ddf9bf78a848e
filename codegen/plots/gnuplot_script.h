#pragma once
// The gnuplot command file Kinetra writes for one output file: the request's quantities
// as curves, labels and key, drawn in a window that stays until the user closes it.
#include <string>

#include "codegen/plots/plot_run_output.h"

// "<name>Gnuplot<NN>.txt": the output file's name without folder and its number.
std::string GnuplotScriptFileName(const RunOutputFile& file);
// The output file's full path ("<base>.<number>", made absolute), backslashes kept.
std::string OutputFilePath(const RunOutputFile& file);
// The command file's text for the output file at dataPath, for gnuplot's window terminal
// (x11, qt or wxt).
std::string GnuplotScriptText(const RunOutputFile& file, const std::string& commandFileName,
                              const std::string& dataPath, const std::string& windowTerminal);
// Text placed between gnuplot's double quotes: backslashes, quotes and backticks escaped,
// line ends and other control characters dropped, so no name or title can end the string or
// have gnuplot run a shell command.
std::string QuoteForGnuplot(const std::string& text);
// Writes the command file into the working directory, runs gnuplot on it and removes it.
// Without a display nothing is written or run (message 666 or 680).
bool WriteGnuplotScript(const RunOutputFile& file);
