#pragma once
// The relation registry: for positions ('O'), rotation matrices ('^'), angular velocities
// ('P') and angular accelerations ('R'), the pairs of objects that have such a quantity filed
// between them, in registration order, and the shortest chain of pairs that joins two
// objects. Names are the objects' persistent name texts, compared by identity.
#include <cstddef>
#include <vector>

struct RelationPair {
  const char* first;   // persistent object names, compared by identity
  const char* second;
  char kind;           // the list the pair belongs to
};

// Adds the pair unless it or its reverse is already listed for the kind.
void RegisterRelation(const char* first, const char* second, char kind);
// The number of pairs listed for the kind (0 for any other letter) and pair i of them.
size_t CountRelations(char kind);
RelationPair GetRelation(char kind, size_t i);
// The list of a kind, or null for any other letter.
const std::vector<RelationPair>* GetRelationList(char kind);
// Forgets every pair (start of a session, tests).
void ResetRelationRegistry();

// One link of a path: the pair, traversed from `from` to `to` (forward when `from` is the
// pair's first name).
struct RelationLink {
  RelationPair pair;
  bool forward;
  const char* from;
  const char* to;
};

// The shortest path between two names over the kind's pairs (with rotationFallback, the
// 'P' pairs followed by the '^' pairs). Iterative deepening: at every level a direct link to
// the goal is taken first; ties go to the earlier-registered pair, forward before backward.
// Empty when there is no path (also for the same name).
std::vector<RelationLink> FindRelationPath(const char* from, const char* to, char kind, bool rotationFallback);
bool HasRelationPath(const char* from, const char* to, char kind);
// Number of links of the shortest path, 0 when none.
size_t FindRelationPathLength(const char* from, const char* to, char kind);
