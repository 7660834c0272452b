// Filled in by the GUI tests.
#include <gtest/gtest.h>
