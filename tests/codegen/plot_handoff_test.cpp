// Plots from Kinetra: the gnuplot command files (run by the real gnuplot with a png
// terminal), the hand-back protocol with a fake viewer, PlotTest with and without gnuplot,
// and the run-output plotting rules.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "codegen/plots/gnuplot_script.h"
#include "codegen/plots/plot_handoff.h"
#include "codegen/plots/plot_run_output.h"
#include "interpreter/dispatch/plot_test.h"
#include "interpreter/platform/environment.h"
#include "interpreter/platform/processes.h"
#include "interpreter/platform/signals.h"
#include "interpreter/session/end_program.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "support/message_log.h"
#include "support/served_display.h"
#include "support/test_session.h"

namespace {

namespace fs = std::filesystem;

// An environment variable for the length of one test (null: not set).
class EnvironmentGuard {
 public:
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    const char* old = GetEnvironmentValue(name);
    had_ = old != nullptr;
    if (had_) saved_ = old;
    SetEnvironmentValue(name, value);
  }
  ~EnvironmentGuard() { SetEnvironmentValue(name_, had_ ? saved_.c_str() : nullptr); }

 private:
  const char* name_;
  bool had_ = false;
  std::string saved_;
};

// PATH for the length of one test.
class PathGuard : public EnvironmentGuard {
 public:
  explicit PathGuard(const std::string& value) : EnvironmentGuard("PATH", value.c_str()) {}
};

// A display named for gnuplot's window, or none.
class DisplayGuard {
 public:
  explicit DisplayGuard(const char* display) : display_("DISPLAY", display), wayland_("WAYLAND_DISPLAY", nullptr) {}

 private:
  EnvironmentGuard display_, wayland_;
};

// A display that answers, at a socket in the folder, named while this lives.
class AnsweringDisplay {
 public:
  explicit AnsweringDisplay(const std::string& folder)
      : served_(ServedDisplay::AtPath(folder + "/display.socket")), named_(served_ ? served_->name().c_str() : ":0") {}

 private:
  std::unique_ptr<ServedDisplay> served_;
  DisplayGuard named_;
};

void WriteExecutable(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the real gnuplot on a command text whose window terminal and pause are replaced by a
// png file; gives gnuplot's error output.
std::string RunWithPng(const std::string& folder, std::string text, const std::string& png, int* exitCode) {
  text = std::regex_replace(text, std::regex("set terminal x11[^\n]*"),
                            "set terminal pngcairo size 640, 480\nset output \"" + png + "\"");
  text = std::regex_replace(text, std::regex("\nset mouse\npause mouse close[^\n]*"), "\nunset output");
  const std::string file = folder + "/png.gp", err = folder + "/png.err";
  std::ofstream(file) << text;
  const ProcessResult run = StartProcess({"/bin/sh", "-c", "exec gnuplot \"$0\" 2>\"$1\"", file, err}, true);
  *exitCode = run.started ? run.exitCode : -1;
  return ReadFile(err);
}

class PlotHandoffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSessionForTest();
    log = std::make_unique<MessageLog>();
  }
  void TearDown() override {
    log.reset();
    ResetSessionForTest();
  }
  TemporaryWorkingFolder work;
  ConsoleCapture console;
  std::unique_ptr<MessageLog> log;
};

// ---------------------------------------------------------------------------------------------
// Command files.

const char kOneQuantity[] = R"GP(# File: runGnuplot01.txt
# Created by Kinetra for the Gnuplot plotting program.
#---------------------------------------------------------------------
set terminal x11 noenhanced
set datafile commentschars "#%"
set offsets 0, 0, 0, 0
unset timestamp
set size 1.0, 1.0
set border
set grid
set samples 201
unset polar
set dummy x
set zero 1.0E-300
set xlabel "Row index"  offset 0.0,  0.4 
set ylabel "x (m)"  offset 0.4,  0.0 
set format x "%g" 
set format y "%g" 
set xzeroaxis  linetype 0 linewidth 2.2
set yzeroaxis  linetype 0 linewidth 2.2
set autoscale x
set autoscale y
set tics in
set xtics   border mirror norotate     # font "Times-Bold, 24"
set ytics   border mirror norotate     # font "Times-Bold, 24"
unset logscale x
unset logscale y
set boxwidth 1.0 relative
unset key
set label  "Created by Kinetra "  at graph 1.0, 1.0  right norotate back  font  "Times-Roman, 10"  offset 0, 0.5
plot "DIR/run.1" using 0:1 title "x"   with linespoints  linetype 1  linewidth 9.0  pointtype 0  pointsize 1.0
set mouse
pause mouse close "Close the graph window to go back to Kinetra.\n" )GP";

TEST_F(PlotHandoffTest, OneQuantityIsPlottedAgainstTheRowIndex) {
  RunOutputFile file{work.path() + "/run", 1, true, {"x (m)"}};
  const std::string text = GnuplotScriptText(file, GnuplotScriptFileName(file), OutputFilePath(file), "x11");
  EXPECT_EQ(text, std::regex_replace(kOneQuantity, std::regex("DIR"), work.path()));
  work.Write("run.1", "% t\n%\n%  x\n%  (m)\n\n 1.0\n 2.0\n 4.0\n");
  int code = -1;
  const std::string err = RunWithPng(work.path(), text, work.path() + "/one.png", &code);
  EXPECT_EQ(code, 0) << err;
  EXPECT_FALSE(std::regex_search(err, std::regex("line [0-9]+:"))) << err;
  EXPECT_GT(fs::file_size(work.path() + "/one.png"), 0u);
}

