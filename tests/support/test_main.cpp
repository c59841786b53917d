// The entry of both test binaries. Before the first test it checks the
// devices the tests rely on, and after the last one that nothing changed
// them; either way a fault ends the process with the reason.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/devices.h"
#include "support/stop_the_tests.h"

namespace {

struct Device {
    const char* path;
    std::string (*problem)(const std::string& path);
    bool needed;       // by the tests of this binary; else it is only watched
    bool mayBeAbsent;  // the tests that use it skip themselves without it
};

#ifdef GLOMMERAX_TESTS_USE_FULL_DEVICE
constexpr bool kFullDeviceNeeded = true;
#else
constexpr bool kFullDeviceNeeded = false;
#endif

const Device kDevices[] = {{"/dev/null", nullDeviceProblem, true, false},
                           {"/dev/full", fullDeviceProblem, kFullDeviceNeeded, true}};

// The type and permissions of the entry itself; 0 when there is none.
mode_t entryMode(const char* path) {
    struct stat status;
    return ::lstat(path, &status) == 0 ? status.st_mode : 0;
}

std::string octal(mode_t mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%06o", static_cast<unsigned>(mode));
    return text;
}

class DevicesOfTheMachine : public ::testing::Environment {
public:
    void SetUp() override {
        for (const Device& device : kDevices) modesBefore.push_back(entryMode(device.path));
        for (size_t i = 0; i < modesBefore.size(); ++i) {
            const Device& device = kDevices[i];
            bool absent = modesBefore[i] == 0;
            if (!device.needed || (absent && device.mayBeAbsent)) continue;
            std::string problem = device.problem(device.path);
            if (problem.empty()) continue;
            stopTheTests(std::string("the machine's ") + device.path + " is unfit", problem);
        }
    }

    void TearDown() override {
        for (size_t i = 0; i < modesBefore.size(); ++i) {
            mode_t now = entryMode(kDevices[i].path);
            if (now == modesBefore[i]) continue;
            stopTheTests(std::string(kDevices[i].path) + " changed while the tests ran",
                         "its mode was " + octal(modesBefore[i]) + ", now it is " + octal(now));
        }
    }

private:
    std::vector<mode_t> modesBefore;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DevicesOfTheMachine);
    return RUN_ALL_TESTS();
}
