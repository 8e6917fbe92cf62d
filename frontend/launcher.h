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

// Runs the program with an empty argument list and waits for it to end; the terminal is
// the child's meanwhile. False when it could not be started. The exit code is not examined.
bool run_program(const std::string& path);

} // namespace ziv::frontend
