#include "base/product_version.h"

namespace tactivo {

// TACTIVO_VERSION comes from the project's version in CMakeLists.txt, which names the package too.
const char* ProductVersion() { return TACTIVO_VERSION; }

}  // namespace tactivo
