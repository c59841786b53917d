// The checks of the devices the tests rely on, against the machine's own
// devices and against entries that only bear their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/devices.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

struct DeviceCase {
    const char* name;
    std::string (*problem)(const std::string& path);
    const char* path;  // a device, or an entry made in a temporary folder
    const char* expected;
};

void PrintTo(const DeviceCase& row, std::ostream* out) { *out << row.name; }

class DeviceCheck : public ::testing::TestWithParam<DeviceCase> {};

// Entries of the temporary folder: "file" an empty file, "folder" a folder,
// "missing" nothing at all. `PATH` in the expected text stands for the path.
TEST_P(DeviceCheck, NamesWhatIsWrong) {
    const DeviceCase& row = GetParam();
    TemporaryFolder work;
    work.write("file", "");
    fs::create_directory(work.file("folder"));
    std::string path = row.path[0] == '/' ? row.path : work.file(row.path);
    if (row.path[0] == '/' && !fs::exists(path)) GTEST_SKIP() << "no " << path << " here";
    std::string expected = row.expected;
    size_t placeholder = expected.find("PATH");
    if (placeholder != std::string::npos) expected.replace(placeholder, 4, path);
    EXPECT_EQ(row.problem(path), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceCheck,
    ::testing::Values(
        DeviceCase{"NullDeviceIsSound", nullDeviceProblem, "/dev/null", ""},
        DeviceCase{"FullDeviceIsSound", fullDeviceProblem, "/dev/full", ""},
        DeviceCase{"FileInPlaceOfTheNullDevice", nullDeviceProblem, "file",
                   "PATH is a regular file, not a character device (the null device is one)"},
        DeviceCase{"FolderInPlaceOfTheNullDevice", nullDeviceProblem, "folder",
                   "PATH is a folder, not a character device (the null device is one)"},
        DeviceCase{"NoNullDevice", nullDeviceProblem, "missing",
                   "cannot look at PATH: No such file or directory"},
        DeviceCase{"NullDeviceThatReadsBytes", nullDeviceProblem, "/dev/zero",
                   "PATH reads bytes; the null device reads none"},
        DeviceCase{"FileInPlaceOfTheFullDevice", fullDeviceProblem, "file",
                   "PATH is a regular file, not a character device (the full device is one)"},
        DeviceCase{"FullDeviceThatReadsEmpty", fullDeviceProblem, "/dev/null",
                   "PATH reads 0 bytes; the full device reads NUL bytes"},
        DeviceCase{"FullDeviceThatTakesWrites", fullDeviceProblem, "/dev/zero",
                   "PATH takes what is written; the full device refuses it"}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

}  // namespace
