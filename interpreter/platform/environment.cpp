/*
 * Wrappers over getenv, setenv and unsetenv that refuse null names.
 */
#include "interpreter/platform/environment.h"

#include <cstdlib>

const char* GetEnvironmentValue(const char* name) { return name ? std::getenv(name) : nullptr; }

bool SetEnvironmentValue(const char* name, const char* value) {
  // An empty name fails too. setenv always overwrites an existing value.
  if (!name || !*name) return false;
  if (!value) return unsetenv(name) == 0;
  return setenv(name, value, 1) == 0;
}
