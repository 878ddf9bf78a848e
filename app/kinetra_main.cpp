// The program entry: the session runs inside one catch-all.
#include "interpreter/session/start_session.h"

int main(int argc, char** argv) {
  return RunGuarded([&] { StartSession(argc, argv); });
}
