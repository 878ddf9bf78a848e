#include "interpreter/session/partial_files.h"

#include <csignal>
#include <cstring>

#include "interpreter/platform/files.h"

namespace {

struct PartialFileSlot {
  volatile sig_atomic_t used = 0;
  bool inPrivateFolder = false;
  char path[4096] = {};
};

PartialFileSlot gPartialFiles[kPartialFileSlots];

}  // namespace

bool RegisterPartialFile(const char* path, bool inPrivateFolder) {
  if (!path || std::strlen(path) >= sizeof gPartialFiles[0].path) return false;
  for (PartialFileSlot& slot : gPartialFiles) {
    if (slot.used) continue;
    std::memcpy(slot.path, path, std::strlen(path) + 1);
    slot.inPrivateFolder = inPrivateFolder;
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
    if (slot.inPrivateFolder) {
      // The folder is the path up to its last slash (cut in place: the slot is done with).
      if (char* slash = std::strrchr(slot.path, '/'); slash && slash != slot.path) {
        *slash = '\0';
        RemoveEmptyFolder(slot.path);
      }
    }
    slot.used = 0;
  }
}
