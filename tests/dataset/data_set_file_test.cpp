#include "dataset/data_set_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/files.h"

using namespace waitline;

namespace {

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    DIR* listing = opendir(folder.c_str());
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    closedir(listing);
    return names;
}

TEST(DataSetFile, ALongNameIsSavedThroughAShortTemporaryName) {
    TempFolder folder;
    const std::string path = folder.file(std::string(245, 'n') + ".toml");  // 250 of 255
    std::string error;
    ASSERT_TRUE(write_file_atomically(path, "speed = 1\n", nullptr, &error)) << error;
    ASSERT_TRUE(write_file_atomically(path, "speed = 2\n", nullptr, &error)) << error;
    EXPECT_EQ(read_whole_file(path), "speed = 2\n");
    EXPECT_EQ(names_in(folder.path).size(), 1u) << "no temporary file is left behind";
}

}  // namespace
