// The program entry: the session runs inside one catch-all.
#include "interpreter/platform/large_pages.h"
#include "interpreter/session/start_session.h"

int main(int argc, char** argv) {
  PrepareHeapForLargePages();
  return RunGuarded([&] { StartSession(argc, argv); });
}
