#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/unique_fd.h"

namespace tactivo {

// Record files shared between running copies of the program. A copy that is saving a record holds
// an exclusive flock on it and a copy that is loading one a shared flock, both taken without
// blocking; a refusal is a sharing conflict, retried within a time budget.

inline constexpr std::int32_t kSharedFileBudgetMs = 10000;

// The waits between attempts for a budget: starting at (budget + 127) / 128 ms and doubling, for
// as long as each is less than what is left of the budget. During each wait the lock is looked
// at again every 10 ms, so that a copy letting go is followed at once.
std::vector<std::int32_t> SharingRetryWaitsMs(std::int32_t budgetMs);

enum class SharedOpen {
    kLoad,     // an existing file, read only, shared lock
    kSave,     // read and write, created when missing, exclusive lock
    kReplace,  // an existing file, read and write, exclusive lock: held while the file is
               // replaced by a new one under its name, which a waiting copy then opens afresh
};

// The open, locked file; an invalid one after a failure other than a sharing conflict, or when
// the conflict outlasts the budget. errno tells the last failure.
UniqueFd OpenSharedFile(const std::filesystem::path& path, SharedOpen mode,
                        std::int32_t budgetMs = kSharedFileBudgetMs);

// Creates a new file exclusively and locks it for saving; fails with EEXIST when the name is taken.
UniqueFd CreateSharedFile(const std::filesystem::path& path,
                          std::int32_t budgetMs = kSharedFileBudgetMs);

// Deletes the file once no other copy holds it.
bool DeleteSharedFile(const std::filesystem::path& path,
                      std::int32_t budgetMs = kSharedFileBudgetMs);

}  // namespace tactivo
