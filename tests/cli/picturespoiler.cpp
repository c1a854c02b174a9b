// picturespoiler FOLDER NAME: another program at work in a picture folder. Once the file NAME in
// FOLDER has been written and is opened again (as the batch's read-back opens it), it overwrites
// part of the file before the opener gets to read it, then lets every open go on. Prints "ready"
// once it watches the folder; runs until it is killed. Exit status 3: fanotify is not available
// (it needs CAP_SYS_ADMIN).

#include <sys/fanotify.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string pathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// A run of zero bytes across the middle of the file: the JPEG's entropy-coded data is damaged.
void spoil(int fd)
{
    struct stat info = {};
    if (fstat(fd, &info) != 0 || info.st_size < 4096)
        return;
    char zeros[2048] = {};
    if (pwrite(fd, zeros, sizeof zeros, info.st_size / 2 - 1024) != ssize_t(sizeof zeros))
        std::perror("picturespoiler: pwrite");
    fsync(fd);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: picturespoiler FOLDER NAME\n");
        return 2;
    }
    const std::string wanted = std::string("/") + argv[2];
    const int watch = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDWR);
    if (watch < 0) {
        std::fprintf(stderr, "picturespoiler: fanotify_init: %s\n", std::strerror(errno));
        return 3;
    }
    if (fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, argv[1]) != 0) {
        std::fprintf(stderr, "picturespoiler: fanotify_mark %s: %s\n", argv[1], std::strerror(errno));
        return 3;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    bool spoiled = false;
    alignas(fanotify_event_metadata) char buffer[8192];
    for (;;) {
        const ssize_t length = read(watch, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && errno == EINTR)
                continue;
            return 1;
        }
        auto *event = reinterpret_cast<fanotify_event_metadata *>(buffer);
        ssize_t left = length;
        while (FAN_EVENT_OK(event, left)) {
            if (event->fd >= 0) {
                struct stat info = {};
                // Only a file that has its name already: the writer's nameless file is let be.
                const bool named = fstat(event->fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 0;
                const std::string path = pathOf(event->fd);
                if (!spoiled && named && path.size() >= wanted.size()
                    && path.compare(path.size() - wanted.size(), wanted.size(), wanted) == 0) {
                    spoil(event->fd);
                    spoiled = true;
                    std::printf("spoiled %s\n", path.c_str());
                    std::fflush(stdout);
                }
                if (event->mask & FAN_OPEN_PERM) {
                    fanotify_response response = {};
                    response.fd = event->fd;
                    response.response = FAN_ALLOW;
                    if (write(watch, &response, sizeof response) != ssize_t(sizeof response))
                        std::perror("picturespoiler: response");
                }
                close(event->fd);
            }
            event = FAN_EVENT_NEXT(event, left);
        }
    }
}