TEST_F(PlotHandoffTest, SeveralQuantitiesGiveCurvesAgainstTheFirstWithTheKey) {
  RunOutputFile file{work.path() + "/two words/orbit", 2, true,
                     {"t (s)", "x (m)", "v \"fast\" (m/s)", "a (m/s^2)", "e", "f", "g"}};
  EXPECT_EQ(GnuplotScriptFileName(file), "orbitGnuplot02.txt");
  const std::string data = OutputFilePath(file);
  EXPECT_EQ(data, work.path() + "/two words/orbit.2");
  const std::string text = GnuplotScriptText(file, GnuplotScriptFileName(file), data, "x11");
  EXPECT_NE(text.find("\nset xlabel \"t (s)\"  offset 0.0,  0.4 \n"), std::string::npos);
  EXPECT_EQ(text.find("set ylabel"), std::string::npos);
  EXPECT_NE(text.find("\nset key  Right nobox\n"), std::string::npos);
  const std::string plot =
      "plot \"" + data + "\" using 1:2 title \"x\"   with linespoints  linetype 1  linewidth 9.0  pointtype 0  pointsize 1.0,\\\n"
      "    \"" + data + "\" using 1:3 title \"v \\\"fast\\\"\"   with linespoints  linetype 3  linewidth 8.0  pointtype 0  pointsize 1.0,\\\n"
      "    \"" + data + "\" using 1:4 title \"a\"   with linespoints  linetype 2  linewidth 7.0  pointtype 0  pointsize 1.0,\\\n"
      "    \"" + data + "\" using 1:5 title \"e\"   with linespoints  linetype 4  linewidth 6.0  pointtype 0  pointsize 1.0,\\\n"
      "    \"" + data + "\" using 1:6 title \"f\"   with linespoints  linetype 5  linewidth 5.0  pointtype 0  pointsize 1.0,\\\n"
      "    \"" + data + "\" using 1:7 title \"g\"   with linespoints  linetype 6  linewidth 5.0  pointtype 0  pointsize 1.0\n";
  EXPECT_NE(text.find(plot), std::string::npos) << text;
  fs::create_directories(work.path() + "/two words");
  std::ofstream(data) << "% t x v a e f g\n0 1 2 3 4 5 6\n1 2 3 4 5 6 7\n2 4 5 6 7 8 9\n";
  int code = -1;
  const std::string err = RunWithPng(work.path(), text, work.path() + "/several.png", &code);
  EXPECT_EQ(code, 0) << err;
  EXPECT_FALSE(std::regex_search(err, std::regex("line [0-9]+:"))) << err;
  EXPECT_GT(fs::file_size(work.path() + "/several.png"), 0u);
}

// A legend is the quantity's name without the units typed after it (the axis labels keep
// them); a text after the name that is no unit is part of the name.
TEST_F(PlotHandoffTest, LegendsAreTheNamesWithoutTheirUnits) {
  RunOutputFile file{"run", 1, true, {"t sec", "q1 rad", "q2 deg", "x + y", "v (m/s)"}};
  const std::string text = GnuplotScriptText(file, "runGnuplot01.txt", "/d/run.1", "x11");
  EXPECT_NE(text.find("\nset xlabel \"t sec\"  offset 0.0,  0.4 \n"), std::string::npos) << text;
  for (const char* title : {"q1", "q2", "x + y", "v"}) {
    EXPECT_NE(text.find(std::string(" title \"") + title + "\"   with"), std::string::npos) << title << "\n" << text;
  }
}

TEST_F(PlotHandoffTest, TwoQuantitiesLabelBothAxesWithoutAKey) {
  RunOutputFile file{"run", 3, true, {"t (s)", "q"}};
  const std::string text = GnuplotScriptText(file, "runGnuplot03.txt", "/d/run.3", "wxt");
  EXPECT_NE(text.find("\nset terminal wxt noenhanced\n"), std::string::npos);
  EXPECT_NE(text.find("\nset xlabel \"t (s)\"  offset 0.0,  0.4 \nset ylabel \"q\"  offset 0.4,  0.0 \n"), std::string::npos);
  EXPECT_NE(text.find("\nunset key\n"), std::string::npos);
  EXPECT_NE(text.find("plot \"/d/run.3\" using 1:2 title \"q\"   with"), std::string::npos);
}

// gnuplot's prompt ends its line, so that Kinetra's next message starts a line of its own.
TEST_F(PlotHandoffTest, ThePausePromptEndsItsLine) {
  RunOutputFile file{work.path() + "/run", 1, true, {"t", "x"}};
  work.Write("run.1", "% t x\n0 1\n1 2\n");
  std::string text = GnuplotScriptText(file, GnuplotScriptFileName(file), OutputFilePath(file), "x11");
  text = std::regex_replace(text, std::regex("set terminal x11[^\n]*"), "set terminal dumb");
  const std::string script = work.path() + "/pause.gp", err = work.path() + "/pause.err";
  std::ofstream(script) << text;
  const ProcessResult run =
      StartProcess({"/bin/sh", "-c", "exec gnuplot \"$0\" 2>\"$1\" >/dev/null </dev/null", script, err}, true);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 0);
  const std::string said = ReadFile(err);
  ASSERT_GE(said.size(), 10u);
  EXPECT_EQ(said.substr(said.size() - 10), " Kinetra.\n");
}

