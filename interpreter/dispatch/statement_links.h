#pragma once
// The work behind function-style statements that the mechanics and the Solve family carry
// out. The interpreter checks names and argument counts; these do the rest and return a
// statement result code (1 done, 253 failed after changing the workspace, 0 failed).
#include <cstdint>

// Constrain(lists ...): the constraint processing of the dynamic system.
uint8_t ExecuteConstrainLists(char* arguments);
// AddForceGravity(vector) and GRAVITY(vector, members ...): the gravity vector applied to the
// listed members (count 0: the default System).
uint8_t ApplyGravityToSystem(const char* gravityVectorText, const char* const* memberNames, unsigned count);
// GRAVITY(constant, P/Q ...): the inverse-square attraction between two particles.
bool AddInverseSquareGravity(const char* constantText, const char* firstParticle, const char* secondParticle);
// The older Kane(method, derivatives) statement.
uint8_t ExecuteKaneCommand(char* arguments);
// SetWorkODE(name, expression): the work integral stored as a new differential equation.
uint8_t ExecuteSetWorkOde(char* arguments);
// The Solve family as statements (Solve, SolveDt, SolveSetInput ...).
uint8_t ExecuteSolveStatement(const char* name, char* arguments);
// Animate(frame, point, members ...): the frame stands in for the Newtonian frame while the
// members write their animation output requests; name is the statement's name as typed.
uint8_t ExecuteAnimateCommand(const char* name, char* arguments);
