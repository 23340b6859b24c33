#include "engine/modules/MemoryLibraryLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vessa {

namespace {
void* Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string FdPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// The dynamic loader knows a library by the path it was opened with, and a closed descriptor's
// number comes back for the next memfd: opening "/proc/self/fd/N" again would silently hand back
// the earlier library. Move the descriptor to a number whose path names nothing loaded yet.
int UnusedPathFd(int fd) {
    for (int tries = 0; tries < 64; ++tries) {
        void* existing = ::dlopen(FdPath(fd).c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (!existing) return fd;
        ::dlclose(existing);  // drops only the reference RTLD_NOLOAD just took
        int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, fd + 1);
        ::close(fd);
        if (moved < 0) return -1;
        fd = moved;
    }
    ::close(fd);
    return -1;
}
}  // namespace

void* MemoryLibraryLoader::Open(std::span<const uint8_t> library, std::string* error) {
    int fd = ::memfd_create("vessa-module", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return Fail(error, std::string("memfd_create failed: ") + std::strerror(errno));
    // Sealed, the file can no longer change between here and the loader's mappings of it.
    if (!WriteAll(fd, library) ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        std::string why = std::string("cannot prepare the in-memory library: ") + std::strerror(errno);
        ::close(fd);
        return Fail(error, why);
    }
    fd = UnusedPathFd(fd);
    if (fd < 0) return Fail(error, "no free descriptor path for the in-memory library");

    ::dlerror();
    void* handle = ::dlopen(FdPath(fd).c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string why;
    if (!handle) {
        const char* e = ::dlerror();
        why = e ? e : "dlopen failed";
    }
    ::close(fd);  // the loader keeps its own mappings
    if (!handle) return Fail(error, "dlopen failed: " + why);
    return handle;
}

}  // namespace vessa
