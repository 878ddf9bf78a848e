/*
 * Evaluates a method call on a named body, frame, particle, point or system. The name is resolved
 * first, and impulse words are refused before any method runs. Object methods are tried next, then
 * system methods, then mass methods. Mass methods run either on the system or on a system built
 * quietly from the single object. A result passes through FinishCallResult. A failure ends with
 * message 071 when some method took the call, or 189 when none did.
 */
#include "mechanics/method_call.h"

#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/messages/print_message.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_methods.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/builtins/function_call.h"
#include "symbolic/builtins/builtin_recognisers.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// Bodies are searched before frames and particles before points. Points and particles are searched
// only when no frame or body matches, and the found object's stored name replaces the given text.
MethodReceiver ResolveReceiver(const char* name) {
  MechanicsObjects& objects = GetMechanicsObjects();
  MethodReceiver r;
  r.name = name;
  r.body = FindNamedObject(name, objects.bodies);
  if (!r.body) r.frame = FindNamedObject(name, objects.frames);
  r.frameOrBody = r.body ? r.body : r.frame;
  if (!r.frameOrBody) {
    r.particle = FindNamedObject(name, objects.particles);
    if (!r.particle) r.point = FindNamedObject(name, objects.points);
    r.pointOrParticle = r.particle ? r.particle : r.point;
  }
  if (r.frameOrBody) r.name = r.frameOrBody->name;
  if (r.pointOrParticle) r.name = r.pointOrParticle->name;
  return r;
}

// Impulses (their filing, resultants, moments and the impulse-momentum equations) are not
// built in this version: their words are still the language's, so they are told apart from
// words that are no method at all, and refused before anything is done.
bool IsImpulseWord(const char* method) {
  static constexpr const KeywordRecogniser* kImpulseRecognisers[] = {
      &kAddImpulseWords,          &kResetImpulseWords,          &kImpulseWords,
      &kAddImpulseTorqueWords,    &kResetImpulseTorqueWords,    &kGetResultantImpulseWords,
      &kGetResultantImpulseTorqueWords, &kGetResultantImpulseNames, &kGetResultantImpulseTorqueNames,
      &kGetMomentOfImpulseForcesNames,  &kGetImpulseMomentumNames};
  if (!method || !*method) return false;
  // Messages that a recogniser may print while matching are suppressed, since this is only a test.
  const QuietMessagesScope quiet;
  for (const KeywordRecogniser* r : kImpulseRecognisers) {
    if (RecogniseKeyword(*r, method)) return true;
  }
  return false;
}

}  // namespace

// Sorts kind letters into two classes: 'Q' gives 'D', 'S' gives 'I', and any letter not listed
// gives 0.
char GetSpeedOrAccelerationClass(char kind) {
  switch (kind) {
    case 'B': case 'C': case 'D': case 'P': case 'Q': return 'D';
    case 'H': case 'I': case 'R': case 'S': case 'T': case 'U': case 'V': case 'W': return 'I';
    default: return 0;
  }
}

// After message 942 the number zero is returned, so the caller can go on with a zero value.
ExprNode* ReportMassMissing(const char* objectName) {
  PrintMessage("942", {objectName});
  return NewNumberNode(0);
}

ExprNode* EvaluateMethodCall(const char* objectName, SystemObject* system, const char* method,
                             char** arguments, unsigned count) {
  // The call returns null only when both objectName and system are null. When both are given, the
  // system is the receiver.
  if ((objectName == nullptr) == (system == nullptr) && !system) return nullptr;
  MethodReceiver receiver;
  const bool plainObject = system == nullptr;
  if (plainObject) {
    receiver = ResolveReceiver(objectName);
    if (!receiver.frameOrBody && !receiver.pointOrParticle) {
      system = FindSystemByName(objectName);
      if (!system) return PrintMessage("740", {objectName}), nullptr;
    }
  }
  if (IsImpulseWord(method)) return PrintMessage("672", {method}), nullptr;
  // This is the name shown in messages: the resolved object's name, else the system's name, else
  // the text as given.
  const char* shownName = receiver.frameOrBody || receiver.pointOrParticle ? receiver.name
                          : system && system->name                          ? system->name
                                                                            : objectName;
  bool handled = false;
  ExprNode* result = nullptr;
  if (receiver.frameOrBody || receiver.pointOrParticle) {
    result = EvaluateObjectMethod(receiver, method, arguments, count, &handled);
    if (result) return FinishCallResult(method, result);
    // A method recognised the call but produced nothing, so the failure is reported against the
    // receiver.
    if (handled) return PrintMessage("071", {shownName, method}), nullptr;
  }
  // For an object receiver no system is passed, so only methods that need no system can apply.
  result = EvaluateSystemMethod(receiver.name && !system ? nullptr : system, method, arguments, count, &handled);
  if (!result && !handled) {
    if (system) {
      result = EvaluateMassMethod(*system, method, arguments, count, &handled);
    } else {
      char* names[1] = {const_cast<char*>(receiver.name)};
      SystemObject* own = nullptr;
      {
        const QuietMessagesScope quiet;
        // A one-member system lets mass methods work on a lone body or particle. Its messages are
        // silenced, and if it cannot be made, the call ends with 189.
        own = MakeSystem(names, 1);
      }
      if (own) {
        result = EvaluateMassMethod(*own, method, arguments, count, &handled);
      }
    }
  }
  if (result) return FinishCallResult(method, result);
  // No layer recognised the method name.
  if (!handled) return PrintMessage("189", {method}), nullptr;
  return PrintMessage("071", {shownName, method}), nullptr;
}
