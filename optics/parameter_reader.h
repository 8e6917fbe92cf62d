// Reading ZIV.PAR into the model.
#pragma once

#include "model.h"
#include "object_figures.h"

#include <string>
#include <string_view>

namespace ziv {

// The file name built from the stem: its first six characters without trailing blanks and
// ".par", in capitals ("ZIV.PAR").
std::string parameter_file_name(const std::string& file_stem);

// Parses the text of a parameter file into the model, derives the geometry and makes the
// object points. Throws ReadError ("ZIV.PAR:12: ...") on any reading failure or exceeded limit.
void parse_parameter_text(Model& model, std::string_view file_name, std::string_view text,
                          ObjectFigure figure);

// Reads ZIV.PAR of the current directory (a missing one is created empty). A reading error
// ends the program with its one line on standard error and exit code 1.
void read_parameter_file(Model& model, ObjectFigure figure);

} // namespace ziv