// File names and quantities reach gnuplot as text: no backtick, quote or backslash in them
// makes gnuplot run a command (each would create its MARK file in the working folder).
TEST_F(PlotHandoffTest, HostileNamesAndQuantitiesRunNoCommand) {
  const char* const names[] = {"c`touch MARK1`", "q\"`touch MARK2`\"", "b\\`touch MARK3`", "d\\\"`touch MARK4`",
                               "e'`touch MARK5`'", "f$(touch MARK6)"};
  int i = 0;
  for (const char* name : names) {
    RunOutputFile file{work.path() + "/" + name, 1, true,
                       {"t`touch MARK7` (s)", "x\\\" `touch MARK8`", std::string("v ") + name}};
    work.Write(std::string(name) + ".1", "% t x v\n0 1 2\n1 2 3\n2 4 5\n");
    int code = -1;
    const std::string png = work.path() + "/hostile" + std::to_string(i++) + ".png";
    const std::string text = GnuplotScriptText(file, GnuplotScriptFileName(file), OutputFilePath(file), "x11");
    const std::string err = RunWithPng(work.path(), text, png, &code);
    EXPECT_EQ(code, 0) << name << "\n" << err;
    EXPECT_EQ(err.find("no valid points"), std::string::npos) << name << "\n" << err;  // the file was read
    EXPECT_GT(fs::file_size(png), 0u) << name;
  }
  std::vector<std::string> marks;
  for (const auto& entry : fs::directory_iterator(work.path()))
    if (entry.path().filename().string().rfind("MARK", 0) == 0) marks.push_back(entry.path().filename());
  EXPECT_TRUE(marks.empty()) << marks.front();
}

TEST_F(PlotHandoffTest, WithoutADisplayGnuplotIsNotStartedAndTheFileIsNamed) {
  WriteExecutable(work.path() + "/bin/gnuplot", "#!/bin/sh\ntouch \"$PWD/gnuplot-ran\"\n");
  PathGuard path(work.path() + "/bin:/usr/bin:/bin");
  DisplayGuard display(nullptr);
  EXPECT_FALSE(WriteGnuplotScript({work.path() + "/run", 2, true, {"t", "x"}}));
  EXPECT_EQ(log->ArgumentsOf("666"), std::vector<std::string>{work.path() + "/run.2"});
  EXPECT_FALSE(fs::exists(work.path() + "/gnuplot-ran"));
  EXPECT_FALSE(fs::exists(work.path() + "/runGnuplot02.txt"));
}

// ---------------------------------------------------------------------------------------------
// The viewer's start.

TEST(PlotArguments, TextsSplitAtBlanksWithQuotesGrouping) {
  EXPECT_EQ(SplitPlotArguments("run.1 [1,2,3]  \"my run.2\""),
            (std::vector<std::string>{"run.1", "[1,2,3]", "my run.2"}));
  EXPECT_TRUE(SplitPlotArguments("   ").empty());
  // A blank inside brackets splits nothing: a column list, or a name that holds one.
  EXPECT_EQ(SplitPlotArguments("c,[d >0].1 run.1 [1, 2]"),
            (std::vector<std::string>{"c,[d >0].1", "run.1", "[1, 2]"}));
  EXPECT_EQ(ViewerTextForOutputFile({"out/run", 1, true, {"x"}}), "out/run.1 [0,1]");
  EXPECT_EQ(ViewerTextForOutputFile({"run", 2, true, {"t", "x", "v"}}), "run.2 [1,2,3]");
  EXPECT_EQ(ViewerTextForOutputFile({"my run", 1, true, {"t", "x"}}), "\"my run.1\" [1,2]");
}

TEST_F(PlotHandoffTest, TheViewersPathChangeIsForTheChildOnly) {
  const std::string before = GetEnvironmentValue("PATH");
  const std::vector<std::string> environment = AddViewerDllsToPath("/opt/kt/KtToolbox/Chartix/chartix");
  EXPECT_EQ(GetEnvironmentValue("PATH"), before);
  bool found = false;
  for (const std::string& e : environment)
    if (e == "PATH=/opt/kt/KtToolbox/Chartix/lib:" + before) found = true;
  EXPECT_TRUE(found);
  EXPECT_TRUE(AddViewerDllsToPath("chartix").empty());  // no folder: nothing to add
  {
    PathGuard path("/opt/kt/KtToolbox/Chartix/lib:/usr/bin");
    EXPECT_TRUE(AddViewerDllsToPath("/opt/kt/KtToolbox/Chartix/chartix").empty());  // already there
  }
  PathGuard longPath("/usr/bin:" + std::string(2981, 'p'));
  ASSERT_EQ(std::string(GetEnvironmentValue("PATH")).size(), 2990u);
  EXPECT_TRUE(AddViewerDllsToPath("/opt/kt/KtToolbox/Chartix/chartix").empty());
  EXPECT_TRUE(log->Has("597"));
}

// A fake viewer in KtToolbox/Chartix: it records how it was started, hands back two gnuplot
// scripts (each written beside the file and renamed into place, each only after the last has
// been drawn), removes the file and ends with 254.
const char kFakeViewer[] = R"SH(#!/bin/sh
out="$PWD/viewer-log"
echo "$@" > "$out"
hb="$2"
stat -c '%a' "$hb" >> "$out"
stat -c '%a' "$(dirname "$hb")" >> "$out"
for n in 1 2; do
  printf 'set terminal pngcairo size 200, 150\nset output "%s/hb%s.png"\nplot sin(x)\nunset output\npause -1\n' "$PWD" "$n" > "$hb.part"
  mv "$hb.part" "$hb"
  i=0
  while [ ! -s "$PWD/hb$n.png" ] && [ $i -lt 300 ]; do sleep 0.05; i=$((i+1)); done
