#pragma once
// Tests of the live window: without a display, the test runs itself again
// under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// True when this process has a display; otherwise runs the current test in a
// child process under Xvfb and reports that child's result.
inline bool HaveDisplayOrRunUnderXvfb() {
    if (std::getenv("DISPLAY")) return true;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        ADD_FAILURE() << "no display and xvfb-run is not installed";
        return false;
    }
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string log = testing::TempDir() + "ostrel_window_test.log";
    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' '" + exe + "' --gtest_filter=" +
                                info->test_suite_name() + "." + info->name() + " >'" + log + "' 2>&1";
    const int code = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    EXPECT_EQ(code, 0) << command << "\n" << text.str();
    return false;
}

}  // namespace testing_support
