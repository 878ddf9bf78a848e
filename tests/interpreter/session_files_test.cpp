// The files a session writes about itself, read back: a saved command file that runs the
// session again, the HTML page of a session, the whole help as one page; and the lookup of
// macro files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "interpreter/dispatch/macro_files.h"
#include "interpreter/text/html_text.h"
#include "support/test_session.h"

namespace {

// Runs the program in the current folder with the arguments; standard input from the
// text (or /dev/null when empty), output to out.log. The exit status.
int RunProgram(const std::vector<std::string>& arguments, const std::string& input = "") {
  if (!input.empty()) {
    std::ofstream("in.txt") << input;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.empty() ? "/dev/null" : "in.txt", O_RDONLY);
    const int out = open("out.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("KINETRA_NO_WAIT", "1", 1);
    std::vector<char*> argv{const_cast<char*>(TestProgramPath())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text between the opening <pre ...> and </pre> of a saved session page.
std::string PreText(const std::string& page) {
  const size_t open = page.find("<pre");
  const size_t start = page.find(">\n", open);
  const size_t end = page.find("</pre>");
  if (open == std::string::npos || start == std::string::npos || end == std::string::npos) return {};
  return page.substr(start + 2, end - start - 2);
}

std::string Unescape(std::string text) {
  for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), c);
    }
  }
  return text;
}

// A small well-formedness check: every tag closes in order (void tags aside), every '&'
// begins an entity, and no '<' or '>' stands outside a tag. Empty when the page is sound.
std::string CheckHtml(const std::string& page) {
  std::vector<std::string> open;
  for (size_t i = 0; i < page.size(); ++i) {
    const char c = page[i];
    if (c == '&') {
      const size_t semicolon = page.find(';', i);
      const std::string entity = page.substr(i, semicolon == std::string::npos ? 1 : semicolon - i + 1);
      if (entity != "&lt;" && entity != "&gt;" && entity != "&amp;" && entity != "&quot;" && entity != "&thinsp;") {
        return "stray & at " + std::to_string(i);
      }
      continue;
    }
    if (c == '>') return "stray > at " + std::to_string(i);
    if (c != '<') continue;
    const size_t close = page.find('>', i);
    if (close == std::string::npos) return "unclosed tag at " + std::to_string(i);
    std::string tag = page.substr(i + 1, close - i - 1);
    i = close;
    if (tag.rfind("!DOCTYPE", 0) == 0) continue;
    const bool closing = !tag.empty() && tag[0] == '/';
    std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" \t", closing ? 1 : 0) - (closing ? 1 : 0));
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name == "hr" || name == "br" || name == "meta") continue;
    if (!closing) {
      // Quotes inside attributes must be balanced.
      if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) return "odd quotes in <" + tag + ">";
      open.push_back(name);
      continue;
    }
    if (open.empty() || open.back() != name) return "</" + name + "> does not close " + (open.empty() ? "" : open.back());
    open.pop_back();
  }
  return open.empty() ? "" : "unclosed <" + open.back() + ">";
}

TEST(SessionFilesTest, ASavedCommandFileRunsTheSessionAgain) {
  TemporaryWorkingFolder folder;
  folder.Write("first.txt",
               "Constant a = 2, b\nVariable x, y\nz = (a*x + b)^2 / y\nw = Expand(z)\nM = [a, b; x, y]\n"
               "Save again.txt\nSave first.all\nQuit\n");
  ASSERT_EQ(RunProgram({"first.txt"}), 0);
  ASSERT_TRUE(folder.Exists("again.txt"));
  EXPECT_EQ(folder.Read("again.txt").find("Save"), std::string::npos);  // the Save commands are not in it

  // The saved lines run from a second command file: their responses are the first session's.
  std::filesystem::create_directory("second");
  std::filesystem::copy_file("again.txt", "second/again.txt");
  std::filesystem::current_path("second");
  std::ofstream("replay.txt") << "Run again.txt\nSave second.all\nQuit\n";
  ASSERT_EQ(RunProgram({"replay.txt"}), 0);
  std::filesystem::current_path(folder.path());
  const std::string first = folder.Read("first.all");
  const std::string second = folder.Read("second/second.all");
  EXPECT_NE(first.find("w = "), std::string::npos);
  EXPECT_EQ(first, second);
}

