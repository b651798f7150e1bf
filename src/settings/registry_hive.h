#pragma once

#include <filesystem>
#include <functional>

#include "settings/hive_format.h"

namespace tactivo {

// The registry layer: one hive file per root.
enum class HiveRoot {
    kCurrentUser,   // $TACTIVO_CONFIG_DIR/user.reg, else $XDG_CONFIG_HOME/Orvalle Software/user.reg
    kLocalMachine,  // $TACTIVO_MACHINE_CONFIG_DIR/machine.reg, else /etc/xdg/Orvalle
                    // Software/machine.reg
};

// Resolved from the environment at every call.
std::filesystem::path HivePath(HiveRoot root);

// Reads the hive as it is on disk. No lock is needed: writers replace the file in one rename.
// A missing hive is empty; a damaged one yields what could be read. One that cannot be read, or
// is not a regular file (a FIFO, a folder), reads as empty. Each trouble is said on stderr once.
Hive ReadHive(HiveRoot root);

// Under the hive's inter-process lock: re-reads it, lets change edit it, and when change returns
// true replaces the file atomically (through a symlink, the link's target, keeping its mode). A
// damaged hive is kept beside it as "<name>.broken-<time>" (one copy of the same damage, never
// an empty one) before its readable part is written back. False when the hive could not be
// read or written; the file is then as it was.
bool UpdateHive(HiveRoot root, const std::function<bool(Hive&)>& change);

}  // namespace tactivo
