// Kinetra with its real plot programs on a real X server (Xvfb): a termination request while
// a plot window is open ends Kinetra at once, and a Plot of a file that is not there stops
// nothing. Runs only under the xvfb test; the others skip it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "interpreter/platform/processes.h"
#include "support/test_session.h"
#include "tests/x11/gnuplot_window.h"

namespace {

namespace fs = std::filesystem;

// The children of a process, by the name of their program.
std::vector<pid_t> ChildrenNamed(pid_t parent, const std::string& name) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end between the listing and the read: its stat then fails with ESRCH,
    // which the stream reports by throwing.
    std::string text;
    try {
      std::ifstream stat(entry.path() / "stat");
      text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      continue;
    }
    // pid (comm) state ppid ...
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string comm = text.substr(open + 1, close - open - 1);
    const pid_t ppid = static_cast<pid_t>(std::atol(text.c_str() + close + 4));
    if (ppid == parent && comm == name) found.push_back(static_cast<pid_t>(std::stol(pid)));
  }
  return found;
}

bool Ends(pid_t pid) {
  for (int i = 0; i < 400; ++i) {
    if (kill(pid, 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

const char kRun[] =
    "Variable q1'', q2''\nq1'' = -q1\nq2'' = -q2\n"
    "Input q1 = 1 rad, q1' = 0 rad/sec, q2 = 0 rad, q2' = 1 rad/sec, tFinal = 1 sec, tStep = 0.5 sec\n"
    "OutputPlot t sec, q1 rad, q2 rad\n";

// Starts Kinetra on the command file, its output into out.txt.
ProcessResult StartKinetra(const std::string& commandFile) {
  return StartProcessWithEnvironment(
      {"/bin/sh", "-c", "exec \"$0\" \"$1\" > out.txt 2>&1 < /dev/null", TestProgramPath(), commandFile}, false, {});
}

TEST(KinetraPlotWindow, ATerminationWhileAPlotWindowIsOpenEndsKinetraAtOnce) {
  if (!std::getenv("KINETRA_UNDER_XVFB")) GTEST_SKIP() << "needs the xvfb run";
  x11_test::Connection x;
  ASSERT_TRUE(x.IsOpen());
  const struct {
    const char* interface;
    const char* window;   // the program that keeps the window
    bool windowEnds;      // Kinetra ends it (the viewer) or leaves it to the user (gnuplot)
  } routes[] = {{"Chartix", "chartix", true}, {"gnuplot", "gnuplot", false}};
  for (const auto& route : routes) {
    TemporaryWorkingFolder work;
    work.Write("plot.txt", std::string(kRun) + "SetPlotInterface " + route.interface + "\nODE() dp\nQuit\n");
    const std::vector<xcb_window_t> old = x11_test::GnuplotWindows(x);
    const ProcessResult kinetra = StartKinetra("plot.txt");
    ASSERT_TRUE(kinetra.started);
    // The graph is on the screen, and Kinetra waits for its window.
    ASSERT_TRUE(x11_test::WaitForNewGnuplotGraph(x, old)) << route.interface << "\n" << work.Read("out.txt");
    const std::vector<pid_t> window = ChildrenNamed(kinetra.pid, route.window);
    ASSERT_EQ(window.size(), 1u) << route.interface;
    kill(kinetra.pid, SIGTERM);
    EXPECT_EQ(WaitForProcess(kinetra.pid).exitCode, 3) << route.interface;
    EXPECT_NE(work.Read("out.txt").find("Program termination request"), std::string::npos) << work.Read("out.txt");
    if (route.windowEnds) {
      EXPECT_TRUE(Ends(window[0])) << route.interface;
    } else {
      EXPECT_EQ(kill(window[0], 0), 0) << "gnuplot's window was closed for the user";
      kill(window[0], SIGTERM);
    }
    EXPECT_FALSE(work.Exists("dpGnuplot01.txt"));
  }
}

TEST(KinetraPlotWindow, APlotOfAFileThatIsNotThereIsNamedAndNothingWaits) {
  if (!std::getenv("KINETRA_UNDER_XVFB")) GTEST_SKIP() << "needs the xvfb run";
  for (const char* interface : {"Chartix", "gnuplot"}) {
    TemporaryWorkingFolder work;
    work.Write("plot.txt", std::string("SetPlotInterface ") + interface + "\nPlot nosuch.1\nQuit\n");
    const ProcessResult kinetra = StartKinetra("plot.txt");
    ASSERT_TRUE(kinetra.started);
    EXPECT_EQ(WaitForProcess(kinetra.pid).exitCode, 0) << interface;
    const std::string out = work.Read("out.txt");
    EXPECT_NE(out.find("Error: There is no file  nosuch.1  in the working directory  " + work.path()),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Chartix  showed"), std::string::npos) << out;
  }
}

}  // namespace
