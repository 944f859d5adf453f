// The module list of the test suite's engines: what the suite links,
// registered in dependency order (defined per suite in support/modules/).
#pragma once

#include "platform/scene/engine.h"

#include <vector>

namespace testing_support {

std::vector<platform::ModuleInit> SuiteModules();

}  // namespace testing_support
