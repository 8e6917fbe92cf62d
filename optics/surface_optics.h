// Inline kernels of the sphere and plane crossings and of the refraction, shared by the public
// operations (surface_optics.cpp) and the tracer's inner loop (tracing.cpp).
#pragma once

#include "model.h"

#include <cmath>

namespace ziv::surface_optics {

// +1 for x >= 0 (zero included), -1 otherwise.
inline double sgn(double x) {
    return x >= 0.0 ? 1.0 : -1.0;
}

[[noreturn]] void stop_at_centre_of_curvature();
[[noreturn]] void stop_at_index_ratio();
[[noreturn]] void stop_at_total_reflection();

// Crossing of the line P + tD with the sphere (centre m, radius r): t = -B - sgn(r) sqrt(disc).
// Returns false (hit untouched) when the line misses; a tangent line is a hit.
// The sign: the two crossings are t = -B - sqrt(disc) and t = -B + sqrt(disc), and a ray running
// towards +z meets the sphere's front half (smaller z) at the first, its back half at the
// second. A surface is the cap about its vertex, which lies on the front half when r > 0 (the
// centre behind the vertex) and on the back half when r < 0. The root with sgn(r) is thus the
// crossing with the surface itself; the other one lies on the rest of the sphere, which is no
// part of the element. Neither root has to lie ahead of P.
inline bool hit_sphere(const Vec3& m, double r, const Vec3& p, const Vec3& d, Vec3& hit) {
    const Vec3 v = p - m;
    const double b = dot(d, v);
    const double q = dot(v, v) - r * r;
    const double disc = b * b - q;
    if (!(disc >= 0.0)) // also a NaN discriminant: no crossing
        return false;
    const double t = -b - sgn(r) * std::sqrt(disc);
    hit = p + t * d;
    return true;
}

// Ray parameter of the crossing with the plane through q turned by angle b about x, written
// through its tangent tan_b. Returns false when the line is parallel to the plane.
inline bool hit_tilted_plane(const Vec3& q, double tan_b, const Vec3& p, const Vec3& d,
                             Vec3& crossing) {
    const double t = (q.z - (q.y - p.y) * tan_b - p.z) / (d.z - d.y * tan_b);
    if (!std::isfinite(t))
        return false;
    crossing = p + t * d;
    return true;
}

// Index ratio of surface k: forwards up to the retina, reciprocal beyond it.
inline double index_ratio(const SurfaceTable& s, int k, int retina_index) {
    const double eta = k <= retina_index ? s.refractive_index[k - 1] / s.refractive_index[k]
                                         : s.refractive_index[k] / s.refractive_index[k + 1];
    if (!std::isfinite(eta))
        stop_at_index_ratio();
    return eta;
}

// Vector form of Snell's law at x on the sphere (centre m, signed radius r), ratio eta.
inline void refract(const Vec3& m, double r, double eta, const Vec3& x, Vec3& d) {
    const Vec3 radial = x - m;
    if (!(length(radial) > 0.0))
        stop_at_centre_of_curvature();
    const Vec3 n = unit(radial);
    double c = dot(d, n);
    if (c > 1.0)
        c = 1.0;
    else if (c < -1.0)
        c = -1.0;
    const double sr = sgn(r);
    c = -sr * c;
    const double sin_i = std::sqrt(1.0 - c * c);
    const double s = eta * sin_i;
    if (std::fabs(s) > 1.0)
        stop_at_total_reflection();
    const double cos_t = std::sqrt(1.0 - s * s);
    const double g = sr * (eta * c - cos_t);
    d = eta * d + g * n;
}

} // namespace ziv::surface_optics
