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
// declared, 0 none; 255 when the keyword is no declaration.
uint8_t DeclareByKeyword(const char* keyword, char* list);
// One declaration list with its code and the Encode flag; the result as above. A list is
// declared whole or not at all: every item is checked first (against the workspace and the
// items before it), and when one cannot be declared nothing is, every such item is named
// (message 625) and the result is 0. Only a value that fails to evaluate while the names are
// declared stops a list part way: the items left are named (message 994), result 253.
uint8_t DeclareNameList(const char* keyword, char* list, DeclarationCode code, bool encode);

// The names the earlier items of a list will declare, while the list is being checked.
class PendingDeclarations;

// One name of a list (value split off, sign mark removed): 1 declared, 0 after a message.
// With pending the name is only checked, as if the pending names were declared, and added
// to them; checked says that it has been (its index range is then read without notices).
uint8_t DeclareIndexedNames(const char* keyword, char* name, DeclarationCode code, int32_t sign, bool encode,
                            char* value, const char* units, PendingDeclarations* pending = nullptr,
                            bool checked = false);
uint8_t DeclareOneName(const char* keyword, char* name, DeclarationCode code, int32_t sign, bool encode,
                       char* value, const char* units, PendingDeclarations* pending = nullptr);
uint8_t DeclareScalar(const char* keyword, const char* name, DeclarationCode code, int32_t sign, bool encode,
                      char* value, const char* units, PendingDeclarations* pending = nullptr);
struct FrameObject;
// A point, particle, frame or body; withParentheses tells whether the name was written with a
// parent in parentheses (possibly empty).
uint8_t DeclareObjectName(const char* keyword, const char* name, DeclarationCode code, FrameObject* parent,
                          bool withParentheses, PendingDeclarations* pending = nullptr);
// The Newtonian frame: found or created as a frame; declaring a different one replaces it
// (with a notice naming both).
uint8_t DeclareNewtonianFrame(const char* keyword, const char* name, PendingDeclarations* pending = nullptr);
