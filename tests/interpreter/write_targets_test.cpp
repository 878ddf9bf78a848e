// Where a file the program writes goes: the kind of what stands under the name (links
// followed), the words that say why a name cannot be written, and a new text that replaces
// a file at the end of a link. Everything lives in the test's folders.
#include "interpreter/platform/write_targets.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fifo_reader.h"
#include "support/test_session.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class WriteTargetsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("plain", "old\n");
    folder.Write("other/target", "old target\n");
    ASSERT_EQ(mkdir("folder", 0700), 0);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    ASSERT_EQ(symlink((folder.path() + "/other/target").c_str(), "to-target"), 0);
    ASSERT_EQ(symlink("to-target", "to-link"), 0);
    ASSERT_EQ(symlink("pipe", "to-pipe"), 0);
    ASSERT_EQ(symlink("folder", "to-folder"), 0);
    ASSERT_EQ(symlink("missing/file", "to-nothing"), 0);
    ASSERT_EQ(symlink("loop-b", "loop-a"), 0);
    ASSERT_EQ(symlink("loop-a", "loop-b"), 0);
  }
  TemporaryWorkingFolder folder;
};

TEST_F(WriteTargetsTest, EachKindOfNameHasItsTarget) {
  const std::string target = folder.path() + "/other/target";
  const struct {
    const char* name;
    WriteTargetKind kind;
    std::string path;  // for the kinds that write
    int error;         // for a refusal
    bool throughLink;
  } cases[] = {
      {"new", WriteTargetKind::kAbsent, "new", 0, false},
      {"plain", WriteTargetKind::kRegular, "plain", 0, false},
      {"to-target", WriteTargetKind::kRegular, target, 0, true},
      {"to-link", WriteTargetKind::kRegular, target, 0, true},
      {"pipe", WriteTargetKind::kInPlace, "pipe", 0, false},
      {"to-pipe", WriteTargetKind::kInPlace, "to-pipe", 0, true},
      {"folder", WriteTargetKind::kRefused, "", EISDIR, false},
      {"to-folder", WriteTargetKind::kRefused, "", EISDIR, true},
      {"to-nothing", WriteTargetKind::kRefused, "", ENOENT, true},
      {"loop-a", WriteTargetKind::kRefused, "", ELOOP, true},
      {"plain/x", WriteTargetKind::kRefused, "", ENOTDIR, false},
  };
  for (const auto& c : cases) {
    const WriteTarget found = FindWriteTarget(c.name);
    EXPECT_EQ(found.kind, c.kind) << c.name;
    if (c.kind == WriteTargetKind::kRefused) {
      EXPECT_EQ(found.error, c.error) << c.name;
    } else {
      EXPECT_EQ(found.path, c.path) << c.name;
      EXPECT_EQ(found.throughLink, c.throughLink) << c.name;
    }
  }
}

TEST_F(WriteTargetsTest, TheReasonNamesWhatIsWrongWithTheNameOrItsFolder) {
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"folder", "it is a folder"},
      {"to-folder", "it is a link to a folder"},
      {"to-nothing", "it is a link to missing/file, which does not exist"},
      {"loop-a", "its links lead round in a circle"},
      {"no/such/x", "there is no such folder"},
      {"plain/x", "that is a file, not a folder"},
      {"plain/sub/x", "a part of its path is a file, not a folder"},
  };
  for (const auto& c : cases) {
    const WriteTarget found = FindWriteTarget(c.name);
    const int error = found.kind == WriteTargetKind::kRefused ? found.error : ENOENT;
    EXPECT_EQ(DescribeWriteFailure(c.name, error), c.reason) << c.name;
  }
  // Anything else in the system's words.
  EXPECT_EQ(DescribeWriteFailure("plain", EACCES), std::strerror(EACCES));
}

// The new text goes to the file at the end of the links, in that file's folder, with its
// permissions; the links stay links, and no scratch file is left anywhere.
TEST_F(WriteTargetsTest, AReplacementThroughLinksKeepsTheLinksAndTheMode) {
  const std::string target = folder.path() + "/other/target";
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const std::vector<std::string> before = Entries(folder.path());
  ScratchReplacement replacement;
  const int fd = replacement.Begin(FindWriteTarget("to-link"));
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fs::path(replacement.scratchPath()).parent_path(), fs::path(folder.path() + "/other"));
  EXPECT_EQ(folder.Read("other/target"), "old target\n");  // as it was until the text is whole
  ASSERT_TRUE(WriteAllToDescriptor(fd, "new text\n", 9));
  ASSERT_EQ(close(fd), 0);
  ASSERT_TRUE(replacement.PutInPlace());
  EXPECT_EQ(folder.Read("other/target"), "new text\n");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_TRUE(fs::is_symlink("to-link"));
  EXPECT_TRUE(fs::is_symlink("to-target"));
  EXPECT_EQ(fs::read_symlink("to-link"), fs::path("to-target"));
  EXPECT_EQ(Entries(folder.path()), before);
  EXPECT_EQ(Entries(folder.path() + "/other"), std::vector<std::string>{"target"});
}

// A place that something other than a regular file took while the text was written is not
// replaced; an abandoned text leaves the old file and no scratch file.
TEST_F(WriteTargetsTest, OnlyARegularFileIsReplaced) {
  ScratchReplacement replacement;
  int fd = replacement.Begin(FindWriteTarget("plain"));
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(unlink("plain"), 0);
  ASSERT_EQ(mkfifo("plain", 0600), 0);
  EXPECT_FALSE(replacement.PutInPlace());
  EXPECT_EQ(errno, EEXIST);
  struct stat info {};
  ASSERT_EQ(lstat("plain", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_FALSE(folder.Exists("plain.ktpart"));

  fd = replacement.Begin(FindWriteTarget("other/target"));
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WriteAllToDescriptor(fd, "never\n", 6));
  close(fd);
  replacement.Abandon();
  EXPECT_EQ(folder.Read("other/target"), "old target\n");
  EXPECT_EQ(Entries(folder.path() + "/other"), std::vector<std::string>{"target"});
  // Neither a pipe nor a refused name is ever given a scratch file.
  for (const char* name : {"to-pipe", "to-folder", "to-nothing"}) {
    EXPECT_LT(replacement.Begin(FindWriteTarget(name)), 0) << name;
  }
  EXPECT_EQ(Entries(folder.path() + "/folder"), std::vector<std::string>{});
}

// Written where it is: a pipe stays a pipe and gets the text; nothing is made through a link
// that leads nowhere.
TEST_F(WriteTargetsTest, InPlaceAPipeIsWrittenAndALinkToNothingMakesNothing) {
  FifoReader reader("reader-pipe");
  ASSERT_TRUE(reader.ready());
  ASSERT_EQ(symlink("reader-pipe", "to-reader"), 0);
  const int fd = OpenWriteTargetInPlace(FindWriteTarget("to-reader"));
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WriteAllToDescriptor(fd, "through the pipe\n", 17));
  close(fd);
  EXPECT_EQ(reader.Finish(), "through the pipe\n");
  EXPECT_TRUE(reader.StillAPipe());
  EXPECT_LT(OpenWriteTargetInPlace(FindWriteTarget("to-nothing")), 0);
  EXPECT_FALSE(fs::exists("missing"));
  EXPECT_LT(OpenWriteTargetInPlace(FindWriteTarget("to-folder")), 0);
}

}  // namespace
