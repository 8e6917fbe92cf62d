// Geometry of the side views: the edge-on planes, the iris, the window along the axis and the
// checks that a model can be drawn.
#include "lens_system.h"

#include "services/console.h"

#include <algorithm>
#include <cmath>

namespace ziv {

// NaN is tested first because std::clamp would pass it through; infinities are simply limited, as
// 3.0e7 becomes 1.0e6.
PlotPoint drawable_point(double z, double y) {
    if (std::isnan(z) || std::isnan(y))
        error_stop("Error: a point of the drawing is not a number");
    return {static_cast<float>(std::clamp(z, -drawable_limit, drawable_limit)),
            static_cast<float>(std::clamp(y, -drawable_limit, drawable_limit))};
}

// The line runs along (sin, cos) of the angle in (z, y), + side first. Size 10 at angle 0 gives a
// vertical line from yv + 5 to yv - 5.
LineSegment edge_on_plane_line(const Plane& plane) {
    const double h = plane.size / 2.0;
    const double s = std::sin(plane.angle), c = std::cos(plane.angle);
    const double zv = plane.rotated_vertex.z, yv = plane.rotated_vertex.y;
    return {drawable_point(zv + h * s, yv + h * c), drawable_point(zv - h * s, yv - h * c)};
}

// Pythagoras with e, the distance from the pupil centre to the centre of curvature: r = -13 and e
// = 5 give 12. The sign of the radius does not matter, and a pupil centre on or outside the circle
// gives 0.
double iris_half_chord(const Model& model, int surface) {
    const Vec3& q = model.iris_geometry.iris.rotated_vertex;
    const Vec3& centre = model.surface_table.curvature_centre[surface];
    const double e = std::hypot(centre.y - q.y, centre.z - q.z);
    const double r = model.surface_table.radius[surface];
    return std::fabs(r) > e ? std::sqrt(r * r - e * e) : 0.0;
}

std::array<LineSegment, 2> iris_segments(const Model& model) {
    const Iris& iris = model.iris_geometry.iris;
    const int c = model.model_control.cornea_index;
    const int r = model.model_control.retina_index;
    // Where the iris meets the outline of the eyeball.
    const double outer = std::max(iris_half_chord(model, c + 1), iris_half_chord(model, r));
    // The gap between the two segments is the pupil: at angle 0, rho = 2 and outer = 11 give yq +
    // 2 to yq + 11 and the mirror image below.
    const double rho = iris.radius;
    const double s = std::sin(iris.angle), co = std::cos(iris.angle);
    const double zq = iris.rotated_vertex.z, yq = iris.rotated_vertex.y;
    return {{{drawable_point(zq + rho * s, yq + rho * co),
              drawable_point(zq + outer * s, yq + outer * co)},
             {drawable_point(zq - rho * s, yq - rho * co),
              drawable_point(zq - outer * s, yq - outer * co)}}};
}

// Has to agree with z_left of lens_system_window for display_object 0, or the rays would not start
// at the window's edge. Surface 1 at 0 and the retina at 25 give -5.
double first_surface_left_edge(const Model& model) {
    const SurfaceTable& st = model.surface_table;
    const double span = st.position[model.model_control.retina_index] - st.position[1];
    return st.position[1] - span / 5.0;
}

bool point_at_left_edge(const Vec3& p, const Vec3& q, double edge_z, PlotPoint& point) {
    // A segment parallel to the y axis never reaches the edge; one nearly parallel reaches it
    // beyond any drawable height. Either keeps its own first point.
    if (q.z == p.z)
        return false;
    // The edge may lie outside the segment, which is then extended: from (z, y) = (0, 2) through
    // (10, 4), edge_z = -5 gives y = 1.
    const double y = p.y + (q.y - p.y) * (edge_z - p.z) / (q.z - p.z);
    if (!std::isfinite(y) || std::fabs(y) > drawable_limit)
        return false;
    point = {static_cast<float>(edge_z), static_cast<float>(y)};
    return true;
}

AxisWindow lens_system_window(const Model& model) {
    const ModelControl& mc = model.model_control;
    const SurfaceTable& st = model.surface_table;
    AxisWindow w;
    w.z_left = mc.display_object == 1 ? model.plane_geometry.object_plane.position : st.position[1];
    w.z_right = st.position[mc.retina_index];
    // Taken from the span before either side moves. From 0 to 25 the margin is 5 and the window -5
    // to 30; the half height is then about 12.7 for one view and 6.4 for each of two.
    const double margin = (w.z_right - w.z_left) / 5.0;
    w.z_left -= margin;
    w.z_right += margin;
    const double views = model.has_interpretation_eye() ? 4.0 : 2.0;
    w.half_height = (w.z_right - w.z_left) * window_aspect / views;
    return w;
}

// Returns the first failure. The index checks come first because lens_system_window, called near
// the end, uses the retina index to read positions.
std::string lens_system_model_error(const Model& model) {
    const ModelControl& mc = model.model_control;
    const int c = mc.cornea_index, r = mc.retina_index, s = mc.surface_count;
    if (r <= 0)
        return "Error: the model has no retina";
    if (c <= 0)
        return "Error: the model has no cornea";
    // Leaves c + 1 distinct from r, since the eyeball outline is drawn from that pair.
    if (r < c + 2)
        return "Error: the retina must follow the cornea";
    // The outlines in front of the cornea are drawn pairwise.
    int surface = 0;
    // surface counts the surfaces of earlier elements, so surface + 1 is the first of element k.
    // With c = 5, two elements of two surfaces fill 1 to 4 and the third, starting at 5, is no
    // longer tested.
    for (int k = 1; k <= mc.last_element && k < max_sections; ++k) {
        const int n = surfaces_of(model.element_names.element_kind[k]);
        if (n > 0 && surface + 1 < c && n != 2)
            return "Error: only elements of two surfaces may lie in front of the cornea";
        surface += n;
    }
    // Three surfaces keep r + 1, s - 1 and s distinct; s = r means no interpretation eye and
    // passes.
    if (r < s && s - r < 3)
        return "Error: the interpretation eye needs a retina and a cornea";
    // Written as a negated comparison so that NaN is refused too, as in the window test below.
    if (!(model.iris_geometry.iris.radius > 0.0))
        return "Error: the pupil radius must be greater than 0";
    const AxisWindow w = lens_system_window(model);
    if (!(w.z_right > w.z_left) || !std::isfinite(w.z_right - w.z_left))
        return mc.display_object == 1 ? "Error: the retina must lie behind the object plane"
                                      : "Error: the retina must lie behind the first surface";
    return {};
}

} // namespace ziv
