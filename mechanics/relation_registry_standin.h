#pragma once
// Stand-in for the relation registry until it lands: the pairs of objects that have a
// position ('O'), rotation matrix ('^'), angular velocity ('P') or angular acceleration ('R')
// filed between them, in registration order. Paths between objects are not composed here.
#include <cstddef>

struct RelationPair {
  const char* first;   // persistent object names, compared by identity
  const char* second;
};

// Adds the pair unless it or its reverse is already listed for the kind.
void RegisterRelation(const char* first, const char* second, char kind);
// The number of pairs listed for the kind (0 for any other letter) and pair i of them.
size_t CountRelations(char kind);
RelationPair GetRelation(char kind, size_t i);
// Forgets every pair (start of a session, tests).
void ResetRelationRegistry();
