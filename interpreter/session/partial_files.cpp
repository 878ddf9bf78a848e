#include "interpreter/session/partial_files.h"

#include <csignal>
#include <cstring>

#include "interpreter/platform/files.h"

namespace {

struct PartialFileSlot {
  volatile sig_atomic_t used = 0;
  char path[4096] = {};
};

PartialFileSlot gPartialFiles[kPartialFileSlots];

}  // namespace

bool RegisterPartialFile(const char* path) {
  if (!path || std::strlen(path) >= sizeof gPartialFiles[0].path) return false;
  for (PartialFileSlot& slot : gPartialFiles) {
    if (slot.used) continue;
    std::memcpy(slot.path, path, std::strlen(path) + 1);
    slot.used = 1;  // only after the path is complete: the handler may read it at any time
    return true;
  }
  return false;
}

void ForgetPartialFile(const char* path) {
  if (!path) return;
  for (PartialFileSlot& slot : gPartialFiles) {
    if (slot.used && std::strcmp(slot.path, path) == 0) slot.used = 0;
  }
}

void RemovePartialFiles() {
  for (PartialFileSlot& slot : gPartialFiles) {
    if (!slot.used) continue;
    RemoveFile(slot.path);
    slot.used = 0;
  }
}
