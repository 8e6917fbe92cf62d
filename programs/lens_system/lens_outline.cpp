// Outline of the body between two spherical surfaces: for each surface the arc of its circle
// in the plane x = 0 between the two points where the two circles cross.
#include "lens_system.h"

#include <cmath>
#include <numbers>

namespace ziv {

namespace {

constexpr double pi = std::numbers::pi;

// Half angles of the two arcs about their centres, measured from the reference direction w
// along the line of centres (from the centre of smaller z to that of larger z), and the
// direction phi of w from +z towards +y.
struct OutlineAngles {
    double phi = 0.0;
    double alpha_first = fallback_half_angle;
    double alpha_second = fallback_half_angle;
};

OutlineAngles outline_angles(const Model& model, int a, int b) {
    const SurfaceTable& st = model.surface_table;
    const double za = st.curvature_centre[a].z, ya = st.curvature_centre[a].y;
    const double zb = st.curvature_centre[b].z, yb = st.curvature_centre[b].y;
    const double ra = st.radius[a], rb = st.radius[b];
    const double dz = za - zb, dy = ya - yb;
    const double d = std::sqrt(dy * dy + dz * dz);

    OutlineAngles angles;
    if (d == 0.0) {
        // Concentric surfaces never cross: the fallback arcs, centred on the element's own
        // turned axis, whose direction is -angle from +z.
        angles.phi = -st.angle[a];
        return angles;
    }
    // Centres side by side in y: the limit of the slope, with the sign of ya - yb.
    angles.phi = dz == 0.0 ? std::copysign(pi / 2.0, dy) : std::atan(dy / dz);
    if (ra == 0.0 || rb == 0.0)
        return angles; // a point sphere crosses nothing
    double ca = (rb * rb - ra * ra - d * d) / (2.0 * std::fabs(ra) * d);
    double cb = (rb * rb - ra * ra + d * d) / (2.0 * std::fabs(rb) * d);
    if (za < zb) {
        ca = -ca;
        cb = -cb;
    }
    // Spheres that do not cross, only touch, or whose cosines overflow take the fallback.
    if (!(std::fabs(ca) < 1.0) || !(std::fabs(cb) < 1.0))
        return angles;
    angles.alpha_first = std::acos(ca);
    angles.alpha_second = std::acos(cb);
    return angles;
}

OutlineArc make_arc(const Model& model, int surface, double phi, double alpha) {
    const SurfaceTable& st = model.surface_table;
    OutlineArc arc;
    arc.surface = surface;
    arc.centre_z = st.curvature_centre[surface].z;
    arc.centre_y = st.curvature_centre[surface].y;
    arc.radius = std::fabs(st.radius[surface]);
    if (st.radius[surface] > 0.0) {
        // Vertex side away from w (towards -z for an unturned surface).
        arc.start_angle = phi + alpha;
        arc.angle_step = 2.0 * (pi - alpha) / outline_segments;
    } else {
        arc.start_angle = phi - alpha;
        arc.angle_step = 2.0 * alpha / outline_segments;
    }
    arc.points.resize(outline_segments + 1);
    for (int k = 0; k <= outline_segments; ++k) {
        const double theta = k * arc.angle_step + arc.start_angle;
        arc.points[k] = drawable_point(arc.centre_z + arc.radius * std::cos(theta),
                                       arc.centre_y + arc.radius * std::sin(theta));
    }
    return arc;
}

} // namespace

std::vector<OutlineArc> lens_outline(const Model& model, int first_surface, int second_surface) {
    const OutlineAngles angles = outline_angles(model, first_surface, second_surface);
    std::vector<OutlineArc> arcs;
    arcs.push_back(make_arc(model, first_surface, angles.phi, angles.alpha_first));
    const ModelControl& mc = model.model_control;
    if (first_surface != mc.cornea_index && first_surface != mc.surface_count)
        arcs.push_back(make_arc(model, second_surface, angles.phi, angles.alpha_second));
    return arcs;
}

} // namespace ziv
