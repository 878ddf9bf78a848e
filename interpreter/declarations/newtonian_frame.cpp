/*
 * Keeps the declared Newtonian frame as a field of the mechanics object records and gives access
 * to it. The Get and NameOrReport forms print the missing-declaration error when no frame is set,
 * while the Find and Name forms stay silent. NewtonianFrameScope saves the field, replaces it and
 * puts it back in its destructor.
 */
#include "interpreter/declarations/newtonian_frame.h"

#include "interpreter/messages/print_message.h"
#include "mechanics/objects/object_trees.h"

namespace {

void ReportMissingNewtonianFrame() {
  // The stop comes after the text, so the note that the file has stopped follows the error
  // that stopped it.
  PrintLiteralMessage("\\nError: The declaration  NewtonianFrame  is missing.\\n\\k");
}

}  // namespace

// Used where a frame is required, so a missing declaration prints the error before null is
// returned.
FrameObject* GetNewtonianFrame() {
  FrameObject* frame = GetMechanicsObjects().newtonianFrame;
  if (!frame) ReportMissingNewtonianFrame();
  return frame;
}

const char* GetNewtonianFrameNameOrReport() {
  const FrameObject* frame = GetNewtonianFrame();
  return frame ? frame->name : nullptr;
}

// Silent, for callers that treat a missing frame as an ordinary case.
const char* GetNewtonianFrameName() {
  const FrameObject* frame = GetMechanicsObjects().newtonianFrame;
  return frame ? frame->name : nullptr;
}

FrameObject* FindNewtonianFrame() { return GetMechanicsObjects().newtonianFrame; }

void SetNewtonianFrame(FrameObject* frame) { GetMechanicsObjects().newtonianFrame = frame; }

void ClearNewtonianFrame() { GetMechanicsObjects().newtonianFrame = nullptr; }

// The previous frame, which may be null, is saved before the replacement, so nested scopes unwind
// in reverse order.
NewtonianFrameScope::NewtonianFrameScope(FrameObject* frame) : saved_(GetMechanicsObjects().newtonianFrame) {
  GetMechanicsObjects().newtonianFrame = frame;
}

NewtonianFrameScope::~NewtonianFrameScope() { GetMechanicsObjects().newtonianFrame = saved_; }
