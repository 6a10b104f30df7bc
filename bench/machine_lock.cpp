#include "machine_lock.h"

#include "children.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string take_machine_lock(void (*progress)(const std::string& line))
{
    const char* folder = std::getenv("ROTAVEX_LOCK_DIR");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/rotavex-measure.lock";
    // Readable and writable by all, whoever made it: every user's
    // measurements share the machine. Opened without O_CREAT first, which
    // Linux refuses on another user's file in a sticky folder.
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && (fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) >= 0)
        fchmod(fd, 0666);
    if (fd < 0)
        return "could not open the lock " + path + ": " + std::strerror(errno) +
               " (ROTAVEX_LOCK_DIR names another folder)";
    pid_t said_for = 0;
    for (;;) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fcntl(fd, F_SETLK, &lock) == 0)
            return ""; // held until this process ends
        if (errno != EACCES && errno != EAGAIN)
            return "could not take the lock " + path + ": " + std::strerror(errno);
        if (fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK && lock.l_pid != said_for) {
            said_for = lock.l_pid;
            progress("waiting for the measurement of process " + std::to_string(said_for) +
                     " to end, as two at once would skew each other (" + path + ")");
        }
        pause_unless_interrupted(0.25);
        if (interruption() != 0)
            return "interrupted while waiting for the lock";
    }
}
