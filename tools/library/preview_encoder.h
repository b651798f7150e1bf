#pragma once

#include <filesystem>
#include <string>

#include "audio/sound_source.h"

namespace tactivo::library_tool {

// Encodes the whole of an open sound as an MP3 preview with LAME, a LAME tag at its start so
// that players trim the encoder's delay and padding. False with a reason in `error`.
bool EncodePreview(LSoundSource& sound, const std::filesystem::path& mp3, std::string& error);

}  // namespace tactivo::library_tool
