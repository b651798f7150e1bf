#include "soundlibrary/library_names.h"

namespace tactivo {

namespace {

// C0 controls, DEL and the C1 controls.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

bool IsSafeLibraryName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c == u'/' || c == u'\\' || IsControl(c)) return false;
    }
    return true;
}

bool IsSafeFolderPath(std::u16string_view folder) {
    if (folder.empty()) return true;
    std::size_t depth = 0;
    while (true) {
        const std::size_t slash = folder.find(u'/');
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
