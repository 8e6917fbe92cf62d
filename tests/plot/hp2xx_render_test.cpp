// ZIV.PLT as Debian's HP-GL converter reads it.
#include "plot_fixture.h"

#include <cstdlib>

namespace ziv::testing {
namespace {

bool have_hp2xx() {
    return std::system("command -v hp2xx >/dev/null 2>&1") == 0;
}

TEST_F(PlotTest, Hp2xxRendersThePlotWithoutComplaint) {
    if (!have_hp2xx())
        GTEST_SKIP() << "hp2xx is not installed";
    open_plot();
    draw_small_picture();
    graphics_close();
    // hp2xx waits for Return when its input is open: always give it a closed one.
    ASSERT_EQ(std::system("hp2xx -q -m png -c 12345671 -f out.png ZIV.PLT </dev/null"), 0);
    const std::string png = read_file("out.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Its report: every command understood, nothing unexpected; the one remark it makes is
    // about the plotter's escape sequence before IN.
    ASSERT_EQ(
        std::system("hp2xx -m png -c 12345671 -f out2.png ZIV.PLT </dev/null >report.txt 2>&1"), 0);
    const std::string report = read_file("report.txt");
    EXPECT_NE(report.find("HPGL command(s) ignored: 0"), std::string::npos) << report;
    EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos) << report;
    EXPECT_NE(report.find("Pens used: 1 2 3 5 6 7 "), std::string::npos) << report;
    std::size_t remarks = 0;
    for (std::size_t at = report.find("invalid"); at != std::string::npos;
         at = report.find("invalid", at + 1))
        ++remarks;
    EXPECT_EQ(remarks, 1u) << report;
    EXPECT_NE(report.find("invalid escape ESC(;"), std::string::npos) << report;
}

} // namespace
} // namespace ziv::testing
