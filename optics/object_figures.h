// The object figures: the test points on the object plane that a program traces.
#pragma once

#include "model.h"

namespace ziv {

// The object figure that a program makes after reading.
struct ObjectFigure {
    enum class Kind { grid, line } kind = Kind::grid;
    int grid_divisions = 24;

    static ObjectFigure grid(int divisions) { return {Kind::grid, divisions}; }
    static ObjectFigure line() { return {Kind::line, 0}; }
};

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
