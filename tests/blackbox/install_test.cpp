// The install of this build into a fresh prefix: both programs run from
// bin/, and the man page lands where man looks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process_runner.h"

namespace fs = std::filesystem;

namespace {

// Installs the build into a temporary prefix and checks what arrived there. GoogleTest makes a new
// fixture object for each test, so every test pays for a full install and none sees files left by
// another. The tests then either start a program from bin through runInstalled or compare an
// installed man page byte for byte with the one under docs.
class Install : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the bodies can take a finished
    // install for granted. The --prefix argument overrides the configured prefix and keeps the
    // install inside the temporary folder.
    void SetUp() override {
        ProcessRun install;
        install.executable = GLOMMERAX_CMAKE_COMMAND;
        install.arguments = {"--install", GLOMMERAX_BUILD_DIR, "--prefix", prefix.path()};
        install.workingDirectory = prefix.path();
        ProcessResult result = runProcessAndWait(install);
        ASSERT_EQ(result.exitStatus, 0) << result.standardOutput << result.standardError;
    }

    // An empty argument means that none is passed at all, which is how the interpreter is brought
    // to print its usage.
    ProcessResult runInstalled(const std::string& program, const std::string& argument = "") {
        ProcessRun run;
        run.executable = prefix.file("bin/" + program);
        if (!argument.empty()) run.arguments = {argument};
        run.workingDirectory = prefix.path();
        return runProcessAndWait(run);
    }

    TemporaryFolder prefix;
};

TEST_F(Install, PutsTheInterpreterInBin) {
    ProcessResult result = runInstalled("glommerax");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "USAGE: GLOMMERAX <Sourcecode>|HELP");
}

TEST_F(Install, PutsGlommeraxDaysInBin) {
    ProcessResult result = runInstalled("glommerax-days", "--help");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput.rfind("usage: glommerax-days SOURCE", 0), 0u)
        << result.standardOutput;
}

TEST_F(Install, PutsGlommeraxFitInBinWithItsManPage) {
    ProcessResult result = runInstalled("glommerax-fit", "--help");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput.rfind("usage: glommerax-fit SOURCE", 0), 0u)
        << result.standardOutput;
    fs::path page = fs::path(prefix.path()) / "share" / "man" / "man1" / "glommerax-fit.1";
    // A missing page ends the test here, so it is reported as missing and not as a difference in
    // content.
    ASSERT_TRUE(fs::exists(page));
    EXPECT_EQ(readWholeFile(page.string()),
              readWholeFile(sourceDirectory() + std::string("/docs/glommerax-fit.1")));
}

TEST_F(Install, PutsTheManPageInSection1) {
    fs::path page = fs::path(prefix.path()) / "share" / "man" / "man1" / "glommerax.1";
    ASSERT_TRUE(fs::exists(page));
    EXPECT_EQ(readWholeFile(page.string()),
              readWholeFile(sourceDirectory() + std::string("/docs/glommerax.1")));
}

TEST_F(Install, PutsGlommeraxCheckInBin) {
    ProcessResult result = runInstalled("glommerax-check", "--help");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput.rfind("usage: glommerax-check SOURCE", 0), 0u)
        << result.standardOutput;
}

// A build without the language server's JSON library installs the rest.
#ifdef GLOMMERAX_LSP_BINARY
TEST_F(Install, PutsTheLanguageServerInBin) {
    ProcessResult result = runInstalled("glommerax-lsp", "--version");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "glommerax-lsp " GLOMMERAX_PROJECT_VERSION "\n");
}
#endif

// Each tool has a page of its own, the same installed as in the source tree.
TEST_F(Install, PutsAPageForEachToolInSection1) {
    std::vector<std::string> pages = {"glommerax-days.1", "glommerax-check.1", "glommerax-fit.1"};
#ifdef GLOMMERAX_LSP_BINARY
    // The server's page is expected under the same condition as its program above; the two have to
    // change together.
    pages.push_back("glommerax-lsp.1");
#endif
    for (const std::string& name : pages) {
        fs::path page = fs::path(prefix.path()) / "share" / "man" / "man1" / name;
        ASSERT_TRUE(fs::exists(page)) << name;
        EXPECT_EQ(readWholeFile(page.string()),
                  readWholeFile(sourceDirectory() + std::string("/docs/") + name));
    }
}

// SetUp has already insisted on a successful install, so a missing file here does not merely mean
// that nothing was installed.
TEST_F(Install, LeavesTheTestBuildOut) {
    EXPECT_FALSE(fs::exists(fs::path(prefix.path()) / "bin" / "glommerax-test"));
    EXPECT_FALSE(fs::exists(fs::path(prefix.path()) / "bin" / "glommerax-lsp-test"));
}

}  // namespace
