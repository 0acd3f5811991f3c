/*
 * Runs the file layer under the data set against real files in a temporary folder: the atomic
 * save, the state that tells whether a file has changed, and the sweep of temporary files left by
 * ended processes. A save is checked by the contents and mode it leaves, by the message of a
 * refusal, and by counting the names in the folder, since a leftover temporary file would add one.
 * Checks of ownership depend on who runs the tests: root can give files away, while other users
 * skip those parts.
 */
#include "dataset/data_set_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/files.h"

using namespace waitline;

namespace {

// Hidden names are included, which matters because the temporary files start with a dot. Only the
// two entries of the folder itself and its parent are left out.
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

// A process id that no process has: a child's, once it has ended and been waited for.
pid_t gone_pid() {
    // The child leaves by _exit so that it does not run the parent's exit handlers or flush copied
    // buffers. Until waitpid has collected it, its id would still be in use.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST(DataSetFile, ALongNameIsSavedThroughAShortTemporaryName) {
    TempFolder folder;
    // The name is 245 + 5 = 250 bytes long, so a temporary name made by adding a suffix to it
    // could pass the limit of 255. The first save creates the file and the second replaces it.
    const std::string path = folder.file(std::string(245, 'n') + ".toml");  // 250 of 255
    std::string error;
    ASSERT_TRUE(write_file_atomically(path, "speed = 1\n", nullptr, &error)) << error;
    ASSERT_TRUE(write_file_atomically(path, "speed = 2\n", nullptr, &error)) << error;
    EXPECT_EQ(read_whole_file(path), "speed = 2\n");
    EXPECT_EQ(names_in(folder.path).size(), 1u) << "no temporary file is left behind";
}

TEST(DataSetFile, ASaveKeepsOwnerAndGroupAndDropsSetIdBits) {
    TempFolder folder;
    const std::string path = folder.file("own.toml");
    write_whole_file(path, "speed = 1\n");
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 1234, 4321), 0);  // a student's file, saved by root
    }
    // Comes after chown, which may clear the set-ID bits. 06754 is both of these bits on top of
    // 0754, and the check below makes sure they were really set before the save.
    ASSERT_EQ(chmod(path.c_str(), 06754), 0);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    ASSERT_EQ(info.st_mode & 07777, 06754u);
    std::string error;
    FileState written;
    ASSERT_TRUE(write_file_atomically(path, "speed = 2\n", &written, &error)) << error;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0754u) << "set-user-ID and set-group-ID are dropped";
    if (root) {
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 4321u);
    }
    EXPECT_TRUE(same_file_state(written, file_state(path))) << "the state is of the file written";

    // A new file gets 0666 less the umask.
    const mode_t mask = umask(027);
    ASSERT_TRUE(write_file_atomically(folder.file("new.toml"), "x\n", nullptr, &error)) << error;
    umask(mask);
    ASSERT_EQ(stat(folder.file("new.toml").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(DataSetFile, ASaveNeverPartsHardLinksNorReplacesAFileTheUserMayNotWrite) {
    TempFolder folder;
    const std::string linked = folder.file("linked.toml");
    write_whole_file(linked, "speed = 1\n");
    // The file now has two names. Renaming a new file over one of them would leave the other with
    // the old contents, so the save must refuse.
    ASSERT_EQ(link(linked.c_str(), folder.file("other-name.toml").c_str()), 0);
    std::string error;
    EXPECT_FALSE(write_file_atomically(linked, "speed = 2\n", nullptr, &error));
    EXPECT_EQ(error, linked + ": has 2 names (hard links): a save would part them: not written");
    EXPECT_EQ(read_whole_file(folder.file("other-name.toml")), "speed = 1\n");

    // A read-only hand-out in a folder where everybody may write.
    ASSERT_EQ(chmod(folder.path.c_str(), 0777), 0);
    const std::string handout = folder.file("handout.toml");
    write_whole_file(handout, "speed = 1\n");
    ASSERT_EQ(chmod(handout.c_str(), 0444), 0);
    // Declared outside the block so that the result outlives it, while the checks that follow run
    // after other is gone.
    bool written;
    {
        AsOtherUser other;
        if (geteuid() == 0) GTEST_SKIP() << "root writes any file, and no other user was taken";
        written = write_file_atomically(handout, "speed = 2\n", nullptr, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, handout + ": cannot be written: Permission denied");
    EXPECT_EQ(read_whole_file(handout), "speed = 1\n");
    struct stat info;
    ASSERT_EQ(stat(handout.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, geteuid()) << "the file is the one it was";
    // The three names are linked.toml, other-name.toml and handout.toml.
    EXPECT_EQ(names_in(folder.path).size(), 3u) << "no temporary file is left behind";
}

TEST(DataSetFile, TemporaryFilesOfRunsThatAreGoneAreRemoved) {
    TempFolder folder;
    const std::string dead = ".waitline-" + std::to_string(gone_pid()) + "-Ab12Cd";
    const std::string own = ".waitline-" + std::to_string(getpid()) + "-Ab12Cd";
    const std::string living = ".waitline-1-Ab12Cd";  // init is always there
    // Kept are the names with a living process id, two names without a number where the id
    // belongs, and the data set itself. Only the name with the ended id may go, hence the count of
    // 1.
    const std::set<std::string> kept = {own, living, ".waitline-notes", ".waitline-x-Ab12Cd",
                                        "lab.toml"};
    for (const std::string& name : kept) write_whole_file(folder.file(name), "");
    write_whole_file(folder.file(dead), "half a data set");
    EXPECT_EQ(remove_stale_temporary_files(folder.file("lab.toml")), 1);
    EXPECT_EQ(names_in(folder.path), kept);
}

TEST(DataSetFile, TheStateChangesWithTheContentsOrTheFile) {
    TempFolder folder;
    const std::string path = folder.file("lab.toml");
    EXPECT_FALSE(file_state(path).exists);
    // A missing file has the same state as a default FileState, so a file that appears later
    // counts as a change.
    EXPECT_TRUE(same_file_state(file_state(path), FileState{}));
    write_whole_file(path, "speed = 1\n");
    const FileState first = file_state(path);
    EXPECT_TRUE(first.exists);
    EXPECT_FALSE(same_file_state(first, FileState{}));
    EXPECT_TRUE(same_file_state(first, file_state(path)));

    // The same size, written a moment later: the time of change tells them apart.
    timespec earlier[2] = {{0, UTIME_OMIT}, {1000000000, 1}};
    // Sets the modification time far into the past and leaves the access time alone. Both texts
    // are 10 bytes long, so size cannot tell them apart, and the old time makes the difference
    // certain however coarse the file system's clock is.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), earlier, 0), 0);
    const FileState before = file_state(path);
    write_whole_file(path, "speed = 2\n");
    EXPECT_FALSE(same_file_state(before, file_state(path)));

    std::string text, error;
    FileState read;
    ASSERT_EQ(read_regular_file(path, 100, &text, &read, &error), ReadResult::read) << error;
    // The state handed back with the contents must match the file on disk, so a later comparison
    // starts from what was actually read.
    EXPECT_TRUE(same_file_state(read, file_state(path)));
}

}  // namespace