done
rm -f "$hb"
exit 254
)SH";

TEST_F(PlotHandoffTest, HandBackScriptsAreRunWhileTheViewerRuns) {
  AnsweringDisplay display(work.path());
  work.Write("run.1", "% t x\n0 1\n");
  WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix", kFakeViewer);
  GetSettings().plotInterface = kGnuplot;
  EXPECT_FALSE(StartPlotViewer("run.1 [1,2]", true));  // the viewer showed nothing: -2
  EXPECT_TRUE(fs::exists(work.path() + "/hb1.png"));
  EXPECT_TRUE(fs::exists(work.path() + "/hb2.png"));
  const std::string started = ReadFile(work.path() + "/viewer-log");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(started, m, std::regex("^ChartixDir=(\\S+) (\\S+/_ktTmp\\.00) run\\.1 \\[1,2\\]\n600\n700\n$")))
      << started;
  EXPECT_EQ(m[1].str(), work.path() + "/KtToolbox/Chartix");
  // The file and its private folder are gone.
  EXPECT_FALSE(fs::exists(m[2].str()));
  EXPECT_FALSE(fs::exists(fs::path(m[2].str()).parent_path()));
  EXPECT_TRUE(log->Has("402"));
  EXPECT_EQ(log->ArgumentsOf("802"), std::vector<std::string>{"Chartix"});
}

// A viewer ended from outside by a signal had started and drawn: a note says so, and the
// command is no failure. A viewer that crashes is still one that could not run.
TEST_F(PlotHandoffTest, AViewerEndedFromOutsideIsNoFailureToRunIt) {
  AnsweringDisplay display(work.path());
  work.Write("run.1", "% t x\n0 1\n");
  const struct {
    const char* signal;
    bool ok;
    const char* message;
  } cases[] = {{"TERM", true, "980"}, {"INT", true, "980"}, {"HUP", true, "980"}, {"SEGV", false, "402"}};
  for (const char* interface : {kChartix, kGnuplot}) {
    for (const auto& c : cases) {
      WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix",
                      std::string("#!/bin/sh\nkill -") + c.signal + " $$\nsleep 5\n");
      GetSettings().plotInterface = interface;
      log->Clear();
      EXPECT_EQ(StartPlotViewer("run.1 [1,2]", true), c.ok) << interface << " " << c.signal;
      EXPECT_TRUE(log->Has(c.message)) << interface << " " << c.signal;
      if (c.ok) {
        EXPECT_FALSE(log->Has("402")) << interface << " " << c.signal;
        EXPECT_EQ(log->ArgumentsOf("980"), (std::vector<std::string>{"Chartix", std::string("SIG") + c.signal}));
      }
    }
  }
}

// Once Kinetra has run a handed-back script it empties the file: the viewer then knows the
// script was run (here: its graph is drawn by then) and waits no longer. A script the viewer
// renames into place meanwhile is not emptied unrun.
TEST_F(PlotHandoffTest, AHandedBackScriptIsEmptiedOnceItHasRun) {
  AnsweringDisplay display(work.path());
  work.Write("run.1", "% t x\n0 1\n");
  WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix", R"SH(#!/bin/sh
hb="$2"
for n in 1 2; do
  printf 'set terminal pngcairo size 200, 150\nset output "%s/e%s.png"\nplot sin(x)\nunset output\n' "$PWD" "$n" > "$hb.part"
  mv "$hb.part" "$hb"
  i=0
  while [ -s "$hb" ] && [ $i -lt 300 ]; do sleep 0.05; i=$((i+1)); done
  [ -s "$PWD/e$n.png" ] && echo "drawn $n" >> "$PWD/viewer-log"
done
rm -f "$hb"
exit 0
)SH");
  GetSettings().plotInterface = kGnuplot;
  EXPECT_TRUE(StartPlotViewer("run.1 [1,2]", true));
  EXPECT_EQ(ReadFile(work.path() + "/viewer-log"), "drawn 1\ndrawn 2\n");
}

TEST_F(PlotHandoffTest, WithoutHandBackTheViewerIsWaitedForWhenAsked) {
  AnsweringDisplay display(work.path());
  work.Write("a b.1", "% t x\n0 1\n");
  work.Write("run.1", "% t x\n0 1\n");
  WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix", "#!/bin/sh\necho \"$#\" \"$@\" > \"$PWD/viewer-log\"\nexit 0\n");
  GetSettings().plotInterface = kChartix;
  EXPECT_TRUE(StartPlotViewer("\"a b.1\" [1,2]", true));
  EXPECT_EQ(ReadFile(work.path() + "/viewer-log"),
            "3 ChartixDir=" + work.path() + "/KtToolbox/Chartix a b.1 [1,2]\n");
  GetSettings().plotInterface = kOff;
  EXPECT_TRUE(StartPlotViewer("run.1", true));  // nothing started
  EXPECT_EQ(log->ArgumentsOf("501"), std::vector<std::string>{"SetPlotInterface"});
}

