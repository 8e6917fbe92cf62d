// Lenses entered by their power: the back-vertex power of two surfaces in air and the radii
// that give a wanted power.
#pragma once

#include "frontend/model_state.h"

namespace ziv::frontend {

// 1000 (n - 1) (1 / (R1 - (n - 1) d / n) - 1 / R2) dioptres with n the index of S1 and
// d = S2 position - S1 position; not finite when a divisor is 0.
double back_vertex_power(const SurfaceRecord& s1, const SurfaceRecord& s2);
// Radius R of a lens with radii +R and -R, index n and thickness d, whose back-vertex power
// is p [1/mm].
double solve_symmetrical_lens_radius(double p, double n, double d);
// Front radius of a lens with back radius r2, index n and thickness d and power p [1/mm].
double solve_contact_lens_front_radius(double p, double n, double d, double r2);

// A lens as the power dialogs show it.
struct LensPowerValues {
    double position = 0.0; // back vertex [mm]
    double power = 0.0;    // [dpt]; not finite when the surfaces give no power
    double refractive_index = 0.0;
    double thickness = 0.0;
    double centre = 0.0;
    double angle = 0.0;
};

LensPowerValues lens_power_of(const TwoSurfaces& lens);

// Rebuilds a symmetrical lens from the values. The surfaces stay untouched and false is
// returned when the values give no finite radius other than 0 (power 0, index 0 or 1, ...).
bool build_symmetrical_lens(TwoSurfaces& lens, const LensPowerValues& v);
// Rebuilds the contact lens, its back surface concentric with the cornea's front surface;
// its centres and its back index are kept. False, surfaces untouched, as above.
bool build_contact_lens(TwoSurfaces& lens, const LensPowerValues& v,
                        const SurfaceRecord& cornea_front);

} // namespace ziv::frontend
