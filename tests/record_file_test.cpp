// The file --json names: proved writable before any run, replaced whole with
// the mode a plain open gives, and a device, pipe or link written in place.
#include "record_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::string contents(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

int files_in(const std::string& folder)
{
    int count = 0;
    DIR* dir = opendir(folder.c_str());
    while (dir && readdir(dir))
        ++count;
    if (dir)
        closedir(dir);
    return count - 2; // . and ..
}

std::string new_folder(const char* name)
{
    const std::string folder = testing::TempDir() + name;
    mkdir(folder.c_str(), 0755);
    return folder;
}

TEST(RecordFile, ARegularFileIsReplacedWholeWithThePlainMode)
{
    const std::string folder = new_folder("record_file_test_plain");
    const std::string path = folder + "/record.json";
    std::ofstream(path) << "an older and longer record\n";
    const mode_t mask = umask(027);
    record_file file;
    EXPECT_EQ(open_record_file(path, file), "");
    EXPECT_EQ(files_in(folder), 2); // the record and its temporary file
    EXPECT_EQ(contents(path), "an older and longer record\n");
    EXPECT_EQ(finish_record_file(file, "{}\n"), "");
    umask(mask);
    EXPECT_EQ(contents(path), "{}\n");
    EXPECT_EQ(files_in(folder), 1);
    struct stat written;
    ASSERT_EQ(lstat(path.c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0640u);
}

TEST(RecordFile, AFolderThatCannotTakeItIsKnownBeforeAnyRun)
{
    record_file file;
    EXPECT_EQ(
        open_record_file("/nonexistent/folder/record.json", file),
        "cannot write a file in the folder of /nonexistent/folder/record.json: No such file or directory");
    EXPECT_EQ(finish_record_file(file, "{}\n"), "");
    EXPECT_EQ(open_record_file("", file), "");
}

TEST(RecordFile, APipeADeviceOrALinkIsWrittenInPlace)
{
    // A pipe, whose reader is there first. The system's devices are written
    // only where the code has shown it will not replace them.
    const std::string folder = new_folder("record_file_test_in_place");
    const std::string pipe = folder + "/pipe";
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    record_file file;
    ASSERT_EQ(open_record_file(pipe, file), "");
    ASSERT_EQ(file.temporary, "");
    EXPECT_EQ(finish_record_file(file, "{}\n"), "");
    char got[8] = "";
    EXPECT_EQ(read(reader, got, sizeof got), 3);
    close(reader);
    struct stat still;
    ASSERT_EQ(lstat(pipe.c_str(), &still), 0);
    EXPECT_TRUE(S_ISFIFO(still.st_mode));

    const std::string target = folder + "/target.json", link = folder + "/link.json";
    std::ofstream(target) << "an older and longer record\n";
    unlink(link.c_str());
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(open_record_file(link, file), "");
    EXPECT_EQ(finish_record_file(file, "{}\n"), "");
    ASSERT_EQ(lstat(link.c_str(), &still), 0);
    EXPECT_TRUE(S_ISLNK(still.st_mode));
    EXPECT_EQ(contents(target), "{}\n");

    // A device that takes nothing: a short record fails only as its buffer is flushed, on closing.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "this system has no /dev/full";
    ASSERT_EQ(open_record_file("/dev/full", file), "");
    ASSERT_EQ(file.temporary, "");
    EXPECT_EQ(finish_record_file(file, "{}\n"), "could not write /dev/full: No space left on device");
}

} // namespace
