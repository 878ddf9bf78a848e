#pragma once
// Frees the session-long heap blocks of a test's workspace (the assigned values of Symbols,
// the masses and charges of points, the member lists of Systems and the workspace lists)
// before the pools that refer to them are freed, so that the leak checker sees none. Only
// for tests whose Symbols were all made after the pools were last reset and whose values
// were all stored as persistent copies.
void ReleaseWorkspaceValuesForTest();
// Frees the stored values of the named Symbols only (assigned expressions and the cells of
// named matrices), for fixtures that make no objects with values of their own.
void FreeStoredSymbolValuesForTest();
