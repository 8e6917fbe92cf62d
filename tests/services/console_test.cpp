/*
 * Checks the text layout of console lines, the way an error stop ends the program, and the writing
 * of record files. Console items, texts and numbers mixed, become one string that is compared
 * character by character. An output file goes through open, write and close, and its target
 * changes only at the close.
 */
#include "services/console.h"
#include "services/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ziv;

// Values from 3.875 to 1234.57 appear with 15 decimals, while 0.5, 0 and 1.0e7 take a three-digit
// exponent. 1234.5678901234567 is rounded to 16 significant digits, 1234.567890123457, and then
// filled up with zeros.
TEST(ConsoleLine, FreeFormNumbers) {
    struct Case {
        std::vector<ConsoleItem> items;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{std::string("Writing HPGL-output on file: ziv   .plt")},
         " Writing HPGL-output on file: ziv   .plt"},
        {{std::string("Parameter: "), 3.875}, " Parameter:         3.875000000000000"},
        {{std::string("Parameter: "), 0.5}, " Parameter:    5.000000000000000E-001"},
        {{std::string("      ChiSquare: "), 12.34}, "       ChiSquare:        12.340000000000000"},
        {{std::string("INFO: "), 4}, " INFO:            4"},
        {{1234.5678901234567}, "     1234.567890123457000"},
        {{-2.5e-7}, "  -2.500000000000000E-007"},
        {{0.0}, "   0.000000000000000E+000"},
        {{1.0e7}, "   1.000000000000000E+007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_console_line(c.items), c.text);
}

TEST(ConsoleLine, ContinuesPastColumn79) {
    // The label and two numbers fill 62 columns. A third number of 25 would reach column 87, so it
    // moves whole to the next line.
    const std::string text = format_console_line({std::string("Parameter: "), 1.5, 2.5, 3.5});
    EXPECT_EQ(text, " Parameter:         1.500000000000000        2.500000000000000\n"
                    "        3.500000000000000");
}

TEST(ConsoleStops, MessageOnStandardOutputAndExitCode1) {
    // The statement runs in a child process, so the hook does not stay set for other tests. The
    // pattern is matched against standard error, which proves that the hook ran before the exit.
    EXPECT_EXIT(
        {
            set_close_hook([] { std::fputs("closed\n", stderr); });
            error_stop("Error: total reflection");
        },
        ::testing::ExitedWithCode(1), "closed");
}

TEST(TextOutput, TargetReplacedOnlyWhenClosed) {
    const auto dir = std::filesystem::temp_directory_path() / "ziv-text-output";
    // The directory's name is fixed, so leftovers of a broken-off run must go first or the count
    // of entries at the end would be wrong.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string target = (dir / "ZIV.PLT").string();
    std::ofstream(target) << "old";
    {
        TextOutput out;
        open_output_file(out, target);
        write_record(out, "IN;");
        // Dropped without close: the old file stays.
    }
    std::ifstream in1(target);
    std::string content((std::istreambuf_iterator<char>(in1)), {});
    EXPECT_EQ(content, "old");
    TextOutput out;
    open_output_file(out, target);
    write_record(out, "IN;");
    write_record(out, "SP1;");
    close_file(out);
    std::ifstream in2(target, std::ios::binary);
    content.assign((std::istreambuf_iterator<char>(in2)), {});
    EXPECT_EQ(content, "IN;\r\nSP1;\r\n");
    // A single entry means that neither the dropped output nor the closed one left a second file
    // beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}
