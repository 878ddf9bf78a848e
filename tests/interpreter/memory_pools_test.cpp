#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/memory/scratch_vector.h"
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
