#pragma once

#include <filesystem>
#include <string>

namespace tactivo::test {

// A fresh folder below the system's temporary folder, removed with everything in it
// when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tactivo-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points every folder the program reads or writes (its settings hives, data folder and the
// XDG folders) below `root`, creating them. The test mains call it once per test process.
void IsolateProgramFolders(const std::filesystem::path& root);

// The folder that IsolateProgramFolders set up for this process.
const std::filesystem::path& IsolatedRoot();

}  // namespace tactivo::test
