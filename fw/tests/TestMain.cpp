#include "fw/tests/QtTestEnvironment.h"

// The QApplication lives from before the first test to after the last.
static ::testing::Environment* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new fw::test::QtEnvironment);
