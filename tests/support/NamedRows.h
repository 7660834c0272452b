// Table rows of the tests carry a unique name; failure output shows that name rather than
// the row's bytes. Bring it into a test file's namespace with `using testing_support::PrintTo;`.
#pragma once

#include <ostream>

namespace testing_support {

template <typename Row>
    requires requires(const Row& r) { r.name; }
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

}  // namespace testing_support
