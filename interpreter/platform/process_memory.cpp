#include "interpreter/platform/process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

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
