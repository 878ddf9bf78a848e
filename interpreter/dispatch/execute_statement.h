#pragma once
// The statement dispatcher: one statement (one piece of an input line) is offered to a fixed
// chain of handlers until one claims it. Every handler returns a result code (255 not its
// statement, 0 failed, 1 done, 253 failed after the workspace changed, 254 done without
// taking a new command number).
#include <cstdint>

// The chain: Echo; keyword and blank-separated arguments; bare keyword; keyword with
// parenthesised arguments; blank compression and the syntax check (142 on failure);
// assignment; display of an existing symbol; name with an argument list; method statement
// on an object; a bare ODE; last the statement evaluated and displayed as an expression.
// The text is cut and restored in place; it comes back as it came except for the blank
// compression. Never 255.
uint8_t ExecuteStatement(char* statement);

// A statement beginning with "Echo(": the text up to the last ')' is printed as a literal
// message text (its escapes honoured) and a newline. At the console the statement is done
// without taking a command number (254); in a file 1.
uint8_t ExecuteEchoStatement(char* statement);

// object.method(arguments) standing alone: the Rotate family, the angular-velocity setters,
// and the Set, Add, Reset and Translate methods run for their effect; 255 for any other
// method (it is then evaluated as an expression). SetMass, SetInertia, SetMassInertia and
// SetCharge run with SetAutoOverwrite ON.
uint8_t ExecuteObjectStatement(const char* object, const char* method, char* arguments);
