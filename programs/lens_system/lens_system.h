// ZIV1, the lens-system program: a side view of the whole optical system along the axis with
// the ray fans of three object points, and, with an interpretation eye, the same rays
// continued through it to the picture plane.
#pragma once

#include "optics/model.h"
#include "optics/sampling.h"
#include "plot/plot_layer.h"

#include <array>
#include <string>
#include <vector>

namespace ziv {

// A world point (z, y) in single precision, each coordinate limited to +-1.0e6 mm so that no
// far point overflows a mapping; a point that is not a number ends the program with an error.
constexpr double drawable_limit = 1.0e6;
PlotPoint drawable_point(double z, double y);

// ---- Lens outline ----------------------------------------------------------------------

constexpr int outline_segments = 400;                     // per arc; 401 points
constexpr double fallback_half_angle = 2.356194490192345; // 0.75 pi, spheres that do not cross

// One arc of an outline: the part of the circle of a surface between the points where it
// crosses the circle of its partner surface, in the section plane x = 0.
struct OutlineArc {
    int surface = 0;
    double centre_z = 0.0, centre_y = 0.0;
    double radius = 0.0;           // |radius| of the surface
    double start_angle = 0.0;      // angle of point 0 from +z towards +y
    double angle_step = 0.0;       // between neighbouring points
    std::vector<PlotPoint> points; // outline_segments + 1 points (z, y)
};

// The arcs that draw_lens_outline draws: the arc of first_surface and, unless first_surface is
// the cornea's front surface or the last surface, the arc of second_surface.
std::vector<OutlineArc> lens_outline(const Model& model, int first_surface, int second_surface);
// Draws each arc of lens_outline as one solid polyline in the current colour.
void draw_lens_outline(const Model& model, int first_surface, int second_surface);

// ---- Eye section view ------------------------------------------------------------------

struct LineSegment {
    PlotPoint from, to;
};

// A plane seen edge-on: the line of its size through its turned vertex (z across, y up).
LineSegment edge_on_plane_line(const Plane& plane);
// Half chord at the pupil centre of the circle of a surface: where the iris plane meets it.
double iris_half_chord(const Model& model, int surface);
// The two iris segments, + side first, from the pupil edge to the eyeball's outline.
std::array<LineSegment, 2> iris_segments(const Model& model);

// The left edge of the window when the view starts at the first surface.
double first_surface_left_edge(const Model& model);
// The point where the line through p and q reaches z = edge_z, as (z, y). Returns false (and
// leaves `point` alone) when the line does not reach it at a finite, drawable height.
bool point_at_left_edge(const Vec3& p, const Vec3& q, double edge_z, PlotPoint& point);

// The eye view: object line, iris, outlines and ray fans up to the retina. Stores the start
// direction of every ray drawn in sampling.ray_directions.
void draw_eye_section(const Model& model, Sampling& sampling);

// ---- Interpretation eye view -----------------------------------------------------------

// The picture plane, the interpretation eye's outlines and the rays of the eye view traced
// again from the stored directions, drawn beyond the eye's retina.
void draw_interpretation_eye_section(const Model& model, Sampling& sampling);

// ---- The program -----------------------------------------------------------------------

constexpr double window_aspect = 351.0 / 482.0; // paper height over width: equal scales

struct AxisWindow {
    double z_left = 0.0, z_right = 0.0, half_height = 0.0;
};

// The window along the axis: from the object plane (display_object 1) or the first surface
// to the retina, a fifth of the span added on both sides; half height for equal scales in
// one view or in each of two views.
AxisWindow lens_system_window(const Model& model);

// Why the model cannot be drawn, as its "Error: ..." line; empty when it can.
std::string lens_system_model_error(const Model& model);

// Reads ZIV.PAR, draws the views and the caption, waits for Enter. Returns the exit code.
int lens_system_main();

} // namespace ziv
