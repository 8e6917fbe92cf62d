// The writer of ZIV.PAR: the whole model in the canonical section order.
#pragma once

#include "frontend/model_state.h"

#include <string>

namespace ziv::frontend {

// The file's text: CR LF line ends, integers in fields of 10, reals with four decimals in
// fields of 15. A real too wide for its field is written in exponent form, still in 15
// columns with a blank before it.
std::string format_parameter_file(const ModelState& m, const tui::CommandSet& presence);

// Outcome of writing a file: 0 or the system's error number, and the step that failed.
struct WriteResult {
    int error = 0;
    const char* step = "";
    explicit operator bool() const { return error == 0; }
};

// Writes the text to an unnamed temporary file in the directory of `path` and links it into
// place over `path`, so the file is never left half written and nothing else is left when
// the program ends early. Where the file system has no unnamed files, through
// write_file_through_named_temporary. The file gets the permissions 0666 less the umask.
WriteResult write_file_atomically(const std::string& path, const std::string& text);
// The same through a named temporary file beside `path`, which SIGINT, SIGTERM and SIGHUP
// remove before they end the program as usual.
WriteResult write_file_through_named_temporary(const std::string& path, const std::string& text);

// format_parameter_file into `path` (ZIV.PAR of the current directory by default).
WriteResult write_parameter_file(const ModelState& m, const tui::CommandSet& presence,
                                 const std::string& path = "ZIV.PAR");

} // namespace ziv::frontend
