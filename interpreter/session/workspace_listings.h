#pragma once
// The one-word listings: the declared objects of one type, the Newtonian frame, the Input
// assignments, the UNITS texts, and the unit tables.
#include <cstdint>

struct Symbol;

// The listing a word names: 254 when it was one (listed or reported), 255 for any other word.
uint8_t ExecuteListingCommand(const char* word);
// Point, Particle, RigidFrame or RigidBody (any of their forms): message 450 when none is
// declared, else message 451 and each name with the frame it is fixed in. False for another word.
bool ListObjectsOfType(const char* word);
// Message 458, the unit table, message 459, the unit prefixes.
void ListUnits();
// " 1 <unit> = <factor> <units of the active system>"; 254, or 0 after the unit report.
uint8_t ShowUnitConversion(const char* unitText);
// The declaration listing of a list of Symbols: message 451 with the keyword and each name
// followed by two blanks, then a line end; message 450 with the keyword for an empty list.
void ListDeclaredSymbols(const char* keyword, const Symbol& list);
