// Stand-in until the declarations land: the declaration keywords are recognised (with the
// notices of their older words) and reported as not available yet; other keywords are not
// declarations (255).
#include <initializer_list>

#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/dispatch/later_commands_standin.h"

namespace {

using Recogniser = const char* (*)(const char*);

}  // namespace

uint8_t DeclareByKeyword(const char* keyword, char*) {
  for (Recogniser recognise :
       {RecogniseRigidBody, RecogniseRigidFrame, RecogniseNewtonianFrame, RecogniseParticle, RecognisePoint,
        RecogniseSystem, RecogniseConstant, RecogniseConstantEncode, RecogniseVariable, RecogniseSpecified,
        RecogniseSpecifiedEncode, RecogniseMotionVariable, RecogniseMotionVariableDt, RecogniseInertiaDeclaration,
        RecogniseMassDeclaration}) {
    if (const char* canonical = recognise(keyword)) return ReportCommandNotAvailable(canonical);
  }
  // The quantity words (note 388) are no declarations; the recogniser has said so.
  if (RecogniseQuantityDeclarationWord(keyword)) return 0;
  return 255;
}

uint8_t SetImaginaryUnitName(const char* keyword, const char*) { return ReportCommandNotAvailable(keyword); }

uint8_t DeclareIndependentVariable(const char* keyword, const char*) { return ReportCommandNotAvailable(keyword); }

Symbol* GetZeeNotSymbol() { return nullptr; }
