// Orientation throughput on a chain of bodies, each turned about one axis of its predecessor
// (B1 in N, B2 in B1, ...): the rotation matrix of the last body in N composed along the
// links (plain, which grows exponentially with the length and so runs on short chains only,
// and under SetAutoZee ON on 20 links, where the chain files its intermediate matrices), and
// the angular velocity and acceleration of the last body of 20 in N composed from the stored
// links.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "interpreter/console/console_state.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/systems/system_objects.h"

namespace {


// The display of every filed quantity goes to the null device.
std::FILE* NullOutput() {
  static std::FILE* null = std::fopen("/dev/null", "w");
  return null;
}

void Run(const std::string& statement) {
  std::string text = statement;
  ExecuteStatement(text.data());
}

// A fresh workspace with the chain; B<k> turns about axis (k mod 3) of B<k-1> by q<k>.
void MakeChain(int bodies, bool autoZee) {
  GetConsoleState().output = NullOutput();
  DestroyMemoryPools();
  ResetSettingValues();
  ResetMechanicsObjects();
  ResetSystemObjects();
  ResetRelationRegistry();
  ResetWorkspaceRoots();
  InitializeDynamicSystem();
  GetLoopState().inputMode = InputMode::kCommandFile;
  GetSettings().pauseOnWarning = 0;
  // N is no Newtonian frame, so that no Rotate composes its body's quantities in N: the
  // compositions below then walk all 20 links.
  std::string n = "N";
  DeclareByKeyword("RigidFrame", n.data());
  for (int k = 1; k <= bodies; ++k) {
    std::string body = "B" + std::to_string(k);
    DeclareByKeyword("RigidBody", body.data());
    std::string q = "q" + std::to_string(k) + "''";
    DeclareByKeyword("Variable", q.data());
  }
  static const char* const kAxes[] = {"RotateX", "RotateY", "RotateZ"};
  for (int k = 1; k <= bodies; ++k) {
    const std::string parent = k == 1 ? "N" : "B" + std::to_string(k - 1);
    Run("B" + std::to_string(k) + "." + kAxes[k % 3] + "(" + parent + ",q" + std::to_string(k) + ")");
    ResetCommandScratch();
  }
  GetSettings().autoZee = autoZee ? kOn : kOff;
}

FrameObject& Body(int k) { return *FindBodyOrFrame(("B" + std::to_string(k)).c_str()); }

void BM_ComposeRotationChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MakeChain(n, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetRotationMatrixBetween(Body(n), *FindBodyOrFrame("N"), false));
    ResetCommandScratch();
  }
}
BENCHMARK(BM_ComposeRotationChain)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// The first composition under SetAutoZee ON files the intermediate matrices; the workspace is
// built afresh outside the timing for every iteration.
void BM_ComposeRotationChainAutoZee(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    MakeChain(n, true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(GetRotationMatrixBetween(Body(n), *FindBodyOrFrame("N"), false));
    ResetCommandScratch();
  }
}
BENCHMARK(BM_ComposeRotationChainAutoZee)->Arg(20)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ComposeAngularVelocity(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MakeChain(n, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComposeAngularVelocityBetween(Body(n), *FindBodyOrFrame("N")));
    ResetCommandScratch();
  }
}
BENCHMARK(BM_ComposeAngularVelocity)->Arg(20)->Unit(benchmark::kMillisecond);

// The transport terms cross angular velocities of different frames, which composes rotation
// matrices: under SetAutoZee ON, on a fresh chain for every iteration.
void BM_ComposeAngularAccelerationAutoZee(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    MakeChain(n, true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ComposeAngularAccelerationBetween(Body(n), *FindBodyOrFrame("N")));
    ResetCommandScratch();
  }
}
BENCHMARK(BM_ComposeAngularAccelerationAutoZee)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
