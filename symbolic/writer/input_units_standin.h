#pragma once
// Stand-in for the Input service's list of units typed at Input prompts, until it lands.

// Empties the list (entries to null, count 0); called whenever a code writer is set up.
void ClearPromptedUnitsList();
