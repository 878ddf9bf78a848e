#include "test_session.h"

#include "interpreter/memory/memory_pools.h"

void ResetMemoryForTest() { DestroyMemoryPools(); }

const char* TestProgramFolder() { return KINETRA_BUILD_DIR; }
