#pragma once
// Systems built for one call from a list of member names: System(A,B,P).GetMass().

struct SystemObject;

// A per-command System of the named bodies, particles, frames and points (each name
// NUL-terminated). Null after a message when a name is not a member object.
SystemObject* MakeSystem(char** names, unsigned count);
