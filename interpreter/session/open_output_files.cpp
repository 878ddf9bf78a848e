#include "interpreter/session/open_output_files.h"

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

struct OpenOutputFiles {
  std::vector<std::FILE*> files;
  // Set while the list changes: a signal handler that comes then leaves it alone.
  volatile sig_atomic_t changing = 0;
};
OpenOutputFiles gOpen;

class ChangingScope {
 public:
  ChangingScope() { gOpen.changing = 1; }
  ~ChangingScope() { gOpen.changing = 0; }
  ChangingScope(const ChangingScope&) = delete;
  ChangingScope& operator=(const ChangingScope&) = delete;
};

}  // namespace

void RegisterOpenOutputFile(std::FILE* file) {
  if (!file) return;
  const ChangingScope changing;
  gOpen.files.push_back(file);
}

void UnregisterOpenOutputFile(std::FILE* file) {
  const ChangingScope changing;
  gOpen.files.erase(std::remove(gOpen.files.begin(), gOpen.files.end(), file), gOpen.files.end());
}

void FinishOpenOutputFiles() {
  if (gOpen.changing) return;
  const ChangingScope changing;
  for (std::FILE* file : gOpen.files) {
    std::fputs(kCutShortLine, file);
    std::fflush(file);
  }
  gOpen.files.clear();  // keeps its storage: nothing is freed inside a signal handler
}
