#pragma once
// Environment variables.

// The value, or null when the variable is not set.
const char* GetEnvironmentValue(const char* name);
// Sets (or with a null value removes) a variable for this program and its children.
bool SetEnvironmentValue(const char* name, const char* value);
