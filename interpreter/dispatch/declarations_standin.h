#pragma once
// Stand-in for the declarations until they land: no Newtonian frame can be declared yet.

// Start-up reset of the workspace: no command file, empty symbol trees.
void ResetWorkspaceRoots();
// The declared Newtonian frame's name, or null after the report that none is declared.
const char* GetNewtonianFrameNameOrReport();
