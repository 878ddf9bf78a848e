#pragma once
// Installs a differentiation context for one Differentiate call and restores the caller's
// on every path, so that differentiation nested inside differentiation (a value met while
// differentiating, a Taylor series of a derivative) works.
#include "symbolic/calculus/calculus_state.h"

class DifferentiationContextScope {
 public:
  explicit DifferentiationContextScope(const DifferentiationContext& context)
      : saved_(GetCalculusState().context) {
    GetCalculusState().context = context;
  }
  ~DifferentiationContextScope() { GetCalculusState().context = saved_; }
  DifferentiationContextScope(const DifferentiationContextScope&) = delete;
  DifferentiationContextScope& operator=(const DifferentiationContextScope&) = delete;

 private:
  DifferentiationContext saved_;
};
