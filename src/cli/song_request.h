#pragma once

#include <memory>

#include "cli/command_line.h"
#include "cli/engine_session.h"
#include "presets/song.h"

namespace tactivo::cli {

// Reads the map or setlist the command line names and gives it to the session's engine.
// Returns an exit status, the failure said; song is set when one plays.
int StartSong(const CommandLine& line, EngineSession& session, std::shared_ptr<const Song>& song);

}  // namespace tactivo::cli
