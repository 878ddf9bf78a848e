#include "interpreter/platform/process_memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

uint64_t ProcessResidentBytes() {
  // Read without allocating: this is asked for when memory has run out.
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  // The total size, then the resident size, in pages.
  char* end = nullptr;
  std::strtoull(text, &end, 10);
  const char* residentText = end;
  const unsigned long long resident = std::strtoull(residentText, &end, 10);
  const long page = sysconf(_SC_PAGESIZE);
  if (end == residentText || page <= 0) return 0;
  return static_cast<uint64_t>(resident) * static_cast<uint64_t>(page);
}

uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
}

namespace {

// Limits at or above this are the kernel's way of saying "no limit" (version 1 writes the
// largest page-aligned 64-bit number).
constexpr uint64_t kNoLimitFrom = uint64_t{1} << 62;

// A limit file: a whole number of bytes, or "max"; 0 when there is none.
uint64_t ReadLimitFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  if (!(in >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const uint64_t limit = std::strtoull(text.c_str(), nullptr, 10);
  return limit >= kNoLimitFrom ? 0 : limit;
}

// The smallest limit of the group at `group` (a path below `root`) and of the groups above it.
uint64_t SmallestLimitUpwards(const std::string& root, std::string group, const char* file) {
  uint64_t smallest = 0;
  for (;;) {
    const uint64_t limit = ReadLimitFile(root + group + "/" + file);
    if (limit != 0 && (smallest == 0 || limit < smallest)) smallest = limit;
    const size_t slash = group.find_last_of('/');
    if (group.empty() || slash == std::string::npos) break;
    group.erase(slash);
  }
  return smallest;
}

// Whether a comma-separated list of version-1 controllers holds "memory".
bool NamesMemoryController(const std::string& controllers) {
  size_t start = 0;
  for (;;) {
    const size_t comma = controllers.find(',', start);
    const size_t end = comma == std::string::npos ? controllers.size() : comma;
    if (controllers.compare(start, end - start, "memory") == 0) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

}  // namespace

uint64_t ControlGroupMemoryLimit() {
  // Each line of /proc/self/cgroup is "number:controllers:path"; the unified hierarchy
  // (version 2) has number 0 and no controllers, version 1 names "memory".
  std::ifstream in("/proc/self/cgroup");
  uint64_t smallest = 0;
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string group = line.substr(second + 1);
    if (group == "/") group.clear();
    uint64_t limit = 0;
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      limit = SmallestLimitUpwards("/sys/fs/cgroup", group, "memory.max");
    } else if (NamesMemoryController(controllers)) {
      limit = SmallestLimitUpwards("/sys/fs/cgroup/memory", group, "memory.limit_in_bytes");
    }
    if (limit != 0 && (smallest == 0 || limit < smallest)) smallest = limit;
  }
  return smallest;
}

uint64_t HeapBlockBytes(void* block) { return block ? malloc_usable_size(block) : 0; }
