/*
 * The model behind the dialogs is tested without any user interface: its defaults, the optimizer's
 * availability, the preparation of a program run and the two kinds of eye presets. Presence is
 * kept apart from the model as a set of enabled commands, and availability follows from that set
 * and the chosen target. prepare_run changes the model before it is written out and returns the
 * name of the program. The presets take references to the parts of one eye, so the same functions
 * serve the real eye and the interpretation eye.
 */
#include "frontend/model_state.h"

#include <gtest/gtest.h>

namespace ziv::frontend {
namespace {

tui::CommandSet present(std::initializer_list<int> commands) {
    return tui::CommandSet(commands);
}

TEST(InitialModel, DefaultsAndGullstrandNearEyeInBothEyes) {
    const ModelState m = initial_model_state();
    EXPECT_EQ(m.eye_lens_surfaces, gullstrand_eye_lens[0]);
    EXPECT_EQ(m.interpretation_eye_lens_surfaces, gullstrand_eye_lens[0]);
    EXPECT_EQ(m.cornea_surfaces, gullstrand_cornea);
    EXPECT_EQ(m.interpretation_retina_surface, gullstrand_retina);
    EXPECT_EQ(m.number_of_rays, 20);
    EXPECT_EQ(m.input_lens_power, 1);
    EXPECT_EQ(m.use_interpretation_eye, 0);
    EXPECT_EQ(m.interpretation_iris_parameters.radius, 0.0);
    // Lens 2 differs from its neighbours: it starts with a negative front radius, checked next,
    // whereas Lens 3 repeats Lens 1.
    EXPECT_EQ(m.lens_surfaces[3], m.lens_surfaces[1]);
    EXPECT_EQ(m.lens_surfaces[2][1].radius, -999.8334);
    // One surface from each of several elements is enough to show that they start on a common axis
    // at 13 without tilt.
    for (const auto* s : {&m.cornea_surfaces[1], &m.eye_lens_surfaces[4], &m.retina_surface,
                          &m.contact_lens_surfaces[2], &m.artificial_eye_lens_surfaces[1]}) {
        EXPECT_EQ(s->centre, 13.0);
        EXPECT_EQ(s->angle, 0.0);
    }

    // Starting from a full set shows that the function switches off the absent elements itself and
    // leaves the others enabled.
    tui::CommandSet enabled = tui::CommandSet::all();
    set_initial_presence(enabled);
    for (int c = cm_lens_1; c <= cm_lens_5; ++c)
        EXPECT_FALSE(enabled.has(c));
    EXPECT_FALSE(enabled.has(cm_contact_lens));
    EXPECT_FALSE(enabled.has(cm_artificial_eye_lens));
    EXPECT_TRUE(enabled.has(cm_eye_lens));
    EXPECT_TRUE(enabled.has(cm_interpretation_eye_lens));
    EXPECT_TRUE(optimizer_available(enabled, 0));
}

struct AvailabilityCase {
    std::uint16_t target;
    // The list just refers to an array that lives as long as the cases table it is written in. A
    // single AvailabilityCase copied out of the table must not outlive it.
    std::initializer_list<int> present;
    bool available;
};

TEST(OptimizerAvailability, FollowsTheTargetsElement) {
    // target_lens asks for Lens 1 in particular, so having just Lens 2 is not enough. The retina
    // position needs no element at all, and an unknown target such as 99 is handled like one that
    // needs the natural eye lens.
    const AvailabilityCase cases[] = {
        {target_eye_lens, {cm_eye_lens}, true},
        {target_eye_lens, {cm_artificial_eye_lens}, false},
        {target_lens, {cm_lens_1 + 1}, false},
        {target_lens, {cm_lens_1}, true},
        {target_two_lenses, {cm_lens_1 + 1}, false},
        {target_two_lenses, {cm_lens_1, cm_lens_1 + 1}, true},
        {target_contact_lens, {cm_contact_lens}, true},
        {target_lens_and_contact_lens, {cm_contact_lens}, false},
        {target_lens_and_contact_lens, {cm_lens_1, cm_contact_lens}, true},
        {target_artificial_eye_lens, {cm_eye_lens}, false},
        {target_artificial_eye_lens, {cm_artificial_eye_lens}, true},
        {target_inner_refractive_index, {cm_eye_lens}, true},
        {target_inner_refractive_index, {}, false},
        {target_retina_position, {}, true},
        {99, {cm_eye_lens}, true},
        {99, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(optimizer_available(present(c.present), c.target), c.available)
            << "target " << c.target;
}

TEST(PrepareRun, CapsRaysForZiv1AndZiv3AndSetsTheInterpretationEyeForZiv3) {
    ModelState m = initial_model_state();
    m.number_of_rays = 500;
    EXPECT_EQ(prepare_run(m, cm_run_ray_tracer), "ZIV2.EXE");
    EXPECT_EQ(m.number_of_rays, 500);
    EXPECT_EQ(prepare_run(m, cm_run_lens_system), "ZIV1.EXE");
    EXPECT_EQ(m.number_of_rays, 100);
    // One above the limit tests the edge of the cap, which would be missed by a large number
    // alone.
    m.number_of_rays = 101;
    m.use_interpretation_eye = 1;
    EXPECT_EQ(prepare_run(m, cm_run_optimizer), "ZIV3.EXE");
    EXPECT_EQ(m.number_of_rays, 100);
    EXPECT_EQ(m.use_interpretation_eye, 0); // target 0

    for (std::uint16_t target = 0; target <= 7; ++target) {
        m.optimize_target = target;
        // The flag is first set to the opposite of the expected result, so a prepare_run that left
        // it alone would fail for every target.
        m.use_interpretation_eye = target == 2 || target == 4 ? 0 : 1;
        // A number below 100 must stay as it is, since the limit is a maximum and not a fixed
        // setting.
        m.number_of_rays = 60;
        prepare_run(m, cm_run_optimizer);
        EXPECT_EQ(m.use_interpretation_eye, target == 2 || target == 4 ? 1 : 0);
        EXPECT_EQ(m.number_of_rays, 60);
    }
    // A command that starts no program gives an empty name.
    EXPECT_EQ(prepare_run(m, cm_options), "");
}

TEST(StandardPreset, FarStateKeepsCentresAndAngles) {
    ModelState m = initial_model_state();
    for (int s = 1; s <= 4; ++s) {
        // Centre and angle get values that differ from the defaults, so a preset that overwrote
        // them would be noticed.
        m.eye_lens_surfaces[s].centre = 11;
        m.eye_lens_surfaces[s].angle = 2;
    }
    m.retina_surface = {1, 2, 3, 4, 5};
    apply_standard_preset(1, m.cornea_surfaces, m.eye_lens_surfaces, m.retina_surface);
    // The rows hold position, radius and refractive index of surfaces 1 to 4, hence the s - 1
    // below.
    const double far[4][3] = {
        {3.6, 10.0, 1.385}, {4.146, 7.911, 1.406}, {6.565, -5.76, 1.385}, {7.2, -6.0, 1.336}};
    for (int s = 1; s <= 4; ++s) {
        const SurfaceRecord& r = m.eye_lens_surfaces[s];
        EXPECT_EQ(r.position, far[s - 1][0]);
        EXPECT_EQ(r.radius, far[s - 1][1]);
        EXPECT_EQ(r.refractive_index, far[s - 1][2]);
        EXPECT_EQ(r.centre, 11);
        EXPECT_EQ(r.angle, 2);
    }
    // Position, radius and index are replaced by the preset, while the centre 4 and the angle 5
    // survive.
    EXPECT_EQ(m.retina_surface, (SurfaceRecord{24.0, -11.5, 0.0, 4, 5}));
}

TEST(UniversalPreset, InterpolatesTheEyeLensAndTurnsTheEye) {
    ModelState m = initial_model_state();
    apply_universal_preset({0.5, 12, 3}, m.cornea_surfaces, m.iris_parameters, m.eye_lens_surfaces,
                           m.retina_surface, &m.artificial_eye_lens_surfaces);
    // The front surface lies at 3.2 in the near state and 3.6 in the far state, so halfway is 3.4;
    // its radius goes from 5.33 to 10.0 and gives 7.665.
    EXPECT_NEAR(m.eye_lens_surfaces[1].position, 3.4, 1e-12);
    EXPECT_NEAR(m.eye_lens_surfaces[1].radius, 7.665, 1e-12);
    EXPECT_EQ(m.eye_lens_surfaces[2].refractive_index, 1.406);
    // The eye turns as a whole: its surfaces all take the new centre and angle, as does the
    // artificial eye lens when its address is passed.
    for (const auto* s :
         {&m.cornea_surfaces[1], &m.cornea_surfaces[2], &m.eye_lens_surfaces[3], &m.retina_surface,
          &m.artificial_eye_lens_surfaces[1], &m.artificial_eye_lens_surfaces[2]}) {
        EXPECT_EQ(s->centre, 12);
        EXPECT_EQ(s->angle, 3);
    }
    EXPECT_EQ(m.iris_parameters, (IrisRecord{3.0, 1.0, 12, 3}));
    EXPECT_EQ(m.cornea_surfaces[1].radius, 7.7);
    // Lens 1 and the contact lens are not handed to the preset, so they keep their centre at 13.
    EXPECT_EQ(m.lens_surfaces[1][1].centre, 13);
    EXPECT_EQ(m.contact_lens_surfaces[1].centre, 13);

    apply_universal_preset({2, 12, 3}, m.cornea_surfaces, m.iris_parameters, m.eye_lens_surfaces,
                           m.retina_surface, nullptr);
    // The parameter is not limited to 0 to 1. At 2 the line continues past the far state: 3.2 + 2
    // * 0.4 = 4.0, and 5.33 + 2 * 4.67 = 14.67.
    EXPECT_NEAR(m.eye_lens_surfaces[1].position, 4.0, 1e-12);
    EXPECT_NEAR(m.eye_lens_surfaces[1].radius, 14.67, 1e-12);

    // t = 0 and t = 1 give the two states exactly.
    for (int t = 0; t <= 1; ++t) {
        // Centre 13 and angle 0 match the tables, so whole records can be compared. The comparison
        // is exact, so interpolation may not leave a rounding error at either end.
        apply_universal_preset({double(t), 13, 0}, m.cornea_surfaces, m.iris_parameters,
                               m.eye_lens_surfaces, m.retina_surface, nullptr);
        EXPECT_EQ(m.eye_lens_surfaces, gullstrand_eye_lens[t]);
    }
}

TEST(UniversalPreset, InterpretationEyeLeavesTheArtificialLensAlone) {
    ModelState m = initial_model_state();
    const TwoSurfaces before = m.artificial_eye_lens_surfaces;
    // The null pointer stands for an eye without an artificial lens, and the preset must skip that
    // step.
    apply_universal_preset({0, 10, -4}, m.interpretation_cornea_surfaces,
                           m.interpretation_iris_parameters, m.interpretation_eye_lens_surfaces,
                           m.interpretation_retina_surface, nullptr);
    EXPECT_EQ(m.artificial_eye_lens_surfaces, before);
    // The radius stays at its initial 0.0, because the preset moves and turns the iris but does
    // not resize it.
    EXPECT_EQ(m.interpretation_iris_parameters, (IrisRecord{3.0, 0.0, 10, -4}));
    // The real eye's iris must not move when the other eye is set.
    EXPECT_EQ(m.iris_parameters.centre, 13);
}

} // namespace
} // namespace ziv::frontend
