// Declarations of many bodies and points, and the lookups that every kinematic name in an
// expression makes: the object trees, the basis vectors and the quantity stores.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interpreter/declarations/declare.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/session/loop_state.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/systems/system_objects.h"

namespace {

// n bodies B<j> and points P<j>, in a shuffled order, and the velocity of each point in N.
std::vector<std::string> MakeModel(int n) {
  DestroyMemoryPools();
  ResetMechanicsObjects();
  ResetSystemObjects();
  ResetRelationRegistry();
  ResetWorkspaceRoots();
  GetLoopState().inputMode = InputMode::kCommandFile;
  std::string frame = "N";
  DeclareByKeyword("NewtonianFrame", frame.data());
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    const int j = static_cast<int>((static_cast<long>(i) * 7919) % n);  // 7919 is prime: a permutation
    std::string list = "B" + std::to_string(j);
    DeclareByKeyword("RigidBody", list.data());
    list = "P" + std::to_string(j) + "(B" + std::to_string(j) + ")";
    DeclareByKeyword("Point", list.data());
    names.push_back("v_P" + std::to_string(j) + "_N>");
    FindSymbol(names.back().c_str(), true);
    names.push_back("B" + std::to_string(j) + "y>");
  }
  return names;
}

void BM_DeclareBodies(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeModel(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DeclareBodies)->Arg(100)->Arg(1000);

void BM_FindObjectNames(benchmark::State& state) {
  const std::vector<std::string> names = MakeModel(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindSymbol(names[i].c_str()));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_FindObjectNames)->Arg(100)->Arg(1000);

}  // namespace
