#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

std::string open_record_file(const std::string& path, record_file& file)
{
    file = record_file{path, "", nullptr};
    if (path.empty())
        return "";
    struct stat found;
    const bool exists = lstat(path.c_str(), &found) == 0;
    if (exists && !S_ISREG(found.st_mode)) {
        // Without O_NONBLOCK a pipe nobody reads would hold the open for ever.
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || fcntl(fd, F_SETFL, 0) != 0 || !(file.stream = fdopen(fd, "w")))
            return "cannot write " + path + ": " + std::strerror(errno);
        return "";
    }
    const size_t slash = path.rfind('/');
    file.temporary = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + ".rotavex-record.XXXXXX";
    const int fd = mkstemp(file.temporary.data());
    if (fd >= 0)
        fcntl(fd, F_SETFD, FD_CLOEXEC); // no run, nor what one leaves running, holds it
    if (fd < 0 || !(file.stream = fdopen(fd, "w"))) {
        const std::string why = std::strerror(errno);
        if (fd >= 0)
            unlink(file.temporary.c_str());
        return "cannot write a file in the folder of " + path + ": " + why;
    }
    return "";
}

std::string finish_record_file(record_file& file, const std::string& text)
{
    if (!file.stream)
        return "";
    std::FILE* stream = std::exchange(file.stream, nullptr);
    const bool in_place = file.temporary.empty();
    const int fd = fileno(stream);
    int error = 0; // the first step's that failed
    const auto check = [&error](bool done) {
        if (!done && error == 0)
            error = errno != 0 ? errno : EIO;
    };
    // A symbolic link's target, written in place, is made to hold this record alone.
    struct stat written;
    if (in_place && fstat(fd, &written) == 0 && S_ISREG(written.st_mode))
        check(ftruncate(fd, 0) == 0);
    check(std::fwrite(text.data(), 1, text.size(), stream) == text.size());
    if (!in_place) {
        // mkstemp made it 0600; a plain open would give 0666 less the umask.
        const mode_t mask = umask(0);
        umask(mask);
        check(fchmod(fd, 0666 & ~mask) == 0);
    }
    // A full disk may show only as the buffer is flushed, as the file closes.
    check(std::fclose(stream) == 0);
    if (!in_place && error == 0)
        check(std::rename(file.temporary.c_str(), file.path.c_str()) == 0);
    if (error == 0)
        return "";
    if (!in_place)
        unlink(file.temporary.c_str());
    return "could not write " + file.path + ": " + std::strerror(error);
}
