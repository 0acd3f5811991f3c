// Data-set files on the disk: reading, atomic writing, the program's own temporary files.
#include "dataset/data_set_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dataset/printable.h"

namespace waitline {

namespace {

// Temporary files are ".waitline-PID-XXXXXX": short whatever the file's name, and the PID tells
// whether the run that made one is still there.
constexpr const char* TEMPORARY_PREFIX = ".waitline-";
constexpr size_t TEMPORARY_RANDOM = 6;  // the X of mkstemp

std::string system_error(const std::string& path, const char* doing, int error_number) {
    return printable(path) + ": " + doing + ": " + std::strerror(error_number);
}

FileState state_of(const struct stat& info) {
    FileState state;
    state.exists = true;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    state.size = info.st_size;
    state.modified = info.st_mtim;
    state.links = info.st_nlink;
    return state;
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The umask, for a new file's permissions; the owner keeps reading and writing a data set of
// its own whatever it says (the web edition's file system answers 0777).
mode_t current_umask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The PID in a name of the program's temporary files, or 0 when the name is none of them.
long temporary_file_pid(const char* name) {
    const size_t prefix = std::strlen(TEMPORARY_PREFIX);
    if (std::strncmp(name, TEMPORARY_PREFIX, prefix) != 0) return 0;
    const char* digits = name + prefix;
    char* end = nullptr;
    errno = 0;
    long pid = std::strtol(digits, &end, 10);
    if (errno != 0 || end == digits || *digits < '1' || *digits > '9' || *end != '-') return 0;
    if (pid > INT_MAX) return 0;
    if (std::strlen(end + 1) != TEMPORARY_RANDOM) return 0;
    return pid;
}

}  // namespace

bool same_file_state(const FileState& a, const FileState& b) {
    if (!a.exists || !b.exists) return a.exists == b.exists;
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

FileState file_state(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return {};
    return state_of(info);
}

bool may_write_file(const std::string& path) {
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

ReadResult read_regular_file(const std::string& path, long most_bytes, std::string* text,
                             FileState* state, std::string* error) {
    const std::string name = printable(path);
    std::string problem;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::missing;
        problem = errno == ELOOP ? name + ": is a symbolic link, not a regular file"
                                 : system_error(path, "cannot be read", errno);
        if (error) *error = problem;
        return ReadResult::refused;
    }
    struct stat info;
    text->clear();
    if (fstat(fd, &info) != 0) {
        problem = system_error(path, "cannot be read", errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = name + ": is a folder, not a data-set file";
    } else if (!S_ISREG(info.st_mode)) {
        problem = name + ": is not a regular file (a FIFO or a device)";
    } else if (info.st_size > most_bytes) {
        problem = name + ": is too large to be a data set";
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = system_error(path, "cannot be read", errno);
                break;
            }
            if (n == 0) break;
            text->append(buffer, static_cast<size_t>(n));
            if (static_cast<long>(text->size()) > most_bytes) {
                problem = name + ": is too large to be a data set";
                break;
            }
        }
    }
    // The state after the read: a file changed while it was read then differs from it.
    if (problem.empty() && state) *state = fstat(fd, &info) == 0 ? state_of(info) : FileState{};
    close(fd);
    if (problem.empty()) return ReadResult::read;
    if (error) *error = problem;
    return ReadResult::refused;
}

bool write_file_atomically(const std::string& path, const std::string& text, FileState* written,
                           std::string* error) {
    const std::string name = printable(path);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    struct stat existing;
    bool exists = lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return fail(name + ": is a symbolic link, not a regular file: not written");
    if (exists && !S_ISREG(existing.st_mode))
        return fail(name + ": is not a regular file: not written");
    if (!exists && errno != ENOENT) return fail(system_error(path, "cannot be written", errno));
    if (exists && existing.st_nlink > 1)
        return fail(name + ": has " + std::to_string(existing.st_nlink) +
                    " names (hard links): a save would part them: not written");
    // The folder may let the user replace a file that the user may not write: never through it.
    if (exists && !may_write_file(path))
        return fail(system_error(path, "cannot be written", errno));

    const std::string folder = folder_of(path);
    std::string temporary = (folder == "/" ? "" : folder) + "/" + TEMPORARY_PREFIX +
                            std::to_string(static_cast<long>(getpid())) + "-" +
                            std::string(TEMPORARY_RANDOM, 'X');
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(system_error(path, "cannot be written", errno));

    int failure = 0;
    if (exists) {
        // The owner and group stay where the user may give them (root may; others may keep the
        // group when they belong to it); set-user-ID and set-group-ID are never carried over.
        if ((existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
            fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            int ignored = fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
            (void)ignored;
        }
        if (fchmod(fd, existing.st_mode & 01777) != 0) failure = errno;
    } else if (fchmod(fd, (0666 & ~current_umask()) | 0600) != 0) {
        failure = errno;
    }
    if (!failure && !write_all(fd, text)) failure = errno ? errno : EIO;
    if (!failure && fsync(fd) != 0) failure = errno;
    struct stat made;
    if (!failure && fstat(fd, &made) != 0) failure = errno;
    if (close(fd) != 0 && !failure) failure = errno;
    if (!failure && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) {
        unlink(temporary.c_str());
        return fail(system_error(path, "cannot be written", failure));
    }
    if (written) *written = state_of(made);
    // The rename itself lasts only once the folder is on the disk too.
    int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
    return true;
}

int remove_stale_temporary_files(const std::string& path) {
    const std::string folder = folder_of(path);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const long pid = temporary_file_pid(entry->d_name);
        if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
        // Only a run that is gone: a process of another user that is there answers EPERM.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat info;
        if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (unlinkat(dirfd(listing), entry->d_name, 0) == 0) removed++;
    }
    closedir(listing);
    return removed;
}

}  // namespace waitline
