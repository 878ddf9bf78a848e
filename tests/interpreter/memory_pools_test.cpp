#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/memory/memory_ceiling.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/memory/scratch_vector.h"
#include "interpreter/platform/process_memory.h"
#include "support/test_session.h"

namespace {

class MemoryPoolsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMemoryForTest(); }
  void TearDown() override { ResetMemoryForTest(); }
  MemoryPools& pools = GetMemoryPools();
};

TEST_F(MemoryPoolsTest, ZeroByteRequestsGiveNullAndChangeNothing) {
  EXPECT_EQ(AllocateMemory(0, true), nullptr);
  EXPECT_EQ(pools.bytesRequested, 0u);
  EXPECT_EQ(AllocateTemporaryBytes(0), nullptr);
  EXPECT_EQ(pools.temporaryByteArena.count, 0u);
}

TEST_F(MemoryPoolsTest, ByteRequestsAreRoundedToEight) {
  AllocateTemporaryBytes(5);
  EXPECT_EQ(pools.temporaryByteArena.count, 8u);
}

TEST_F(MemoryPoolsTest, OversizedTemporaryRequestsGoToTheBigBlockList) {
  // 300 bytes at the start of an empty block fit in the block.
  AllocateTemporaryBytes(300);
  EXPECT_EQ(pools.temporaryByteArena.count, 304u);
  EXPECT_EQ(pools.bigBlockList.blockCount, 0u);
  // With fewer than 308 bytes left the same request gets a big block, count unchanged.
  pools.temporaryByteArena.count = 8192 - 300;
  AllocateTemporaryBytes(300);
  EXPECT_EQ(pools.temporaryByteArena.count, 8192u - 300);
  EXPECT_EQ(pools.bigBlockList.blockCount, 1u);
}

TEST_F(MemoryPoolsTest, SmallRequestThatDoesNotFitOpensANewBlock) {
  AllocateTemporaryBytes(8);
  pools.temporaryByteArena.count = 8192 - 100;
  void* p = AllocateTemporaryBytes(200);
  EXPECT_EQ(pools.temporaryByteArena.blockCount, 2u);
  EXPECT_EQ(pools.temporaryByteArena.count, 8192u + 200);
  EXPECT_EQ(p, pools.temporaryByteArena.blocks[1]);
}

TEST_F(MemoryPoolsTest, ResetCommandScratchKeepsOneBlockEach) {
  for (int i = 0; i < 5000; ++i) AppendSegmentedArrayElement(pools.exprNodeArena);
  for (int i = 0; i < 100; ++i) AllocateTemporaryBytes(200);
  AllocateTemporaryBytes(9000);
  SaveString("kept");
  const auto persistentCount = pools.persistentByteArena.count;
  EXPECT_GT(pools.exprNodeArena.blockCount, 1u);
  ResetCommandScratch();
  EXPECT_EQ(pools.exprNodeArena.blockCount, 1u);
  EXPECT_EQ(pools.exprNodeArena.count, 0u);
  EXPECT_EQ(pools.temporaryByteArena.blockCount, 1u);
  EXPECT_EQ(pools.temporaryByteArena.count, 0u);
  EXPECT_EQ(pools.bigBlockList.blockCount, 0u);
  EXPECT_EQ(pools.persistentByteArena.count, persistentCount);
}

