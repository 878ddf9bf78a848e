#pragma once
// Registration of generalized speeds from the legacy MotionVariable declarations. The
// declarations expand indexed families with the one spelling of indexed names, so every name
// that arrives here is already unambiguous.

// Registers the named speeds (role 'D'), or the speeds and their derivatives (role 'I': every
// name ends in a prime and names the derivative). Each name becomes a variable Symbol (a
// primed name declares its base first), appended to the generalized speeds; for role 'I'
// the derivatives are appended to the speed derivatives. False after message 393 (speeds
// already constrained), 394 (the form is not allowed now), 391 (a name without its prime)
// or a clash with the registered variables.
bool AddGeneralizedSpeedNames(const char* command, const char* const* names, unsigned count, char role);
