#pragma once

#include "support/ChildProcess.h"

namespace kit_test {

using testing_support::RunToEnd;
using testing_support::ServerProcess;

}  // namespace kit_test