// Without a display neither viewer is started, under either plot interface, for Plot as
// for a run's OutputPlot: the note names the files, which stay. A display that is named but
// does not answer is said to be so, once.
TEST_F(PlotHandoffTest, WithoutADisplayTheViewerIsNotStartedAndTheFilesAreNamed) {
  WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix", "#!/bin/sh\ntouch \"$PWD/viewer-ran\"\n");
  work.Write("run.1", "% t x\n0 1\n");
  work.Write("my run.2", "% t x\n0 1\n");
  fs::create_directories(work.path() + "/out");
  work.Write("out/run.3", "% t x\n0 1\n");
  std::unique_ptr<ServedDisplay> stopped = ServedDisplay::AtPath(work.path() + "/stopped.socket");
  ASSERT_TRUE(stopped);
  stopped->Stop();
  const struct {
    const char* display;
    const char* filesNote;
    const char* viewerNote;
  } displays[] = {{nullptr, "666", "690"}, {stopped->name().c_str(), "680", "681"}};
  for (const auto& d : displays) {
    DisplayGuard display(d.display);
    const std::vector<std::string> named = d.display ? std::vector<std::string>{d.display} : std::vector<std::string>{};
    auto with = [&](const std::string& last) {
      std::vector<std::string> arguments = named;
      arguments.push_back(last);
      return arguments;
    };
    for (const char* interface : {kChartix, kGnuplot}) {
      GetSettings().plotInterface = interface;
      log->Clear();
      EXPECT_TRUE(StartPlotViewer("run.1 [1,2] \"my run.2\"", true)) << interface;
      EXPECT_EQ(log->ArgumentsOf(d.filesNote), with("run.1, my run.2")) << interface;
      log->Clear();
      EXPECT_TRUE(PlotOutputFileWithViewer({"out/run", 3, true, {"t", "x"}})) << interface;
      EXPECT_EQ(log->ArgumentsOf(d.filesNote), with("out/run.3")) << interface;
      log->Clear();
      EXPECT_TRUE(StartPlotViewer("", true)) << interface;
      EXPECT_EQ(log->ArgumentsOf(d.viewerNote), with("Chartix")) << interface;
      // A run says so before it announces any plot, naming the file as the run wrote it.
      log->Clear();
      EXPECT_FALSE(PlotRunOutput({{"out/run", 3, true, {"t", "x"}}}, true)) << interface;
      EXPECT_EQ(log->ArgumentsOf(d.filesNote), with("out/run.3")) << interface;
      EXPECT_FALSE(log->Has("397")) << interface;
      EXPECT_EQ(log->messages().size(), 1u) << interface;
    }
  }
  EXPECT_FALSE(fs::exists(work.path() + "/viewer-ran"));
  EXPECT_EQ(console.Text().find("qt."), std::string::npos);
}

// A Plot text names its files as the viewer reads its arguments.
TEST_F(PlotHandoffTest, PlotTextsNameTheirFilesAsTheViewerReadsThem) {
  work.Write("run.1", "% t x\n0 1\n");
  work.Write("my run.2", "% t x\n0 1\n");
  using Files = std::vector<std::pair<std::string, bool>>;
  const struct {
    const char* text;
    Files files;
  } cases[] = {
      {"run.1 [1,2]", {{"run.1", true}}},
      {"run.1[1,3]", {{"run.1", true}}},  // the columns written onto the name
      {"run", {{"run.1", true}}},         // the output file of a bare name, first
      {"run.1 run", {{"run.1", true}, {"run", false}}},  // not after a curve
      {"function=sin(x) run", {{"run", false}}},
      {"FUNCTION(t)=t^2 \"my run.2\" [1,2]", {{"my run.2", true}}},
      {"nosuch.1[1,2]", {{"nosuch.1", false}}},
      {"nosuch.1 run.1", {{"nosuch.1", false}, {"run.1", true}}},
      {"functions=1", {{"functions=1", false}}},  // no function curve: a file name
      {"", {}},
  };
  for (const auto& c : cases) {
    Files found;
    for (const PlotDataFile& f : FindPlotDataFiles(c.text)) found.emplace_back(f.name, f.exists);
    EXPECT_EQ(found, c.files) << c.text;
  }
}

// A file that is not there is named before any viewer starts, with a display or without one
// and under either interface: a viewer would stop at a dialog no command file can answer.
TEST_F(PlotHandoffTest, AFileThatIsNotThereIsNamedBeforeAnyViewerStarts) {
  WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix", "#!/bin/sh\ntouch \"$PWD/viewer-ran\"\n");
  work.Write("run.1", "% t x\n0 1\n");
  for (const bool withDisplay : {true, false}) {
    std::unique_ptr<AnsweringDisplay> answering;
    std::unique_ptr<DisplayGuard> none;
    if (withDisplay) answering = std::make_unique<AnsweringDisplay>(work.path());
    else none = std::make_unique<DisplayGuard>(nullptr);
    for (const char* interface : {kChartix, kGnuplot}) {
      GetSettings().plotInterface = interface;
      log->Clear();
      EXPECT_FALSE(StartPlotViewer("run.1 nosuch.1[1,2]", true)) << interface;
      EXPECT_EQ(log->ArgumentsOf("956"), (std::vector<std::string>{"nosuch.1", work.path()})) << interface;
      log->Clear();
      EXPECT_FALSE(StartPlotViewer("/nonexistent/run.1", true)) << interface;
      EXPECT_EQ(log->ArgumentsOf("957"), std::vector<std::string>{"/nonexistent/run.1"}) << interface;
      EXPECT_EQ(log->messages().size(), 1u) << interface;
    }
  }
  EXPECT_FALSE(fs::exists(work.path() + "/viewer-ran"));
}

