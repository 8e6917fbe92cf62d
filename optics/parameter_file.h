// Reading ZIV.PAR into the model, and the object figures.
#pragma once

#include "model.h"

#include <string>
#include <string_view>

namespace ziv {

// The object figure that a program makes after reading.
struct ObjectFigure {
    enum class Kind { grid, line } kind = Kind::grid;
    int grid_divisions = 24;

    static ObjectFigure grid(int divisions) { return {Kind::grid, divisions}; }
    static ObjectFigure line() { return {Kind::line, 0}; }
};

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

// ---- Object figures ----------------------------------------------------------------------

// Grid figure: frame, centre lines and diagonals of an n x n grid (8n - 7 points).
void make_object_points(Model& model, int grid_divisions);
// The three points of the object line: upper end, centre, lower end.
void make_object_line_points(Model& model);
// Figures that no program selects.
void make_ring_points(Model& model);
void make_e_points(Model& model);
void make_equal_arm_e_points(Model& model);

// Space coordinates of object points 1..object_point_count from their (u, v).
void place_object_points(Model& model);

} // namespace ziv
