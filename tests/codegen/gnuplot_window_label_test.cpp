// Kinetra's own gnuplot window on an X server with few fonts (Xvfb has "fixed" alone): gnuplot
// draws the producer label in that full-size font, and the label must still stand whole above
// the graph. Runs only under the xvfb test; the others skip it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "codegen/plots/gnuplot_script.h"
#include "codegen/plots/plot_run_output.h"
#include "tests/x11/gnuplot_window.h"

namespace {

void WriteFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

TEST(KinetraGnuplotWindow, ProducerLabelIsWholeWithTheServersDefaultFont) {
  if (!std::getenv("KINETRA_UNDER_XVFB")) GTEST_SKIP() << "needs the xvfb run";
  x11_test::Connection x;
  ASSERT_TRUE(x.IsOpen());
  char folder[] = "/tmp/kinetra-window-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string dir = folder;
  WriteFile(dir + "/run.1", "% FILE: run.1\n%\n%   t     x\n%  (s)   (m)\n\n 0.0 1.0\n 1.0 0.5\n 2.0 0.2\n");
  RunOutputFile file;
  file.baseName = dir + "/run";
  file.number = 1;
  file.outputPlot = true;
  file.quantities = {"t (s)", "x (m)"};
  std::string text = GnuplotScriptText(file, "runGnuplot01.txt", OutputFilePath(file), "x11");
  // The script waits for its window to be closed; here the window is looked at and left open.
  text = text.substr(0, text.rfind("\nset mouse")) + "\n";
  const std::string script = dir + "/runGnuplot01.txt";
  WriteFile(script, text);
  const std::vector<xcb_window_t> old = x11_test::GnuplotWindows(x);
  ASSERT_EQ(std::system(("gnuplot -persist '" + script + "'").c_str()), 0) << text;
  const std::optional<x11_test::Image> image = x11_test::WaitForNewGnuplotGraph(x, old);
  ASSERT_TRUE(image);
  const x11_test::TopRightCorner corner = x11_test::LookAtTopRightCorner(*image);
  EXPECT_GT(corner.inkRows, 0) << "no label above the graph";
  // A server with the font draws it at its size in pixels; a few rows would not be read.
  EXPECT_GE(corner.inkRows, 8) << "the label is too small to read";
  EXPECT_GT(corner.firstInk, 0) << "the label is cut at the window's top edge";
  EXPECT_LE(corner.firstInk + corner.inkRows, corner.border);
  std::remove(script.c_str());
  std::remove((dir + "/run.1").c_str());
  std::remove(dir.c_str());
}

}  // namespace