TEST_F(PlotHandoffTest, AMissingViewerIsReported) {
  AnsweringDisplay display(work.path());
  work.Write("run.1", "% t x\n0 1\n");
  GetSettings().plotInterface = kChartix;
  GetLoopState().homeFolder = "";
  PathGuard path("/nonexistent");
  EXPECT_FALSE(StartPlotViewer("run.1", true));
  EXPECT_NE(console.Text().find("KtToolbox/Chartix/chartix"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// PlotTest.

TEST_F(PlotHandoffTest, PlotTestDrawsTheTestPlotAndOpensIt) {
  fs::create_directories(work.path() + "/KtToolbox/Chartix");
  fs::copy_file(std::string(KINETRA_SOURCE_DIR) + "/resources/Chartix/PlotTestGnuplotPng.txt",
                work.path() + "/KtToolbox/Chartix/PlotTestGnuplotPng.txt");
  WriteExecutable(work.path() + "/bin/xdg-open", "#!/bin/sh\necho \"$1\" > \"$PWD/opened\"\n");
  const std::string gnuplot = FindGnuplot();
  ASSERT_FALSE(gnuplot.empty());
  {
    PathGuard path(work.path() + "/bin:" + fs::path(gnuplot).parent_path().string());
    EXPECT_EQ(RunPlotTest(), 1) << console.Text();
  }
  EXPECT_GT(fs::file_size(work.path() + "/PlotTestGnuplot.png"), 0u);
  EXPECT_EQ(ReadFile(work.path() + "/opened"), "PlotTestGnuplot.png\n");
  EXPECT_TRUE(log->Has("795"));
  EXPECT_EQ(log->ArgumentsOf("833"), std::vector<std::string>{work.path() + "/KtToolbox/Chartix/PlotTestGnuplotPng.txt"});
  EXPECT_TRUE(log->Has("830"));

  // The graph's name a link that leads nowhere: nothing is drawn or made through it.
  log->Clear();
  fs::remove(work.path() + "/PlotTestGnuplot.png");
  fs::create_symlink("gone/graph.png", work.path() + "/PlotTestGnuplot.png");
  {
    PathGuard path(work.path() + "/bin:" + fs::path(gnuplot).parent_path().string());
    EXPECT_EQ(RunPlotTest(), 0);
  }
  EXPECT_TRUE(log->Has("692"));
  EXPECT_FALSE(fs::exists(work.path() + "/gone"));
  fs::remove(work.path() + "/PlotTestGnuplot.png");

  // Without gnuplot on PATH.
  log->Clear();
  fs::remove(work.path() + "/PlotTestGnuplot.png");
  PathGuard path(work.path() + "/bin");
  EXPECT_EQ(RunPlotTest(), 0);
  EXPECT_TRUE(log->Has("983"));
  EXPECT_FALSE(fs::exists(work.path() + "/PlotTestGnuplot.png"));
}

// ---------------------------------------------------------------------------------------------
// After a run.

TEST_F(PlotHandoffTest, RunOutputIsPlottedThroughGnuplotOrExplained) {
  // A fake gnuplot keeps a copy of each command file it is given.
  WriteExecutable(work.path() + "/bin/gnuplot", "#!/bin/sh\ncp \"$1\" \"$PWD/seen-$(basename \"$1\")\"\n");
  PathGuard path(work.path() + "/bin:/usr/bin:/bin");
  AnsweringDisplay display(work.path());
  std::vector<RunOutputFile> files{{"run", 1, true, {"t", "x"}}, {"run", 2, false, {"t", "v"}},
                                   {"run", 3, true, {"t", "x", "y"}}};
  GetSettings().plotInterface = kGnuplot;
  EXPECT_TRUE(PlotRunOutput(files, true));
  ASSERT_EQ(log->Count("397"), 2u);
  EXPECT_EQ(log->ArgumentsOf("397"), (std::vector<std::string>{"OutputPlot", "1", "2", "gnuplot"}));
  EXPECT_TRUE(fs::exists(work.path() + "/seen-runGnuplot01.txt"));
  EXPECT_TRUE(fs::exists(work.path() + "/seen-runGnuplot03.txt"));
  EXPECT_FALSE(fs::exists(work.path() + "/runGnuplot01.txt"));  // removed after the run
  EXPECT_NE(ReadFile(work.path() + "/seen-runGnuplot03.txt").find("using 1:3 title \"y\""), std::string::npos);

  log->Clear();
  GetSettings().plotInterface = kOff;
  EXPECT_FALSE(PlotRunOutput(files, true));
  EXPECT_EQ(log->ArgumentsOf("792"), (std::vector<std::string>{"SetPlotInterface", "OFF"}));
  EXPECT_FALSE(log->Has("397"));

  log->Clear();
  console.Take();
  std::vector<RunOutputFile> plain{{"a", 1, false, {"t"}}, {"a", 2, false, {"t"}}, {"/x/b", 3, false, {"t"}},
                                   {"c", 4, false, {"t"}}};
  EXPECT_FALSE(PlotRunOutput(plain, true));
  EXPECT_EQ(log->ArgumentsOf("803"), std::vector<std::string>{"Kinetra"});
  EXPECT_TRUE(log->Has("801"));
  // The names keep their folder: the hint is typed as it stands, wherever the files went.
  EXPECT_NE(console.Text().find("      Plot  a.1  a.2  /x/b.3  \n"), std::string::npos) << console.Text();
  // A name with a blank is quoted, so that the hint typed as it stands names one file each.
  console.Take();
  EXPECT_FALSE(PlotRunOutput({{"i j", 1, false, {"t"}}, {"k", 2, false, {"t"}}}, true));
  EXPECT_NE(console.Text().find("      Plot  \"i j.1\"  k.2  \n"), std::string::npos) << console.Text();
  EXPECT_EQ(SplitPlotArguments("\"i j.1\"  k.2"), (std::vector<std::string>{"i j.1", "k.2"}));
  log->Clear();
  EXPECT_FALSE(PlotRunOutput(plain, false));  // neither an ODE nor loops: nothing said
  EXPECT_TRUE(log->messages().empty());
}

// The command file's name is written through a link to a file elsewhere (which stays the
// user's: the link and its file are not removed), and a link that leads nowhere or to a
// folder is reported before anything is written or run.
TEST_F(PlotHandoffTest, TheCommandFileIsWrittenThroughLinksAndNeverThroughALinkToNothing) {
  WriteExecutable(work.path() + "/bin/gnuplot", "#!/bin/sh\ncp \"$1\" \"$PWD/seen\"\n");
  PathGuard path(work.path() + "/bin:/usr/bin:/bin");
  AnsweringDisplay display(work.path());
  GetSettings().plotInterface = kGnuplot;
  const RunOutputFile file{"run", 1, true, {"t", "x"}};
  fs::create_directories(work.path() + "/other");
  work.Write("other/script", "old\n");
  fs::create_symlink(work.path() + "/other/script", work.path() + "/runGnuplot01.txt");
  EXPECT_TRUE(WriteGnuplotScript(file)) << console.Text();
  EXPECT_TRUE(fs::is_symlink(work.path() + "/runGnuplot01.txt"));
  EXPECT_EQ(ReadFile(work.path() + "/other/script"), ReadFile(work.path() + "/seen"));
  EXPECT_NE(ReadFile(work.path() + "/seen").find("# File: runGnuplot01.txt"), std::string::npos);

  for (const char* link : {"nowhere/script", "other"}) {
    fs::remove(work.path() + "/runGnuplot01.txt");
    fs::remove(work.path() + "/seen");
    fs::create_symlink(link, work.path() + "/runGnuplot01.txt");
    log->Clear();
    EXPECT_FALSE(WriteGnuplotScript(file)) << link;
    ASSERT_TRUE(log->Has("692")) << link;
    EXPECT_EQ(log->ArgumentsOf("692").at(0), work.path() + "/runGnuplot01.txt") << link;
    EXPECT_FALSE(fs::exists(work.path() + "/seen")) << link;  // gnuplot was not run
    EXPECT_EQ(fs::read_symlink(work.path() + "/runGnuplot01.txt"), fs::path(link));
  }
  EXPECT_FALSE(fs::exists(work.path() + "/nowhere"));
  // The folder got no file and no scratch file.
  EXPECT_EQ(std::distance(fs::directory_iterator(work.path() + "/other"), fs::directory_iterator()), 1);
}

// gnuplot's complaints reach the transcript when it ends with an error: message 691 gives
// its exit status, the command file and what it said. A gnuplot that ends well says nothing
// there.
TEST_F(PlotHandoffTest, GnuplotEndingWithAnErrorIsReportedWithItsText) {
  WriteExecutable(work.path() + "/bin/gnuplot",
                  "#!/bin/sh\necho \"\\\"$1\\\" line 3: undefined variable: foo\" >&2\nexit 1\n");
  PathGuard path(work.path() + "/bin:/usr/bin:/bin");
  AnsweringDisplay display(work.path());
  fs::create_directories(work.path() + "/tmp");
  EnvironmentGuard tmp("TMPDIR", (work.path() + "/tmp").c_str());
  GetSettings().plotInterface = kGnuplot;
  EXPECT_FALSE(PlotRunOutput({{"run", 1, true, {"t", "x"}}}, true));
  const std::string file = work.path() + "/runGnuplot01.txt";
  EXPECT_EQ(log->ArgumentsOf("691"),
            (std::vector<std::string>{"1", file, "\"" + file + "\" line 3: undefined variable: foo"}));
  EXPECT_NE(console.Text().find("line 3: undefined variable: foo"), std::string::npos) << console.Text();
  EXPECT_FALSE(fs::exists(file));
  // The error text is kept only while gnuplot runs.
  EXPECT_TRUE(fs::is_empty(work.path() + "/tmp"));
  log->Clear();
  WriteExecutable(work.path() + "/bin/gnuplot", "#!/bin/sh\necho 'a warning only' >&2\nexit 0\n");
  EXPECT_TRUE(PlotRunOutput({{"run", 1, true, {"t", "x"}}}, true));
  EXPECT_FALSE(log->Has("691"));
}

// A termination while gnuplot's window is open (Kinetra waits for it) removes the command
// file, as every other way out does.
TEST_F(PlotHandoffTest, ATerminationWhileGnuplotRunsRemovesItsCommandFile) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child plots in this test's folder
  WriteExecutable(work.path() + "/bin/gnuplot", "#!/bin/sh\ntouch \"$PWD/gnuplot-ran\"\nkill -TERM $PPID\nsleep 5\n");
  PathGuard path(work.path() + "/bin:/usr/bin:/bin");
  AnsweringDisplay display(work.path());
  EXPECT_EXIT(
      {
        InstallSignalHandlers(OnSignal, OnSignalInHandler);
        GetSettings().plotInterface = kGnuplot;
        PlotRunOutput({{"run", 1, true, {"t", "x"}}}, true);
        std::_Exit(9);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_TRUE(fs::exists(work.path() + "/gnuplot-ran"));
  EXPECT_FALSE(fs::exists(work.path() + "/runGnuplot01.txt"));
}

// A signal that ends the program ends a wait for a plot window at once, whatever waits: the
// run's gnuplot window stays (it is the user's to close), a viewer Kinetra waits for ends with
// it, and the plot's scratch files are gone.
TEST_F(PlotHandoffTest, ASignalEndsTheWaitForAPlotWindowAtOnce) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child plots in this test's folder
  // Each stand-in notes its process number, passes the signal on to Kinetra and then waits as
  // a window does, for long; asked to end, it says so.
  const std::string waiting =
      "#!/bin/bash\ncase \"$1\" in *terminals.gp) exit 0 ;; esac\n"  // Kinetra asks gnuplot for its terminals
      // Not holding the pipe of the death test, which then sees Kinetra's end while this runs.
      "for fd in /proc/$$/fd/*; do n=${fd##*/}; if [ $n -gt 2 ] && [ $n -lt 255 ]; then eval \"exec $n>&-\"; fi; done\n"
      "me=\"$PWD/$(basename \"$0\")\"\necho $$ > \"$me.pid\"\n"
      "trap 'touch \"$me.ended\"; kill $!; exit 143' TERM\nsleep 60 &\nkill -s \"$SIGNAL\" $PPID\nwait $!\n";
  WriteExecutable(work.path() + "/bin/gnuplot", waiting);
  WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix", waiting);
  work.Write("run.1", "% t x\n0 1\n");
  fs::create_directories(work.path() + "/tmp");
  EnvironmentGuard tmp("TMPDIR", (work.path() + "/tmp").c_str());
  PathGuard path(work.path() + "/bin:/usr/bin:/bin");
  AnsweringDisplay display(work.path());
  auto readPid = [&](const std::string& name) { return std::atoi(work.Read(name + ".pid").c_str()); };
  auto waitFor = [&](const std::string& name) {
    for (int i = 0; i < 200 && !fs::exists(work.path() + "/" + name); ++i) usleep(25000);
    return fs::exists(work.path() + "/" + name);
  };
  enum class Route { kRunThroughGnuplot, kViewer, kViewerHandingBack };
  for (const char* signal : {"TERM", "INT", "HUP"}) {
    EnvironmentGuard passedOn("SIGNAL", signal);
    for (const Route route : {Route::kRunThroughGnuplot, Route::kViewer, Route::kViewerHandingBack}) {
      const std::string what = std::string(signal) + " " + std::to_string(static_cast<int>(route));
      for (const char* name : {"gnuplot", "chartix"})
        for (const char* suffix : {".pid", ".ended"}) fs::remove(work.path() + "/" + name + suffix);
      EXPECT_EXIT(
          {
            InstallSignalHandlers(OnSignal, OnSignalInHandler);
            GetSettings().plotInterface = route == Route::kViewer ? kChartix : kGnuplot;
            if (route == Route::kRunThroughGnuplot) PlotRunOutput({{"run", 1, true, {"t", "x"}}}, true);
            else StartPlotViewer("run.1", true);
            std::_Exit(9);
          },
          ::testing::ExitedWithCode(3), "")
          << what;
      if (route == Route::kRunThroughGnuplot) {
        // Still drawing when Kinetra had ended: it was not waited for.
        const int gnuplot = readPid("gnuplot");
        ASSERT_GT(gnuplot, 0) << what;
        EXPECT_EQ(kill(gnuplot, 0), 0) << what;
        EXPECT_FALSE(fs::exists(work.path() + "/gnuplot.ended")) << what;
        EXPECT_FALSE(fs::exists(work.path() + "/runGnuplot01.txt")) << what;
        kill(gnuplot, SIGTERM);
        EXPECT_TRUE(waitFor("gnuplot.ended")) << what;
      } else {
        EXPECT_TRUE(waitFor("chartix.ended")) << what;
      }
      EXPECT_TRUE(fs::is_empty(work.path() + "/tmp")) << what;
    }
  }
}

// A gnuplot that ends abnormally is reported with the command the plot was made for.
TEST_F(PlotHandoffTest, AFailedGnuplotNamesTheCommandThatRanIt) {
  WriteExecutable(work.path() + "/bin/gnuplot", "#!/bin/sh\nkill -9 $$\n");
  PathGuard path(work.path() + "/bin:/usr/bin:/bin");
  AnsweringDisplay display(work.path());
  work.Write("run.1", "% t x\n0 1\n");
  GetSettings().plotInterface = kGnuplot;
  EXPECT_FALSE(PlotRunOutput({{"run", 1, true, {"t", "x"}}}, true));
  EXPECT_EQ(log->ArgumentsOf("802"), std::vector<std::string>{"ODE"});

  // The viewer's hand-back scripts, for the ODE run's OutputPlot and for Plot.
  WriteExecutable(work.path() + "/KtToolbox/Chartix/chartix",
                  "#!/bin/sh\nprintf 'plot sin(x)\\n' > \"$2.part\"\nmv \"$2.part\" \"$2\"\nsleep 2\nrm -f \"$2\"\n");
  for (const char* command : {"ODE", "Plot"}) {
    log->Clear();
    const bool ode = std::string(command) == "ODE";
    if (ode) PlotOutputFileWithViewer({"run", 1, true, {"t", "x"}});
    else StartPlotViewer("run.1", true);
    EXPECT_EQ(log->ArgumentsOf("802"), std::vector<std::string>{command}) << command;
  }
}

}  // namespace
