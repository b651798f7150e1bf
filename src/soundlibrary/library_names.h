#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tactivo {

// Folder and sound names come from the server and become file names below the cache; these
// rules keep every one of them inside it.

// Deepest folder path a library has: one to three names joined by "/".
inline constexpr std::size_t kMaxFolderDepth = 3;

// A name that can be one file or folder name: not empty, not "." or "..", and without "/",
// "\", NUL or any other control character.
bool IsSafeLibraryName(std::u16string_view name);

// "" (the root) or one to three safe names joined by single "/".
bool IsSafeFolderPath(std::u16string_view folder);

// The folder path of `name` inside `parent` ("" for the root).
std::u16string ChildFolderPath(std::u16string_view parent, std::u16string_view name);

}  // namespace tactivo
