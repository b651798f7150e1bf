#pragma once

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace tactivo::test {

// What `cmake --install` put below a staging prefix before these tests ran.
inline std::filesystem::path StagedPrefix() { return TACTIVO_STAGED_PREFIX; }

// The standard output of a command line made of build-tree paths and fixed words.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Every "--name" in a text.
inline std::set<std::string> LongOptions(const std::string& text) {
    std::set<std::string> options;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '[' && text[at - 1] != '(' &&
            text[at - 1] != '\n' && text[at - 1] != '\'' && text[at - 1] != '|') continue;
        std::size_t end = at + 2;
        while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '-')) ++end;
        if (end > at + 2) options.insert(text.substr(at, end - at));
    }
    return options;
}

}  // namespace tactivo::test
