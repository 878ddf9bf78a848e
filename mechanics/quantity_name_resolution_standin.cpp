// Stand-in until the kinematics of frames and points land: a name of a quantity whose
// objects exist is reported as not computable yet; any other name is not one.
#include "mechanics/quantity_name_resolution.h"

#include <cstring>

#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"

ExprNode* ResolveKinematicQuantityName(const char* name, bool, bool* recognised) {
  if (recognised) *recognised = false;
  if (!name || std::strlen(name) > 128) return nullptr;
  ObjectRef first;
  ObjectRef second;
  const bool vectorLike = std::strchr(name, '>') != nullptr;
  if (!ParseKinematicQuantityName(name, &first, &second, vectorLike)) return nullptr;
  if (recognised) *recognised = true;
  PrintMessage("965", {name});
  return nullptr;
}
