/*
 * Decides which names and folder paths may become part of a cache path, and joins a parent and a
 * child without checking the result, so callers check it themselves.
 */
#include "soundlibrary/library_names.h"

#include "base/control_character.h"

namespace tactivo {

bool IsSafeLibraryName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c == u'/' || c == u'\\' || IsControlCharacter(c)) return false;
    }
    return true;
}

bool IsSafeFolderPath(std::u16string_view folder) {
    if (folder.empty()) return true;
    std::size_t depth = 0;
    while (true) {
        const std::size_t slash = folder.find(u'/');
        // An empty part fails the name rule, so "/a", "a/" and "a//b" are all refused; "a/b/c/d"
        // fails when depth reaches 4.
        if (++depth > kMaxFolderDepth || !IsSafeLibraryName(folder.substr(0, slash))) return false;
        if (slash == std::u16string_view::npos) return true;
        folder.remove_prefix(slash + 1);
    }
}

std::u16string ChildFolderPath(std::u16string_view parent, std::u16string_view name) {
    std::u16string path(parent);
    if (!path.empty()) path += u'/';
    path += name;
    return path;
}

}  // namespace tactivo
