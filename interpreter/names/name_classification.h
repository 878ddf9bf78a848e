#pragma once
// The forms of names (x, x', x'', v>, D>>, T>>>, M[2,3]) and the checks a new name must pass
// before it is declared or assigned.
#include <cstddef>

// ASCII letters, digits, apostrophe, '>' and underscore.
bool IsIdentifierChar(int c);
// 1, 2 or 3 for a character equal (ignoring case) to one of the basis subscripts, else 0.
int GetBasisSubscriptIndex(char c);

// The kind letter the name's form asks for: 'M' scalar, 'F' one apostrophe, 'K' two or more,
// 'X' '>', 'Z' ">>", '[' ">>>", '^' a matrix-element name (length stops before the '['), or
// 0. A maximum length (0: none) smaller than the name's length gives 0.
char ClassifyIdentifier(const char* name, size_t maxLength, size_t* length);

// Validates a name for declaration or assignment: its kind letter, or 0 after a message.
// With expected kind 0 any valid form is accepted; with 'M' the forms 'M', 'F' and 'K'.
char CheckNewIdentifier(const char* name, size_t maxLength, char expectedKind, bool underscoreAllowed,
                        bool apostropheAllowed);

inline constexpr size_t kMaxAssignedNameLength = 64;
