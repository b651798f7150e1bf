#pragma once

#include <filesystem>

#include "base/unique_fd.h"

namespace tactivo {

// An exclusive lock on a record folder, between processes and between threads alike: held
// from a name check to the write it allows, so that two saves of one name cannot both find it
// free. The lock is taken on the folder itself.
class RecordFolderLock {
public:
    RecordFolderLock() = default;
    // Makes the folder when it is missing and waits for the lock; false when neither works,
    // and then nothing is held.
    bool Lock(const std::filesystem::path& folder);
    void Unlock() { fd_.Reset(); }
    bool IsLocked() const { return static_cast<bool>(fd_); }

private:
    UniqueFd fd_;
};

}  // namespace tactivo
