#include "frontend/lens_power.h"

#include <cmath>

namespace ziv::frontend {

namespace {

bool usable_radius(double r) {
    return std::isfinite(r) && r != 0.0;
}

} // namespace

double back_vertex_power(const SurfaceRecord& s1, const SurfaceRecord& s2) {
    const double n = s1.refractive_index;
    const double d = s2.position - s1.position;
    return 1000.0 * (n - 1.0) * (1.0 / (s1.radius - (n - 1.0) * d / n) - 1.0 / s2.radius);
}

// The power of radii +R and -R, p = (n - 1) (1 / (R - k) + 1 / R) with k = (n - 1) d / n,
// gives p R^2 - (p k + 2 (n - 1)) R + (n - 1) k = 0. The root with the plus sign tends to the
// thin-lens radius 2 (n - 1) / p as d goes to 0, for either sign of p; the other tends to
// (n - 1) d / (2 n), a radius below half the thickness, which makes no lens of that thickness.
double solve_symmetrical_lens_radius(double p, double n, double d) {
    const double c = p * d / (2.0 * n);
    return ((n - 1.0) / p) * ((1.0 + c) + std::sqrt(1.0 + c * c));
}

double solve_contact_lens_front_radius(double p, double n, double d, double r2) {
    return (n - 1.0) * (1.0 / (p + (n - 1.0) / r2) + d / n);
}

LensPowerValues lens_power_of(const TwoSurfaces& lens) {
    const SurfaceRecord &s1 = lens[1], &s2 = lens[2];
    LensPowerValues v;
    v.position = s2.position;
    v.power = back_vertex_power(s1, s2);
    v.refractive_index = s1.refractive_index;
    v.thickness = s2.position - s1.position;
    v.centre = s1.centre;
    v.angle = s1.angle;
    return v;
}

bool build_symmetrical_lens(TwoSurfaces& lens, const LensPowerValues& v) {
    const double p = v.power / 1000.0;
    const double r = solve_symmetrical_lens_radius(p, v.refractive_index, v.thickness);
    if (!usable_radius(r) || !std::isfinite(v.position - v.thickness))
        return false;
    SurfaceRecord &s1 = lens[1], &s2 = lens[2];
    s1.position = v.position - v.thickness;
    s1.radius = r;
    s1.refractive_index = v.refractive_index;
    s1.centre = v.centre;
    s1.angle = v.angle;
    s2.position = v.position;
    s2.radius = -r;
    s2.centre = v.centre;
    s2.angle = v.angle;
    return true;
}

bool build_contact_lens(TwoSurfaces& lens, const LensPowerValues& v,
                        const SurfaceRecord& cornea_front) {
    const double p = v.power / 1000.0;
    const double r2 = (cornea_front.position + cornea_front.radius) - v.position;
    const double r1 = solve_contact_lens_front_radius(p, v.refractive_index, v.thickness, r2);
    if (!usable_radius(r2) || !usable_radius(r1) || !std::isfinite(v.position - v.thickness))
        return false;
    SurfaceRecord &s1 = lens[1], &s2 = lens[2];
    s2.position = v.position;
    s2.radius = r2;
    s2.angle = v.angle;
    s1.position = v.position - v.thickness;
    s1.radius = r1;
    s1.refractive_index = v.refractive_index;
    s1.angle = v.angle;
    return true;
}

} // namespace ziv::frontend
