#pragma once
// Stand-in until the Input values land: the check of a relError value text.

// True with *value set when the text is a tolerance relError accepts: negative or not a
// number gives message 268 (name, "relError"); above 0.1 note 271 (name) and accepted.
bool CheckRelErrorValueText(const char* name, const char* text, double* value);
