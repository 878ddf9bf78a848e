// The relation path search on graphs of closed loops: positions given between every pair of
// n points (a complete graph) and a ladder of n rungs (two rails joined at every rung), each
// asked for the path to its far end and to a point that no chain joins, which is where a
// depth-first search without memory of what it has seen takes exponential time.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "mechanics/relations/relation_registry.h"

namespace {

// The registry compares names by address, so each name is kept in one place.
const char* Name(std::deque<std::string>& names, const std::string& text) {
  names.push_back(text);
  return names.back().c_str();
}

void CompleteGraph(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::deque<std::string> names;
  ResetRelationRegistry();
  std::vector<const char*> points;
  for (int i = 0; i < n; ++i) points.push_back(Name(names, "P" + std::to_string(i)));
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) RegisterRelation(points[i], points[j], 'O');
  }
  const char* q1 = Name(names, "Q1");
  const char* q2 = Name(names, "Q2");
  RegisterRelation(q1, q2, 'O');
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindRelationPath(points[0], q2, 'O', false));
    benchmark::DoNotOptimize(FindRelationPath(points[0], points[n - 1], 'O', false));
  }
  ResetRelationRegistry();
}
BENCHMARK(CompleteGraph)->Arg(7)->Arg(20)->Arg(60);

void Ladder(benchmark::State& state) {
  const int rungs = static_cast<int>(state.range(0));
  std::deque<std::string> names;
  ResetRelationRegistry();
  std::vector<const char*> a, b;
  for (int i = 0; i < rungs; ++i) {
    a.push_back(Name(names, "A" + std::to_string(i)));
    b.push_back(Name(names, "B" + std::to_string(i)));
    RegisterRelation(a[i], b[i], 'O');
    if (i > 0) {
      RegisterRelation(a[i - 1], a[i], 'O');
      RegisterRelation(b[i - 1], b[i], 'O');
    }
  }
  const char* q1 = Name(names, "Q1");
  const char* q2 = Name(names, "Q2");
  RegisterRelation(q1, q2, 'O');
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindRelationPath(a[0], q1, 'O', false));
    benchmark::DoNotOptimize(FindRelationPath(a[0], b[rungs - 1], 'O', false));
  }
  ResetRelationRegistry();
}
BENCHMARK(Ladder)->Arg(18)->Arg(100)->Arg(400);

}  // namespace
