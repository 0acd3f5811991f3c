// Files for the tests that touch the disk: a fresh folder of its own per test, whole-file reads
// and writes, and the effective user switched for a scope (root reads and writes any file, so
// the tests of what a user may not do run as another user when they run as root).
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// A fresh folder, removed with what it holds at the end of the scope.
struct TempFolder {
    std::string path;
    TempFolder() {
        char name[] = "/tmp/waitline-data-set-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

inline std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_whole_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The user "nobody" (65534) as the effective user and group for the scope when the tests run
// as root; nothing changes otherwise. `active` says whether it switched.
struct AsOtherUser {
    static constexpr uid_t NOBODY = 65534;
    bool active = false;
    AsOtherUser() {
        if (geteuid() != 0) return;
        active = setegid(NOBODY) == 0 && seteuid(NOBODY) == 0;
    }
    ~AsOtherUser() {
        if (!active) return;
        if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
    }
};
