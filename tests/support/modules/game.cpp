/*
 * Gives the suite the same module list that the application defines.
 */
#include "app/module_list.h"
#include "support/suite_modules.h"

namespace testing_support {

std::vector<platform::ModuleInit> SuiteModules() { return app::GameModules(); }

}  // namespace testing_support
