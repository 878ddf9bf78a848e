// The Animate statement: Animate(), Animate(frame) or Animate(frame, point, members ...).
#include <string>
#include <vector>

#include "codegen/output/output_requests.h"
#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/string_list.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/dispatch/statement_links.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_objects.h"

namespace {

// Counts requests of both kinds, so that fail can tell whether the members added any.
size_t CountAllOutputRequests() {
  const OutputRequestLists& lists = GetOutputRequestLists();
  return lists.outputs.size() + lists.encodes.size();
}

}  // namespace

uint8_t ExecuteAnimateCommand(const char* name, char* arguments) {
  const size_t before = CountAllOutputRequests();
  // Prints message 077 and gives 253 when output requests were added since the start (for example
  // 5 before and 7 now) or 0 when none were.
  auto fail = [&]() -> uint8_t {
    PrintMessage("077", {name});
    return CountAllOutputRequests() != before ? 253 : 0;
  };
  unsigned count = 0;
  // Blank or null arguments leave count at 0, which means Animate().
  if (arguments && *SkipBlanks(arguments) && !SplitArguments(arguments, &count, '\0', true, true)) return fail();
  std::vector<char*> items;
  char* item = arguments;
  // Walks the items split in place, at most count of them, stopping early when the list runs out.
  for (unsigned i = 0; i < count && item; ++i, item = NextStringInList(item)) items.push_back(SkipBlanks(item));

  // The frame (the Newtonian frame when none is named) and the reference point (its origin
  // when none is named).
  FrameObject* frame = items.empty() ? GetNewtonianFrame() : FindObjectOrReport(items[0], name);
  if (!frame) return fail();
  PointObject* reference = items.size() >= 2 ? FindPointOrReport(items[1], name) : frame->origin;
  if (!reference) return fail();
  SystemObject* system = &GetDefaultSystem();
  // The items after the point are the members. Without them the default system is animated.
  if (items.size() > 2) system = MakeSystem(items.data() + 2, static_cast<unsigned>(items.size() - 2));
  if (!system) return fail();

  // The named frame acts as the Newtonian frame for the member pass, and the destructor restores
  // the previous one on both the failure and success returns.
  const NewtonianFrameScope standIn(frame);
  if (!ForEachSystemMember(*system, name, kOpAnimate, nullptr, reference)) return fail();
  return 1;
}
