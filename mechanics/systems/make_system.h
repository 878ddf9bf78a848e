#pragma once
// Systems built for one call from a list of member names: System(A,B,P).GetMass().

struct SystemObject;

// A per-command System of the named bodies, particles, frames, points and Systems (each
// name NUL-terminated; a listed System stands for its members). Members that belong to an
// earlier or later member are removed with message 787 or 788. With no names (count 0 or an
// empty first name) the default System. Null after message 175 for a name that is no object.
SystemObject* MakeSystem(char** names, unsigned count);
