/*
 * Maps section keywords to element kinds and surface counts, and computes the turned geometry of
 * the optical model. Elements are given by positions on the axis, a centre of rotation and an
 * angle; the functions here store the resulting points in the same model. All turning happens in
 * the y-z plane, so x stays 0. The stored points do not follow later changes, so they have to be
 * derived again whenever an input changes.
 */
#include "model.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace ziv {

// An unknown or differently written keyword, such as "Lens", gives the kind other, for which
// surfaces_of returns 0.
ElementKind element_kind_of(const std::string& keyword) {
    static constexpr std::pair<std::string_view, ElementKind> keywords[] = {
        {"options", ElementKind::options},
        {"object plane", ElementKind::object_plane},
        {"lens", ElementKind::lens},
        {"contact lens", ElementKind::contact_lens},
        {"cornea", ElementKind::cornea},
        {"iris", ElementKind::iris},
        {"eye lens", ElementKind::eye_lens},
        {"retina", ElementKind::retina},
        {"weight", ElementKind::weight},
        {"mirror retina", ElementKind::mirror_retina},
        {"mirror eye lens", ElementKind::mirror_eye_lens},
        {"mirror iris", ElementKind::mirror_iris},
        {"mirror cornea", ElementKind::mirror_cornea},
        {"picture plane", ElementKind::picture_plane},
    };
    for (const auto& [text, kind] : keywords)
        if (keyword == text)
            return kind;
    return ElementKind::other;
}

int surfaces_of(ElementKind kind) {
    switch (kind) {
    case ElementKind::lens:
    case ElementKind::contact_lens:
    case ElementKind::cornea:
    case ElementKind::mirror_cornea:
        return 2;
    case ElementKind::eye_lens:
    case ElementKind::mirror_eye_lens:
        return 4;
    case ElementKind::retina:
    case ElementKind::mirror_retina:
        return 1;
    default:
        return 0;
    }
}

// The point keeps its distance from c. An angle of 0 gives back z = q; with q = 0, c = 13 and a
// quarter turn the result is y = 13, z = 13.
Vec3 rotate_axis_point(double q, double c, double a) {
    const double d = c - q;
    return {0.0, d * std::sin(a), c - d * std::cos(a)};
}

void derive_rotated_vertex(Plane& plane) {
    plane.rotated_vertex = rotate_axis_point(plane.position, plane.centre, plane.angle);
}

void derive_rotated_vertex(Iris& iris) {
    iris.rotated_vertex = rotate_axis_point(iris.position, iris.centre, iris.angle);
}

void derive_rotated_vertex(MirrorIris& iris) {
    iris.rotated_vertex = rotate_axis_point(iris.position, iris.centre, iris.angle);
}

// The caller must pass n within 1 to max_surfaces, as it indexes the table unchecked.
void derive_curvature_centre(Model& model, int n) {
    SurfaceTable& s = model.surface_table;
    const ModelControl& mc = model.model_control;
    // A contact lens takes up two consecutive surfaces, and an index of 0 means there is none.
    const bool contact_lens_surface =
        mc.contact_lens_index >= 1 &&
        (n == mc.contact_lens_index || n == mc.contact_lens_index + 1);
    const int c = mc.cornea_index;
    if (contact_lens_surface && c >= 1 && c <= max_surfaces) {
        // Turned by its own angle about the cornea front's centre of curvature, then with the
        // cornea about the cornea's centre of rotation.
        const double a = s.angle[c];
        const double b = s.angle[n];
        // d1 runs from the cornea's centre of curvature to its centre of rotation, d2 from the
        // lens surface's centre of curvature to the cornea's. With cornea position 0, radius 7.7,
        // centre 13 and lens position -0.5, radius 8, they are 5.3 and 0.2; without rotation z =
        // 13 - 5.3 - 0.2 = 7.5, which is -0.5 + 8. The lens's own centre of rotation is not used
        // here.
        const double d1 = s.centre[c] - s.position[c] - s.radius[c];
        const double d2 = (s.position[c] + s.radius[c]) - (s.position[n] + s.radius[n]);
        s.curvature_centre[n] = {0.0, d1 * std::sin(a) + d2 * std::sin(a + b),
                                 s.centre[c] - d1 * std::cos(a) - d2 * std::cos(a + b)};
        return;
    }
    // A contact lens without a cornea has nothing to turn with: it keeps its own rotation.
    // The axis point position + radius turned about the centre, with d taken as
    // centre - position - radius (left to right: the last bit depends on it).
    const double d = s.centre[n] - s.position[n] - s.radius[n];
    s.curvature_centre[n] = {0.0, d * std::sin(s.angle[n]), s.centre[n] - d * std::cos(s.angle[n])};
}

void derive_curvature_centres(Model& model) {
    for (int n = 1; n <= model.model_control.surface_count; ++n)
        derive_curvature_centre(model, n);
}

// Finds the retina's turned centre of curvature, then goes one retina radius from there in the
// direction set by the weight angle. With both angles 0 this is the retina's vertex: position 24,
// radius -12 and centre 13 give d = 1 and z = 13 - 1 + 12 = 24. The radius in the weight data
// plays no part.
void derive_weight_point(Model& model) {
    const int r = model.model_control.retina_index;
    WeightData& w = model.weight_data;
    if (r < 1 || r > max_surfaces) {
        // No retina to lie on: the weight point stays at the origin.
        w.weight_point = {};
        return;
    }
    const SurfaceTable& s = model.surface_table;
    const double d = s.centre[r] - s.position[r] - s.radius[r];
    const double a = s.angle[r];
    const double radius = s.radius[r];
    w.weight_point = {0.0, d * std::sin(a) + radius * std::sin(a + w.angle),
                      s.centre[r] - d * std::cos(a) - radius * std::cos(a + w.angle)};
}

// The steps read only the given positions, radii, centres and angles, not each other's results, so
// the weight point can come before the curvature centres.
void derive_geometry(Model& model) {
    derive_rotated_vertex(model.plane_geometry.object_plane);
    derive_rotated_vertex(model.iris_geometry.iris);
    derive_weight_point(model);
    derive_rotated_vertex(model.iris_geometry.mirror_iris);
    derive_rotated_vertex(model.plane_geometry.picture_plane);
    derive_curvature_centres(model);
}

} // namespace ziv
