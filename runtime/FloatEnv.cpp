// The floating-point environment and the functions that throw the three faults.
// Kept out of line so the checked arithmetic stays small where it is inlined.
#include "runtime/FloatEnv.h"

#include <cfenv>

#include "runtime/Errors.h"

namespace rt {

void InitFloatingPointEnvironment()
{
    std::fesetround(FE_TONEAREST);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool FloatingPointEnvironmentIsInitial()
{
#if defined(__GLIBC__)
    if (fegetexcept() != 0)
        return false;
#endif
    return std::fegetround() == FE_TONEAREST;
}

void RaiseInvalidOp()
{
    InitFloatingPointEnvironment();
    throw EInvalidOp();
}

void RaiseZeroDivide()
{
    InitFloatingPointEnvironment();
    throw EZeroDivide();
}

void RaiseOverflow()
{
    InitFloatingPointEnvironment();
    throw EOverflow();
}

}  // namespace rt
