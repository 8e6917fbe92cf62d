/*
 * The conversion between a lens given by two surfaces and a lens given by its power is tested in
 * both directions. The transfer functions compute the power from the surfaces for display, and the
 * store functions solve for radii that give the entered power. A store that finds no lens returns
 * false and must leave both surfaces as they were. Lengths are in millimetres and powers in
 * dioptres, so 1 dpt enters the solver as 0.001.
 */
#include "frontend/dialogs.h"
#include "frontend/field_values.h"
#include "frontend/lens_power.h"

#include <cmath>
#include <gtest/gtest.h>

namespace ziv::frontend {
namespace {

// Putting all slots into one list lets a single comparison check a whole record; it needs records
// whose slots are all text.
std::vector<std::string> texts(const tui::TransferRecord& r) {
    std::vector<std::string> t;
    for (std::size_t i = 0; i < r.size(); ++i)
        t.push_back(field_at(r, i));
    return t;
}

TEST(LensPower, DefaultLensesShowTheirPowers) {
    const ModelState m = initial_model_state();
    // The position shown is that of the back surface, and the thickness is the distance between
    // the surfaces: Lens 1 runs from -14 to -12, which shows as -12 and 2.
    EXPECT_EQ(
        texts(symmetrical_lens_transfer(m.lens_surfaces[1])),
        (std::vector<std::string>{"-12.0000", "1.0000", "1.5000", "2.0000", "13.0000", "0.0000"}));
    EXPECT_EQ(
        texts(symmetrical_lens_transfer(m.lens_surfaces[2])),
        (std::vector<std::string>{"-12.0000", "-1.0000", "1.5000", "1.0000", "13.0000", "0.0000"}));
    EXPECT_EQ(texts(contact_lens_transfer(m.contact_lens_surfaces)),
              (std::vector<std::string>{"-0.0100", "-1.0001", "1.5000", "0.1000", "0.0000"}));
}

TEST(LensPower, OkWithoutChangesRebuildsLensOne) {
    ModelState m = initial_model_state();
    TwoSurfaces& lens = m.lens_surfaces[1];
    ASSERT_TRUE(store_symmetrical_lens(lens, symmetrical_lens_transfer(lens)));
    // The expected radius comes from the solver with the values the fields show: 1 dpt, index 1.5
    // and thickness 2.
    const double r = solve_symmetrical_lens_radius(0.001, 1.5, 2);
    EXPECT_EQ(lens[1], (SurfaceRecord{-14, r, 1.5, 13, 0}));
    EXPECT_EQ(lens[2], (SurfaceRecord{-12, -r, 1.0, 13, 0}));
    EXPECT_EQ(format_field_value(r), "1000.3334");
    // Showing the rebuilt lens gives the same power again, so pressing OK repeatedly does not make
    // it drift.
    EXPECT_EQ(field_at(symmetrical_lens_transfer(lens), 1), "1.0000");
}

TEST(LensPower, SymmetricalLensCases) {
    TwoSurfaces lens{};
    // Building a lens leaves the index behind the back surface alone, so the zeroed test lens has
    // to be given one first.
    lens[2].refractive_index = 1.0;
    // Thickness 0, 2 dpt, index 1.5: radii of +-500 mm.
    ASSERT_TRUE(build_symmetrical_lens(lens, {5, 2, 1.5, 0, 13, 0}));
    // Without thickness the power is 2 * (1.5 - 1) / r. With 2 dpt = 0.002 per mm, that gives r =
    // 1 / 0.002 = 500.
    EXPECT_NEAR(lens[1].radius, 500, 1e-9);
    EXPECT_NEAR(lens[2].radius, -500, 1e-9);
    EXPECT_EQ(lens[1].position, 5);
    // A negative power gives a biconcave lens, and the power comes back.
    ASSERT_TRUE(build_symmetrical_lens(lens, {-12, -4.25, 1.6, 1.5, 10, 2}));
    EXPECT_LT(lens[1].radius, 0);
    EXPECT_GT(lens[2].radius, 0);
    // The power is recomputed from the solved radii, which checks the solver against the display
    // side for a thick lens.
    EXPECT_NEAR(back_vertex_power(lens[1], lens[2]), -4.25, 1e-9);
    EXPECT_EQ(lens[2].refractive_index, 1.0);
    EXPECT_EQ(lens[2].centre, 10);
    EXPECT_EQ(lens[2].angle, 2);
}

TEST(LensPower, AsymmetricalLensBecomesSymmetricalOnOk) {
    // The two surfaces differ in radius, centre and angle, but the dialog has one field for the
    // centre and one for the angle. The front surface's 12 and 1 win over the back surface's 14
    // and 3.
    TwoSurfaces lens{{{}, {-14, 80, 1.5, 12, 1}, {-12, -200, 1.33, 14, 3}}};
    ASSERT_TRUE(store_symmetrical_lens(lens, symmetrical_lens_transfer(lens)));
    EXPECT_EQ(lens[1].radius, -lens[2].radius);
    EXPECT_EQ(lens[2].centre, 12);
    EXPECT_EQ(lens[2].angle, 1);
    EXPECT_EQ(lens[2].refractive_index, 1.33);
}

TEST(LensPower, ContactLensBackSurfaceIsConcentricWithTheCornea) {
    ModelState m = initial_model_state();
    TwoSurfaces& lens = m.contact_lens_surfaces;
    lens[1].centre = 11;
    lens[2].centre = 12;
    ASSERT_TRUE(store_contact_lens(lens, m.cornea_surfaces[1], contact_lens_transfer(lens)));
    // The cornea's centre of curvature lies at 7.7 and the back vertex at -0.01, so the back
    // radius is 7.7 + 0.01 = 7.71.
    EXPECT_NEAR(lens[2].radius, 7.71, 1e-12);
    // The front vertex lies one thickness before the back one: -0.01 - 0.1 = -0.11.
    EXPECT_NEAR(lens[1].position, -0.11, 1e-12);
    // With the back surface fixed by the cornea, the front radius is what is solved for to reach
    // the power.
    EXPECT_EQ(format_field_value(lens[1].radius), "7.8641");
    EXPECT_EQ(lens[1].centre, 11);
    EXPECT_EQ(lens[2].centre, 12);
    EXPECT_EQ(lens[2].refractive_index, 1.336);
    EXPECT_NEAR(back_vertex_power(lens[1], lens[2]), -1.0001, 1e-9);
}

TEST(LensPower, ValuesWithoutALensKeepTheSurfaces) {
    const ModelState m = initial_model_state();
    const TwoSurfaces lens = m.lens_surfaces[1];
    const LensPowerValues bad[] = {
        {-12, 0, 1.5, 2, 13, 0}, // power 0: a flat plate
        {-12, 1, 1.0, 2, 13, 0}, // index 1 has no power
        {-12, 1, 0.0, 2, 13, 0}, // index 0
    };
    for (const auto& v : bad) {
        TwoSurfaces l = lens;
        EXPECT_FALSE(build_symmetrical_lens(l, v)) << v.power << " " << v.refractive_index;
        EXPECT_EQ(l, lens);
        TwoSurfaces c = m.contact_lens_surfaces;
        // The back radius comes from the cornea and not from the power, so a suitable front radius
        // can still give power 0.
        if (v.power == 0 && v.refractive_index == 1.5)
            continue; // a contact lens of power 0 exists
        EXPECT_FALSE(build_contact_lens(c, {-0.01, v.power, v.refractive_index, 0.1, 0, 0},
                                        m.cornea_surfaces[1]));
        EXPECT_EQ(c, m.contact_lens_surfaces);
    }
    // A contact lens whose back vertex sits at the cornea's centre of curvature.
    TwoSurfaces c = m.contact_lens_surfaces;
    // Here the back radius would be 7.7 - 7.7 = 0, and no surface has that radius.
    EXPECT_FALSE(build_contact_lens(c, {7.7, -1, 1.5, 0.1, 0, 0}, m.cornea_surfaces[1]));
    EXPECT_EQ(c, m.contact_lens_surfaces);
}

TEST(LensPower, UndefinedPowerShowsAnEmptyField) {
    // The back radius of 0 makes the power a division by zero.
    TwoSurfaces lens{{{}, {-14, 10, 1.5, 13, 0}, {-12, 0, 1.0, 13, 0}}};
    EXPECT_FALSE(std::isfinite(back_vertex_power(lens[1], lens[2])));
    // The empty text has to be chosen on purpose, because the plain number formatting would turn a
    // NaN into 0.0000 and pretend the lens had no power.
    EXPECT_EQ(field_at(symmetrical_lens_transfer(lens), 1), "");
}

} // namespace
} // namespace ziv::frontend
