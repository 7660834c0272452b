// The floating-point environment of the whole run and the three floating-point faults.
// Faults are detected by the checked arithmetic of rt::Real, never from the processor's flags.
#pragma once

namespace rt {

// Round to nearest, no trap enabled, every status flag cleared. Set at start-up and again
// before each floating-point fault is thrown, so a fault never carries over to a later click.
void InitFloatingPointEnvironment();

// True while the control modes are those that InitFloatingPointEnvironment sets.
bool FloatingPointEnvironmentIsInitial();

// Re-initialise the environment, then throw the fault (see runtime/Errors.h for the messages).
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

}  // namespace rt
