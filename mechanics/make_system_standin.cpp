// Stand-in until System objects land: building a System is reported.
#include "mechanics/make_system.h"

#include "interpreter/messages/print_message.h"

SystemObject* MakeSystem(char**, unsigned) {
  PrintMessage("965", {"System"});
  return nullptr;
}