// Ranges of command numbers: a number that only shows a response saves nothing, so saving
// 1:2 and then 3:5 gives each input line once. A range without input lines writes no file,
// leaves a file of that name as it was, and says that nothing was saved.
TEST(SessionFilesTest, SavedRangesHoldTheInputLinesOfTheirOwnNumbers) {
  TemporaryWorkingFolder folder;
  folder.Write("kept.txt", "kept as it was\n");
  folder.Write("ranges.txt",
               "Variable x\ny = x^2\nz = y + 1\nSave one.txt, 1:2\nSave two.txt, 3:5\nSave three.txt, 3:3\n"
               "SaveOverwrite kept.txt, 3:3\nSave four.txt, 2:3\nQuit\n");
  ASSERT_EQ(RunProgram({"ranges.txt"}), 0);
  EXPECT_EQ(folder.Read("one.txt"), "Variable x\ny = x^2\n");
  EXPECT_EQ(folder.Read("two.txt"), "z = y + 1\n");
  EXPECT_FALSE(folder.Exists("three.txt"));
  EXPECT_EQ(folder.Read("kept.txt"), "kept as it was\n");
  EXPECT_EQ(folder.Read("four.txt"), "y = x^2\n");
  const std::string log = folder.Read("out.log");
  EXPECT_NE(log.find("Nothing is saved: there are no input lines in command 3, so  three.txt  is not written."),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("saved in the file  three.txt"), std::string::npos) << log;
}

// A blank is noted only in a name typed without quotes; the quotes are not part of the name.
TEST(SessionFilesTest, AQuotedSaveNameWithABlankIsNotWarnedAbout) {
  TemporaryWorkingFolder folder;
  folder.Write("names.txt", "x = 1\nSave \"my file.txt\"\nSave \"my page.html\"\nSave your file.txt\nQuit\n");
  ASSERT_EQ(RunProgram({"names.txt"}), 0);
  EXPECT_EQ(folder.Read("my file.txt"), "x = 1\n");
  EXPECT_TRUE(folder.Exists("my page.html"));
  EXPECT_EQ(folder.Read("your file.txt"), "x = 1\n");
  const std::string log = folder.Read("out.log");
  EXPECT_EQ(log.find("my file.txt  holds a blank"), std::string::npos) << log;
  EXPECT_EQ(log.find("my page.html  holds a blank"), std::string::npos) << log;
  EXPECT_NE(log.find("The file name  your file.txt  holds a blank."), std::string::npos) << log;
}

TEST(SessionFilesTest, ASavedPageEscapesTheTranscriptAndItsName) {
  TemporaryWorkingFolder folder;
  folder.Write("page.txt",
               "NewtonianFrame N\nVariable x\nv> = x*Nx> + 2*Ny>\nD>> = Nx>*Ny>\nw> = v>\n"
               "y = 2  % </pre><script>alert(\"x\")</script><img src=x onerror=alert(1)>\n"
               "Save t&u.html\nSave part.html, 3\nQuit\n");
  ASSERT_EQ(RunProgram({"page.txt"}), 0);
  const std::string page = folder.Read("t&u.html");
  ASSERT_FALSE(page.empty()) << folder.Read("out.log");
  EXPECT_EQ(CheckHtml(page), "");
  EXPECT_NE(page.find("<title>Kinetra: t&amp;u.html</title>"), std::string::npos);
  EXPECT_EQ(page.rfind("<!DOCTYPE html><html lang=\"en\"><head><title>Kinetra: ", 0), 0u);
  const std::string shown = Unescape(PreText(page));
  EXPECT_NE(shown.find("(3) v> = x*Nx> + 2*Ny>"), std::string::npos) << shown;
  EXPECT_NE(shown.find("D>> = Nx>*Ny>"), std::string::npos) << shown;
  // A typed line cannot end the text or start markup of its own.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(shown.find("% </pre><script>alert(\"x\")</script><img src=x onerror=alert(1)>"), std::string::npos) << shown;

  // A range: only commands 3 on.
  const std::string part = Unescape(PreText(folder.Read("part.html")));
  EXPECT_EQ(part.find("(1) NewtonianFrame"), std::string::npos);
  EXPECT_EQ(part.rfind("   (3) v>", 0), 0u) << part;
}

