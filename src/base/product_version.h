#pragma once

namespace tactivo {

// The version of this build ("5.0.0"), the one the package carries: every program's --version,
// the about box and the status bar show it.
const char* ProductVersion();

}  // namespace tactivo