// A long text kept for the session (an Output line of many names) gets a heap block of its own
// when the arena's block has no room left for it. The pools own such blocks as they own the
// arena's: at the program's end they are still reachable, no leak, however the program's own
// objects are torn down. The child below keeps such texts and ends as the program ends; under
// the leak checker a block nobody owns any more would end it with the checker's status.
TEST_F(MemoryPoolsTest, LongTextsKeptForTheSessionAreOwnedToTheEnd) {
  const std::string text(700, 'x');
  for (int i = 0; i < 40; ++i) ASSERT_STREQ(SaveString(text.c_str()), text.c_str());
  EXPECT_GT(pools.persistentBigBlockList.blockCount, 0u);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ResetMemoryForTest();
        for (int i = 0; i < 40; ++i) SaveString(text.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(MemoryPoolsTest, ElementAddressing) {
  SegmentedArray array;
  array.perBlock = 4;
  array.elementSize = sizeof(int);
  EXPECT_EQ(SegmentedArrayElementAt(array, 0), nullptr);
  int* first = static_cast<int*>(AppendSegmentedArrayElement(array));
  EXPECT_EQ(*first, 0);  // fresh blocks are zero-filled
  *first = 42;
  // An index beyond count inside an existing block still has an address.
  EXPECT_NE(SegmentedArrayElementAt(array, 3), nullptr);
  EXPECT_EQ(SegmentedArrayElementAt(array, 4), nullptr);
  EXPECT_NE(SegmentedArrayElementAtGrowing(array, 9), nullptr);
  EXPECT_EQ(array.blockCount, 3u);
  ResetSegmentedArray(array);
  // Elements appended after a reset may carry old contents.
  EXPECT_EQ(*static_cast<int*>(AppendSegmentedArrayElement(array)), 42);
  DestroySegmentedArray(array);
}

// A run of free elements is the same elements, in the same order, as single appends give,
// for block sizes of every shape, from any count (a full array grows by a block).
TEST_F(MemoryPoolsTest, FreeRunsAreTheElementsSingleAppendsGive) {
  for (const uint64_t perBlock : {1u, 3u, 4u, 7u, 64u}) {
    SegmentedArray runs;
    SegmentedArray singles;
    runs.perBlock = singles.perBlock = perBlock;
    runs.elementSize = singles.elementSize = sizeof(int);
    uint64_t taken = 0;
    for (int step = 0; step < 60; ++step) {
      const SegmentedArrayRun run = FreeRunOfSegmentedArray(runs);
      ASSERT_GE(run.room, 1u);
      EXPECT_EQ(run.room, perBlock - taken % perBlock) << perBlock;
      EXPECT_EQ(runs.count, taken);  // nothing handed out yet
      const uint64_t use = 1 + (step * 5) % run.room;
      for (uint64_t k = 0; k < use; ++k) {
        void* single = AppendSegmentedArrayElement(singles);
        EXPECT_EQ(single, SegmentedArrayElementAt(singles, taken + k));
        EXPECT_EQ(static_cast<void*>(run.first + k * sizeof(int)), SegmentedArrayElementAt(runs, taken + k))
            << perBlock << " step " << step;
      }
      runs.count += use;
      taken += use;
    }
    EXPECT_EQ(runs.blockCount, singles.blockCount);
    // After a reset the runs start again at the first block.
    ResetSegmentedArray(runs);
    EXPECT_EQ(FreeRunOfSegmentedArray(runs).first, SegmentedArrayElementAt(runs, 0));
    DestroySegmentedArray(runs);
    DestroySegmentedArray(singles);
  }
}

TEST_F(MemoryPoolsTest, RunningTotalNeverDecreases) {
  void* block = AllocateMemory(100, true);
  EXPECT_EQ(pools.bytesRequested, 100u);
  FreeMemory(block);
  EXPECT_EQ(pools.bytesRequested, 100u);
  FreeMemory(AllocateMemory(50, false));
  EXPECT_EQ(pools.bytesRequested, 100u);
}

TEST_F(MemoryPoolsTest, TheMemoryUsedIsWhatTheProcessHolds) {
  // Memory the counted requests know nothing of, in use.
  constexpr size_t kHeld = 64u << 20;
  std::vector<char> held(kHeld);
  for (size_t i = 0; i < held.size(); i += 4096) held[i] = static_cast<char>(i);
  ConsoleCapture console;
  PrintMemoryUsed();
  const std::string said = console.Text();
  const unsigned long long shown = std::strtoull(said.c_str() + said.find_first_of("0123456789"), nullptr, 10);
  EXPECT_GE(shown, kHeld) << said;
  EXPECT_LT(pools.bytesRequested, kHeld);
}

TEST_F(MemoryPoolsTest, StringCopies) {
  char buffer[8];
  EXPECT_EQ(CopyStringToBufferOrArena("short", buffer, sizeof buffer), buffer);
  char* long_copy = CopyStringToBufferOrArena("much longer text", buffer, sizeof buffer);
  EXPECT_NE(long_copy, buffer);
  EXPECT_STREQ(long_copy, "much longer text");
  EXPECT_EQ(SaveString(nullptr), nullptr);
  EXPECT_STREQ(SaveString("kept"), "kept");
}

TEST_F(MemoryPoolsTest, MarkGuardRestoresOnEveryPath) {
  AppendSegmentedArrayElement(pools.exprNodeArena);
  {
    NodeArenaMarkGuard guard;
    for (int i = 0; i < 10; ++i) AppendSegmentedArrayElement(pools.exprNodeArena);
  }
  EXPECT_EQ(GetNodeArenaMark(), 1u);
}

// A borrowed scratch vector is always empty, whatever its last borrower left in it, and
// borrowers alive at once never share one.
TEST_F(MemoryPoolsTest, TheCeilingCountsTheHeapBlocksHeldAndStopsARequestAboveIt) {
  const MemoryCeiling& ceiling = GetMemoryCeiling();
  const uint64_t before = ceiling.held;
  void* block = AllocateMemory(100000, false);
  EXPECT_GE(ceiling.held, before + 100000);
  FreeMemory(block);
  EXPECT_EQ(ceiling.held, before);
  // The blocks of a command, and an arena's growth, are counted until the command's end, and
  // given back then: command after command, the count comes back to the same.
  uint64_t afterCommand = 0;
  for (int command = 0; command < 2; ++command) {
    AllocateTemporaryBytes(50000);
    for (int i = 0; i < 3 * 2048; ++i) AppendElement<char>(pools.exprNodeArena);
    EXPECT_GE(ceiling.held, before + 50000 + 3 * 2048 * pools.exprNodeArena.elementSize);
    ResetCommandScratch();
    if (command == 0) afterCommand = ceiling.held;
    EXPECT_EQ(ceiling.held, afterCommand);
  }
  EXPECT_LT(afterCommand, before + 50000 + 2048 * pools.exprNodeArena.elementSize);  // the first block stays
  {
    const ScopedMemoryCeiling small(ceiling.held + 4096);
    void* fits = AllocateMemory(2048, false);
    EXPECT_NE(fits, nullptr);
    FreeMemory(fits);
    EXPECT_EXIT(AllocateMemory(8192, false), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(AllocateTemporaryBytes(8192), ::testing::ExitedWithCode(3), "");
  }
  EXPECT_EQ(ceiling.limit, kNoMemoryCeiling);
}

TEST(MemoryCeilingTest, SizesAndTheDefaultCeiling) {
  const struct {
    const char* text;
    uint64_t bytes;  // 0: no size
  } cases[] = {{"4096", 4096},          {"64K", 64 << 10},  {"3m", 3 << 20}, {"2G", uint64_t{2} << 30},
               {"1t", uint64_t{1} << 40}, {"", 0},          {"0", 0},        {"0M", 0},
               {"12X", 0},            {"1.5G", 0},        {"-1", 0},       {"K", 0},
               {"12KB", 0},           {" 12", 0},         {"18446744073709551616", 0},
               {"16777216T", 0}};
  for (const auto& c : cases) {
    uint64_t bytes = 0;
    EXPECT_EQ(ParseMemorySize(c.text, &bytes), c.bytes != 0) << c.text;
    if (c.bytes != 0) EXPECT_EQ(bytes, c.bytes) << c.text;
  }
  // Half of what the machine (or the control group) gives the program.
  const uint64_t physical = PhysicalMemoryBytes();
  ASSERT_GT(physical, 0u);
  EXPECT_GT(DefaultMemoryCeiling(), 0u);
  EXPECT_LE(DefaultMemoryCeiling(), physical / 2);
  if (const uint64_t group = ControlGroupMemoryLimit()) EXPECT_LE(DefaultMemoryCeiling(), group / 2);
}

TEST(ScratchVectorTest, BorrowedVectorsAreEmptyAndNeverShared) {
  const int* firstStorage = nullptr;
  {
    ScratchVector<int> outer;
    (*outer).assign(100, 7);
    firstStorage = (*outer).data();
    ScratchVector<int> inner;
    EXPECT_TRUE((*inner).empty());
    (*inner).push_back(1);
    EXPECT_NE((*inner).data(), firstStorage);
  }
  ScratchVector<int> again;
  EXPECT_TRUE((*again).empty());
  (*again).resize(3);
  EXPECT_EQ((*again)[0], 0);
  ScratchVector<int> other;
  EXPECT_TRUE((*other).empty());
  (*other).push_back(2);
  EXPECT_NE((*other).data(), (*again).data());
}

}  // namespace
