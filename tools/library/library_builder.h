#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tactivo::library_tool {

// Publishes a folder tree of WAVE files as a sound library that any static web server can
// serve: a root index.csv naming the top folders, in each folder an index.csv naming its
// sub-folders and its sounds (Name, Length, Size (MB), Composer, Publisher), each sound
// scrambled as "<name>.vq" and an MP3 preview of it as "preview_<name>.vq".
//
// Source: folders up to three levels deep holding "<name>.wav" files and optionally a
// "sounds.csv" whose lines give Name,Composer,Publisher (a first line "Name,..." is a
// heading). Hidden files and folders and other files are left out.
//
// Every sound must serve as a metronome sound (open, and last more than 0 and less than
// 250 ms). The library is built beside OUTPUT and takes its place only when complete, so a
// refused or failed build leaves OUTPUT as it was and removes the folders it made on the way
// to OUTPUT; an OUTPUT that exists and is not a
// library (an index.csv and nothing but index files and .vq files in folders) is never
// replaced.
struct BuildOptions {
    std::filesystem::path source;
    std::filesystem::path output;
    std::uint8_t scrambleByte = 0;
};

struct BuildReport {
    std::vector<std::string> problems;  // each "<place>: <reason>"; empty on success
    int sounds = 0;
    int folders = 0;
};

BuildReport BuildLibrary(const BuildOptions& options);

// "m:ss.t" for a length, rounded to the nearest tenth but never below 0:00.1.
std::string FormatLength(std::int64_t frames, std::int32_t rateHz);

// Megabytes (of 1048576 bytes) with one decimal, rounded up so that no file shows as 0.0.
std::string FormatSizeMb(std::uint64_t bytes);

}  // namespace tactivo::library_tool
