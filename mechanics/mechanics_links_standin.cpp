// Stand-ins for the mechanics that later parts of the program build.
#include "mechanics/mechanics_links_standin.h"

#include <string>

#include "interpreter/console/console_output.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/quantity_names.h"

ExprNode* AutoExpressAngularQuantity(ExprNode* value, char, const char*) { return value; }

void WarnRotationAboutZeroInertiaAxis(FrameObject&, const ExprNode*, const ExprNode*) {}

void NoticeForceOnPoint(PointObject&) {}

ExprNode* ComputeKinematicQuantity(char kind, ObjectRef first, ObjectRef second) {
  ObjectLookup& lookup = GetObjectLookup();
  const char* a = lookup.GetObjectName(first);
  const char* b = second ? lookup.GetObjectName(second) : "";
  const std::string name = FormatKinematicQuantityName(kind, a ? a : "", b ? b : "");
  // User text may hold backslashes: printed as it is, not through the message escapes.
  if (!GetMessageState().quietMessages) {
    PutConsoleText("\nNote: " + name + "  has not been given, and it cannot be computed yet.\n");
  }
  return nullptr;
}
