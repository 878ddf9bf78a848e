#pragma once
// Helpers that put the global session state back to its start between unit tests.

// Frees the pools and arenas and sets them up empty again.
void ResetMemoryForTest();
// The build folder, which holds KtToolbox/ like an installed program folder.
const char* TestProgramFolder();
