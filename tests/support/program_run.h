// A program run in a directory of its own as the front end starts it: no display, standard
// input at its end.
#pragma once

#include "plot_records.h"
#include "test_files.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ziv::test_support {

enum class ErrorOutput { separate, with_output };

struct ProgramRun {
    int exit_code = -1;
    std::string out, err; // err stays empty when it went with the output
    bool has_plot = false, has_png = false;
    std::string plot_text; // ZIV.PLT after the run
    Records plot;          // its records
};

inline ProgramRun run_program(const std::string& program, const std::filesystem::path& dir,
                              ErrorOutput errors = ErrorOutput::separate) {
    const bool separate = errors == ErrorOutput::separate;
    const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                program + "' </dev/null >stdout.txt " +
                                (separate ? "2>stderr.txt" : "2>&1");
    const int status = std::system(command.c_str());
    ProgramRun r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_file(dir / "stdout.txt");
    if (separate)
        r.err = read_file(dir / "stderr.txt");
    r.has_png = std::filesystem::exists(dir / "ZIV.PNG");
    r.has_plot = std::filesystem::exists(dir / "ZIV.PLT");
    if (r.has_plot) {
        r.plot_text = read_file(dir / "ZIV.PLT");
        r.plot = split_records(r.plot_text);
    }
    return r;
}

} // namespace ziv::test_support
