/*
 * Tests scratch file handling: the numbered slot names, opening a new private locked file,
 * removing stale unlocked files by age, and the fallback and failure paths. The fixture resets
 * session state before and after each test. It mimics another live session by writing a slot file
 * and holding an exclusive flock on it through a descriptor kept open until TearDown. Stale files
 * are made by setting their times into the past with SetFileTimes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "interpreter/platform/files.h"
#include "interpreter/session/scratch_files.h"
#include "support/test_session.h"

namespace {

class ScratchFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override {
    // Closing these descriptors drops the locks taken by HoldLikeAnotherSession, so no lock
    // outlives the test.
    for (int fd : heldByOtherSession) close(fd);
    ResetSessionForTest();
  }

  std::string Slot(unsigned slot) { return MakeScratchFileName(slot); }

  // A file as another live session leaves it: present and locked.
  void HoldLikeAnotherSession(unsigned slot) {
    // Write takes a name relative to the folder, so the folder path and its separator are cut from
    // the full slot path.
    folder.Write(Slot(slot).substr(folder.path().size() + 1), "theirs");
    const int fd = open(Slot(slot).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the attempt fail at once instead of waiting if the file is already locked.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    heldByOtherSession.push_back(fd);
  }

  // A file left behind long ago by a session that has ended.
  void LeaveStale(unsigned slot, std::time_t age) {
    folder.Write(Slot(slot).substr(folder.path().size() + 1), "old");
    const std::time_t then = std::time(nullptr) - age;
    // Both times are set to age seconds before now; an age of 7200 makes the file two hours old.
    ASSERT_TRUE(SetFileTimes(Slot(slot).c_str(), then, then));
  }

  TemporaryWorkingFolder folder;
  ConsoleCapture console;
  std::vector<int> heldByOtherSession;
};

TEST_F(ScratchFilesTest, NamesAreNumberedInTheScratchFolder) {
  EXPECT_EQ(Slot(0), folder.path() + "/_ktTmp.00");
  EXPECT_EQ(Slot(9), folder.path() + "/_ktTmp.09");
  EXPECT_TRUE(IsScratchFileName("/some/where/_ktTmp.07"));
  EXPECT_TRUE(IsScratchFileName("_ktTmp.00"));
  EXPECT_FALSE(IsScratchFileName("_ktTmp.7"));
  EXPECT_FALSE(IsScratchFileName("_ktTmp.007"));
  EXPECT_FALSE(IsScratchFileName("commands.txt"));
  EXPECT_FALSE(IsScratchFileName("x_ktTmp.00"));
}

TEST_F(ScratchFilesTest, CreatesNewPrivateFilesAndNeverTakesAnExistingOne) {
  folder.Write("_ktTmp.00", "someone else's text");
  std::string path;
  std::FILE* file = OpenScratchFile(&path);
  ASSERT_NE(file, nullptr);
  // Slot 0 already exists, so the search passes over it and takes slot 1, leaving slot 0's text
  // unchanged.
  EXPECT_EQ(path, Slot(1));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.Read("_ktTmp.00"), "someone else's text");
  // The session holds a lock on its own file.
  const int other = open(path.c_str(), O_RDWR);
  // A second open of the same file cannot take the exclusive lock while the session holds its own,
  // so flock fails here.
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  EXPECT_EQ(GetScratchState().count, 1u);
}

TEST_F(ScratchFilesTest, StaleFilesAreRemovedOnlyWhenNoSessionHoldsThem) {
  LeaveStale(0, 2 * 3600);
  LeaveStale(1, 2 * 3600);
  HoldLikeAnotherSession(2);
  LeaveStale(2, 2 * 3600);  // old times, but its session is alive
  LeaveStale(3, 600);       // ten minutes: not stale for the 60-minute rule
  // Slots 0 and 1 are old and unlocked; slot 2 is locked and slot 3 is only 600 seconds old, so
  // exactly two files go.
  EXPECT_EQ(RemoveStaleScratchFiles(60), 2u);
  EXPECT_FALSE(folder.Exists("_ktTmp.00"));
  EXPECT_FALSE(folder.Exists("_ktTmp.01"));
  EXPECT_TRUE(folder.Exists("_ktTmp.02"));
  EXPECT_TRUE(folder.Exists("_ktTmp.03"));
  // With age 0 every unlocked file goes; the held one stays.
  EXPECT_EQ(RemoveStaleScratchFiles(0), 1u);
  EXPECT_TRUE(folder.Exists("_ktTmp.02"));
  EXPECT_FALSE(folder.Exists("_ktTmp.03"));
}

TEST_F(ScratchFilesTest, AFullFolderIsClearedOfUnheldFilesAndTheSearchRepeated) {
  HoldLikeAnotherSession(0);
  HoldLikeAnotherSession(1);
  // These files are only 30 seconds old, so none is stale by age, yet no slot is free until the
  // unheld ones are cleared.
  for (unsigned slot = 2; slot < kScratchSlots; ++slot) LeaveStale(slot, 30);
  std::string path;
  ASSERT_NE(OpenScratchFile(&path), nullptr);
  EXPECT_EQ(path, Slot(2));
  EXPECT_TRUE(folder.Exists("_ktTmp.00"));
  EXPECT_TRUE(folder.Exists("_ktTmp.01"));
  EXPECT_EQ(folder.Read("_ktTmp.00"), "theirs");
}

TEST_F(ScratchFilesTest, AMissingScratchFolderFallsBackToTheWorkingDirectory) {
  ScratchDirectory("/nonexistent/kinetra-scratch");
  std::string path;
  ASSERT_NE(OpenScratchFile(&path), nullptr);
  EXPECT_EQ(path, folder.path() + "/_ktTmp.00");
  EXPECT_NE(console.Text().find("/nonexistent/kinetra-scratch"), std::string::npos);  // message 109
}

TEST(ScratchFilesDeathTest, NoFreeSlotEndsWithAFailureStatus) {
  // The fast style forks the child directly instead of running the test binary again.
  GTEST_FLAG_SET(death_test_style, "fast");
  ResetSessionForTest();
  TemporaryWorkingFolder folder;
  for (unsigned slot = 0; slot < kScratchSlots; ++slot) {
    folder.Write(MakeScratchFileName(slot).substr(folder.path().size() + 1), "held");
  }
  EXPECT_EXIT(
      {
        // Every slot is the live file of another session.
        for (unsigned slot = 0; slot < kScratchSlots; ++slot) {
          // These descriptors are never closed, so the locks last until the child process exits.
          flock(open(MakeScratchFileName(slot).c_str(), O_RDWR), LOCK_EX | LOCK_NB);
        }
        OpenScratchFile(nullptr);
      },
      ::testing::ExitedWithCode(3), "");
  // Once the child has exited, every file still holds its text, so the failed search removed and
  // overwrote nothing.
  for (unsigned slot = 0; slot < kScratchSlots; ++slot) {
    EXPECT_EQ(folder.Read(MakeScratchFileName(slot).substr(folder.path().size() + 1)), "held");
  }
  ResetSessionForTest();
}

}  // namespace
