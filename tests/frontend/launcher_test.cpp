#include "launcher.h"

#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ziv::frontend {
namespace {

using testing::read_whole_file;
using testing::temp_directory;
using testing::write_whole_file;

void make_script(const std::string& path, const std::string& body) {
    write_whole_file(path, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Runs the test inside a fresh current directory.
class LauncherTest : public ::testing::Test {
  protected:
    LauncherTest() : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(cwd.path());
    }
    ~LauncherTest() override { std::filesystem::current_path(old_); }
    temp_directory cwd, own;

  private:
    std::filesystem::path old_;
};

TEST_F(LauncherTest, CurrentDirectoryFirstThenTheFrontEndsOwn) {
    EXPECT_EQ(find_program("ZIV2.EXE", own.path().string()), "");
    make_script(own.file("ZIV2"), "exit 0");
    EXPECT_EQ(find_program("ZIV2.EXE", own.path().string()), own.file("ZIV2"));
    make_script(cwd.file("ZIV2"), "exit 0");
    EXPECT_EQ(find_program("ZIV2.EXE", own.path().string()), "./ZIV2");
    // Not executable, or a directory: not a program.
    write_whole_file(cwd.file("ZIV1"), "x");
    std::filesystem::create_directory(own.file("ZIV1"));
    EXPECT_EQ(find_program("ZIV1.EXE", own.path().string()), "");
    EXPECT_EQ(find_program("../ZIV2.EXE", own.path().string()), "");
}

TEST_F(LauncherTest, RunsWithAnEmptyArgumentListAndIgnoresTheExitCode) {
    make_script(cwd.file("ZIV3"), "echo \"$#\" > args; exit 7");
    EXPECT_TRUE(run_program(find_program("ZIV3.EXE", "")));
    EXPECT_EQ(read_whole_file(cwd.file("args")), "0\n");
    EXPECT_FALSE(run_program(""));
}

TEST(OwnDirectory, IsTheDirectoryOfTheTestProgram) {
    const std::string dir = own_directory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

} // namespace
} // namespace ziv::frontend