TEST(SessionFilesTest, TheWholeHelpPageIsSoundAndNotOverwrittenWithoutAsking) {
  TemporaryWorkingFolder folder;
  folder.Write("help.txt", "Help KinetraHelp.html\nQuit\n");
  ASSERT_EQ(RunProgram({"help.txt"}), 0);
  const std::string page = folder.Read("KinetraHelp.html");
  EXPECT_EQ(CheckHtml(page), "");
  // One anchor per entry of the help file.
  std::ifstream help(std::string(TestProgramFolder()) + "/KtToolbox/KtProgramFiles/HelpKt.txt");
  std::string line;
  std::string previous = "text";
  size_t entries = 0;
  while (std::getline(help, line)) {
    if (!line.empty() && line[0] == '%' && line.size() > 1 && line[1] != ' ' && (previous.empty() || previous[0] != '%')) ++entries;
    previous = line;
  }
  size_t anchors = 0;
  for (size_t at = page.find("<a ID=\""); at != std::string::npos; at = page.find("<a ID=\"", at + 1)) ++anchors;
  EXPECT_GT(entries, 20u);
  EXPECT_EQ(anchors, entries);
  // Keywords after "Related" link to their entries; every link has its anchor.
  EXPECT_NE(page.find("<a href=\"#List\"><b>List</b></a>"), std::string::npos);
  for (size_t at = page.find("<a href=\"#"); at != std::string::npos; at = page.find("<a href=\"#", at + 1)) {
    const size_t end = page.find('"', at + 10);
    std::string target = page.substr(at + 10, end - at - 10);
    // A link writes the comment entry's '%' as its escape.
    for (size_t p = target.find("%25"); p != std::string::npos; p = target.find("%25", p + 1)) target.replace(p, 3, "%");
    EXPECT_NE(page.find("<a ID=\"" + target + "\""), std::string::npos) << target;
  }
  // The operator entries' names are escaped in their anchors, and the index links them.
  EXPECT_NE(page.find("<a ID=\"&amp;\">"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"#%25\"><b>%</b></a>"), std::string::npos);
  // The index links every entry by its name: the one for Stop is its own, not Pause's.
  EXPECT_NE(page.find("<a href=\"#Stop\"><b>Stop</b></a>"), std::string::npos);

  // A second time the page exists: answering No keeps it as it is.
  std::ofstream("KinetraHelp.html") << "mine";
  ASSERT_EQ(RunProgram({"help.txt"}, "n\n"), 0);
  EXPECT_EQ(folder.Read("KinetraHelp.html"), "mine");
  EXPECT_NE(folder.Read("out.log").find("KinetraHelp.html exists.  Overwrite it?"), std::string::npos);
}

TEST(SessionFilesTest, MacroFilesAreFoundByExactNameAndTheFoldersListedOnce) {
  TemporaryWorkingFolder folder;
  ForgetMacroFileLookups();
  folder.Write("Twice.a", "w = #1# + #1#\n");
  // A name found nowhere has every folder listed once.
  EXPECT_EQ(OpenMacroFile("NoSuchMacro.a"), nullptr);
  const unsigned listed = CountMacroFolderListings();
  EXPECT_GT(listed, 0u);
  std::FILE* found = OpenMacroFile("Twice.a");
  ASSERT_NE(found, nullptr);
  std::fclose(found);
  // Names differ by case on Linux; unknown names cost no new listing.
  EXPECT_EQ(OpenMacroFile("twice.a"), nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(OpenMacroFile("NoSuchMacro" + std::to_string(i) + ".a"), nullptr);
  EXPECT_EQ(CountMacroFolderListings(), listed);
  // A file added later is found: its folder changed, and only that folder is listed again.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  folder.Write("Later.a", "v = 1\n");
  found = OpenMacroFile("Later.a");
  ASSERT_NE(found, nullptr);
  std::fclose(found);
  EXPECT_EQ(CountMacroFolderListings(), listed + 1);
  ForgetMacroFileLookups();
}

}  // namespace
