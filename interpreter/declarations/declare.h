#pragma once
// Declarations: a keyword followed by a comma-separated list of names, each possibly with an
// index range in braces, primes (derivatives), a sign mark, a value and, for points and
// frames, a parent in parentheses.
#include <cstdint>

// The other entry points of the declarations: the Imaginary and IndependentVariable commands
// and the session lists.
#include "interpreter/declarations/builtin_names.h"
#include "interpreter/declarations/workspace_roots.h"

// What a declaration list declares (objects carry their ObjectKind).
enum DeclarationCode : char {
  kDeclarePoint = 1,
  kDeclareParticle = 2,
  kDeclareFrame = 3,
  kDeclareBody = 4,
  kDeclareSystem = 5,
  kDeclareNewtonian = 6,
  kDeclareConstant = '4',
  kDeclareSpecified = ':',
  kDeclareVariable = '@',
  kDeclareSpeed = 'D',            // legacy MotionVariable
  kDeclareSpeedDerivative = 'I',  // legacy MotionVariable'
};

// The declaration the keyword names, carried out over the list (cut in place): 1 every item
// declared, 253 some before a failure, 0 none; 255 when the keyword is no declaration.
uint8_t DeclareByKeyword(const char* keyword, char* list);
// One declaration list with its code and the Encode flag; the result as above.
uint8_t DeclareNameList(const char* keyword, char* list, DeclarationCode code, bool encode);
// One name of a list (value split off, sign mark removed): 1 declared, 0 after a message.
uint8_t DeclareIndexedNames(const char* keyword, char* name, DeclarationCode code, int32_t sign, bool encode,
                            char* value, const char* units);
uint8_t DeclareOneName(const char* keyword, char* name, DeclarationCode code, int32_t sign, bool encode,
                       char* value, const char* units);
uint8_t DeclareScalar(const char* keyword, const char* name, DeclarationCode code, int32_t sign, bool encode,
                      char* value, const char* units);
struct FrameObject;
// A point, particle, frame or body; withParentheses tells whether the name was written with a
// parent in parentheses (possibly empty).
uint8_t DeclareObjectName(const char* keyword, const char* name, DeclarationCode code, FrameObject* parent,
                          bool withParentheses);
// The Newtonian frame: found or created as a frame; declaring a different one replaces it
// (with a notice naming both).
uint8_t DeclareNewtonianFrame(const char* keyword, const char* name);
