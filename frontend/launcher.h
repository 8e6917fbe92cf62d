// Starting a computation program and waiting for it.
#pragma once

#include <string>

namespace ziv::frontend {

// The executable for a program file name: "ZIV2.EXE" is the program ZIV2, taken from the
// current directory, or else from the directory that holds ZIVMENU itself. Empty when
// neither has it.
std::string find_program(const std::string& program_file_name);
// The same search with the front end's own directory given.
std::string find_program(const std::string& program_file_name, const std::string& own_directory);
// The directory of the running executable ("" when unknown).
std::string own_directory();

// How a run ended.
struct ProgramOutcome {
    enum class Kind { not_found, not_started, exited, signalled } what = Kind::exited;
    int value = 0; // the system's error number, the exit code or the signal
    bool failed() const { return what != Kind::exited || value != 0; }
};

// Runs the program with an empty argument list and waits for it to end; the terminal is
// the child's meanwhile.
ProgramOutcome run_program(const std::string& path);
// find_program, then run_program.
ProgramOutcome launch(const std::string& program_file_name);

// One line that names the program and what happened ("ZIV2 ended with exit code 1"); empty
// for a normal end. `cwd` and `own_dir` are the directories searched.
std::string failure_text(const std::string& program_file_name, const ProgramOutcome& outcome,
                         const std::string& cwd, const std::string& own_dir);
std::string failure_text(const std::string& program_file_name, const ProgramOutcome& outcome);

// Writes the line and "Press Enter to return to the menu" to standard output and waits for
// a line (or the end) of standard input.
void wait_after_failure(const std::string& text);

} // namespace ziv::frontend
