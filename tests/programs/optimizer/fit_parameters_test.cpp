/*
 * Checks how the fit turns its parameters into changes of an eye model. Each model is parsed from
 * a text put together from the sections in fit_models.h, whose options section carries the target
 * number. That target decides which elements must be present, how many parameters there are, where
 * they start and which table entries apply_fit_parameters overwrites. Surfaces are numbered from 1
 * in file order without the iris, so a lens or contact lens in front shifts the cornea and
 * everything behind it.
 */
#include "fit_models.h"
#include "programs/optimizer/parameter_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ziv;
using namespace ziv::fit_test;

namespace {

constexpr double deg = 3.14159265358979323846 / 180.0;

// start lists the parameters in the order in which apply_fit_parameters reads them, and its length
// is the expected parameter count.
struct StartCase {
    const char* name;
    std::string text;
    std::vector<double> start;
};

// Radius k and its curvature centre on the axis at position + radius (unturned surfaces).
void expect_radius(const Model& m, int k, double radius) {
    // Radius and curvature centre are stored separately, so writing the radius alone would pass
    // the first check and fail the second.
    EXPECT_DOUBLE_EQ(m.surface_table.radius[k], radius) << "surface " << k;
    EXPECT_NEAR(m.surface_table.curvature_centre[k].z, m.surface_table.position[k] + radius, 1e-12)
        << "surface " << k;
}

} // namespace

TEST(FitStartValues, EachTargetStartsFromItsModelValue) {
    // Targets 1 to 7 start from a number in the file; other targets fit the accommodation and
    // start at 0.5. That value is not taken from the eye lens in the text, which is the state for
    // accommodation 0.
    const std::vector<StartCase> cases = {
        {"eye lens", fresh_start(0), {0.5}},
        {"lens",
         options_section(1, 20) + object_plane + first_lens + cornea + eye_after_cornea(),
         {400.0}},
        {"two lenses",
         options_section(2, 20) + object_plane + first_lens + second_lens + cornea +
             eye_after_cornea(),
         {400.0, 500.0}},
        {"contact lens",
         options_section(3, 20) + object_plane + contact_lens + cornea + eye_after_cornea(),
         {7.8641}},
        {"lens & contact lens",
         options_section(4, 20) + object_plane + first_lens + contact_lens + cornea +
             eye_after_cornea(),
         {400.0, 7.8641}},
        {"artificial eye lens",
         options_section(5, 20) + object_plane + cornea + iris + artificial_lens + retina + weight +
             picture_plane,
         {15.0}},
        {"inner refr. index", fresh_start(6), {1.406}},
        {"retina position", fresh_start(7), {24.0}},
        {"target 8", fresh_start(8), {0.5}},
        {"target -1", fresh_start(-1), {0.5}},
        {"target 2147483647", fresh_start(2147483647), {0.5}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Model m = parse_model(c.text);
        EXPECT_EQ(fit_target_fault(m), "");
        // The count matters because apply_fit_parameters receives a bare pointer and no length.
        EXPECT_EQ(fit_parameter_count(m.model_control.optimize_target),
                  static_cast<int>(c.start.size()));
        EXPECT_EQ(fit_start_values(m), c.start);
    }
}

TEST(FitParameters, LensTargetsMakeTheLensesSymmetricAtTheStartValues) {
    Model one = parse_model(options_section(1, 20) + object_plane + first_lens + cornea +
                            eye_after_cornea());
    // The front radius is the only parameter and the back surface gets its negative, so the back
    // radius of -300 from the file becomes -400 although the start value itself changes nothing in
    // front. The temporary vector lives until the call returns, which is long enough for its data
    // pointer.
    apply_fit_parameters(one, fit_start_values(one).data());
    expect_radius(one, 1, 400.0);
    expect_radius(one, 2, -400.0);
    expect_radius(one, 3, 7.7); // the cornea is not touched

    Model two = parse_model(options_section(2, 20) + object_plane + first_lens + second_lens +
                            cornea + eye_after_cornea());
    apply_fit_parameters(two, fit_start_values(two).data());
    expect_radius(two, 1, 400.0);
    expect_radius(two, 2, -400.0);
    expect_radius(two, 3, 500.0);
    expect_radius(two, 4, -500.0);

    // Here the cornea comes first as surfaces 1 and 2, so the lens behind the iris is 3 and 4.
    Model artificial = parse_model(options_section(5, 20) + object_plane + cornea + iris +
                                   artificial_lens + retina + weight + picture_plane);
    apply_fit_parameters(artificial, fit_start_values(artificial).data());
    expect_radius(artificial, 3, 15.0);
    expect_radius(artificial, 4, -15.0);
    expect_radius(artificial, 2, 6.8);
}

TEST(FitParameters, LensAndContactLensWritesBothParameters) {
    Model m = parse_model(options_section(4, 20) + object_plane + first_lens + contact_lens +
                          cornea + eye_after_cornea());
    const double x[2] = {60.0, 8.1};
    // The first parameter goes to the lens, front and back, the second to the contact lens's front
    // surface.
    apply_fit_parameters(m, x);
    expect_radius(m, 1, 60.0);
    expect_radius(m, 2, -60.0);
    expect_radius(m, 3, 8.1);
    expect_radius(m, 4, 7.71); // the contact lens's back surface keeps its radius
}

TEST(FitParameters, ContactLensRadiusTurnsWithTheCornea) {
    // Cornea turned by 5 degrees; the contact lens's front radius from the file differs.
    const std::string turned_cornea =
        "'cornea'\n 0.0 7.7 1.376 13.0 5.0\n 0.5 6.8 1.336 13.0 5.0\n";
    const std::string other_contact_lens =
        "'contact lens'\n -0.11 9.0 1.5 13.0 0.0\n -0.01 7.71 1.336 13.0 0.0\n";
    Model m = parse_model(options_section(3, 20) + object_plane + other_contact_lens +
                          turned_cornea + eye_after_cornea());
    const Vec3 back_before = m.surface_table.curvature_centre[2];
    const double x[1] = {7.8641};
    // The new centre is turned by the cornea's 5 degrees, not by the 0 degrees in the contact
    // lens's own section. On the axis it lies at -0.11 + 7.8641 = 7.7541, which is 5.2459 in front
    // of the pivot z = 13. Turning gives y = 5.2459 sin 5° = 0.4572 and z = 13 - 5.2459 cos 5° =
    // 7.7741.
    apply_fit_parameters(m, x);
    EXPECT_DOUBLE_EQ(m.surface_table.radius[1], 7.8641);
    EXPECT_NEAR(m.surface_table.curvature_centre[1].y, 0.4572, 5e-5);
    EXPECT_NEAR(m.surface_table.curvature_centre[1].z, 7.7741, 5e-5);
    EXPECT_EQ(m.surface_table.curvature_centre[2].y, back_before.y);
    EXPECT_EQ(m.surface_table.curvature_centre[2].z, back_before.z);
}

TEST(FitParameters, InnerRefractiveIndexChangesOnlyTheNucleusFront) {
    Model m = parse_model(fresh_start(6));
    const Model before = m;
    const double x[1] = {1.42};
    apply_fit_parameters(m, x);
    EXPECT_EQ(m.surface_table.refractive_index[4], 1.42);
    // The eye has surfaces 1 to 7; entries 0 and 8 are included to catch a write just outside
    // them.
    for (int k = 0; k <= 8; ++k) {
        if (k != 4) {
            EXPECT_EQ(m.surface_table.refractive_index[k],
                      before.surface_table.refractive_index[k]);
        }
    }
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(m.surface_table.radius[k], before.surface_table.radius[k]);
}

TEST(FitParameters, AccommodationGivesTheGullstrandEyeLensStates) {
    struct State {
        double a;
        double position[4];
        double radius[4];
    };
    // Each value is linear in A, so the states at 0 and 1 fix the rest. The front radius is 5.33 +
    // 4.67 A: 7.665 at 0.5 and 14.67 at 2, which shows that A is not limited to 1. The back vertex
    // stays at 7.2.
    const State states[] = {
        {0.0, {3.2, 3.8725, 6.5725, 7.2}, {5.33, 2.655, -2.655, -5.33}},
        {1.0, {3.6, 4.146, 6.565, 7.2}, {10.0, 7.911, -5.76, -6.0}},
        {0.5, {3.4, 4.00925, 6.56875, 7.2}, {7.665, 5.283, -4.2075, -5.665}},
        {2.0, {4.0, 4.4195, 6.5575, 7.2}, {14.67, 13.167, -8.865, -6.67}},
    };
    // Targets 0 and every value outside 1..7 fit the accommodation.
    for (int target : {0, 8, -1}) {
        for (const State& s : states) {
            SCOPED_TRACE("target " + std::to_string(target) + ", A = " + std::to_string(s.a));
            // An eye lens in the file that is neither state: the fit replaces it.
            Model m = parse_model(replaced(fresh_start(target), " 3.2 5.33", " 3.1 6.00"));
            apply_fit_parameters(m, &s.a);
            for (int j = 0; j < 4; ++j) {
                EXPECT_NEAR(m.surface_table.position[3 + j], s.position[j], 1e-12);
                EXPECT_NEAR(m.surface_table.radius[3 + j], s.radius[j], 1e-12);
                EXPECT_NEAR(m.surface_table.curvature_centre[3 + j].z, s.position[j] + s.radius[j],
                            1e-12);
            }
            EXPECT_EQ(m.surface_table.refractive_index[3], 1.385); // indices stay as read
            EXPECT_EQ(m.surface_table.refractive_index[4], 1.406);
            EXPECT_EQ(m.surface_table.radius[1], 7.7); // cornea untouched
        }
    }
}

TEST(FitParameters, AccommodationUsesTheChangeCoefficientsToTheLastBit) {
    // near + change * A with the changes as written; near + A * (far - near) differs in the
    // last bit at these A for some of the surfaces.
    for (const double a : {0.7, 1.7, 2.0}) {
        SCOPED_TRACE("A = " + std::to_string(a));
        const EyeLensShape shape = accommodated_eye_lens(a);
        // The comparison is exact, so the expected side must keep the same literals and the same
        // order of operations. A rearranged formula that is equal on paper may round differently.
        EXPECT_EQ(shape.position[0], 3.2 + 0.4 * a);
        EXPECT_EQ(shape.position[1], 3.8725 + 0.2735 * a);
        EXPECT_EQ(shape.position[2], 6.5725 - 0.0075 * a);
        EXPECT_EQ(shape.position[3], 7.2);
        EXPECT_EQ(shape.radius[0], 5.33 + 4.67 * a);
        EXPECT_EQ(shape.radius[1], 2.655 + 5.256 * a);
        EXPECT_EQ(shape.radius[2], -2.655 - 3.105 * a);
        EXPECT_EQ(shape.radius[3], -5.33 - 0.67 * a);
    }
}

TEST(FitParameters, RetinaPositionMovesRetinaPicturePlaneAndWeightPointTogether) {
    Model m = parse_model(replaced(fresh_start(7), "'weight'\n 1.0 0.0", "'weight'\n 1.0 10.0"));
    // The weight point lies on the retina, 10 degrees off the axis as seen from the centre of
    // curvature at 12.5: y = -11.5 sin 10° = -1.9970 and z = 12.5 + 11.5 cos 10° = 23.8253. Moving
    // the retina from 24 to 23.5 shifts z by -0.5 and leaves y alone.
    EXPECT_NEAR(m.weight_data.weight_point.y, -1.9970, 5e-5);
    EXPECT_NEAR(m.weight_data.weight_point.z, 23.8253, 5e-5);
    const double x[1] = {23.5};
    apply_fit_parameters(m, x);
    EXPECT_EQ(m.surface_table.position[7], 23.5);
    EXPECT_EQ(m.surface_table.radius[7], -11.5);
    EXPECT_NEAR(m.surface_table.curvature_centre[7].z, 12.0, 1e-12);
    EXPECT_EQ(m.plane_geometry.picture_plane.position, 23.5);
    EXPECT_NEAR(m.plane_geometry.picture_plane.rotated_vertex.z, 23.5, 1e-12);
    EXPECT_NEAR(m.weight_data.weight_point.y, -1.9970, 5e-5);
    EXPECT_NEAR(m.weight_data.weight_point.z, 23.3253, 5e-5);
}

TEST(FitParameters, RetinaPositionTurnsTheWeightPointAndPicturePlaneWithTheirAngles) {
    std::string text = replaced(fresh_start(7), "'retina'\n 24.0 -11.5 0.0 13.0 0.0",
                                "'retina'\n 24.0 -11.5 0.0 13.0 5.0");
    text = replaced(text, "'picture plane'\n 24.0 23.0 13.0 0.0",
                    "'picture plane'\n 24.0 23.0 13.0 5.0");
    Model m = parse_model(text);
    const double x[1] = {25.0};
    apply_fit_parameters(m, x);
    // Both turned by 5 degrees about z = 13 from the axis point 25.
    const double d = 13.0 - 25.0;
    // With d = -12 the expected point is y = -12 sin 5° = -1.0459 and z = 13 + 12 cos 5° =
    // 24.9543. The weight's own angle is 0, so its point coincides with the retina's turned vertex
    // and takes the same values as the picture plane.
    EXPECT_NEAR(m.plane_geometry.picture_plane.rotated_vertex.y, d * std::sin(5 * deg), 1e-12);
    EXPECT_NEAR(m.plane_geometry.picture_plane.rotated_vertex.z, 13.0 - d * std::cos(5 * deg),
                1e-12);
    EXPECT_NEAR(m.weight_data.weight_point.y, d * std::sin(5 * deg), 1e-12);
    EXPECT_NEAR(m.weight_data.weight_point.z, 13.0 - d * std::cos(5 * deg), 1e-12);
}

TEST(FitTargetPresence, AbsentTargetElementsAreRefusedBeforeAnyWrite) {
    struct Case {
        const char* name;
        std::string text;
        std::string fault;
    };
    const std::string no_cornea = object_plane + iris + eye_lens + retina + weight + picture_plane;
    const std::string eye = object_plane + cornea + eye_after_cornea();
    const std::string artificial_eye =
        object_plane + cornea + iris + artificial_lens + retina + weight + picture_plane;
    const std::string no_retina = object_plane + cornea + iris + eye_lens + weight + picture_plane;
    // The cornea is demanded even by targets 0 and 7, which do not change it, while a missing
    // retina matters to target 7 but not to target 0. A contact lens does not count as a lens, nor
    // an artificial eye lens as an eye lens.
    const Case cases[] = {
        {"no cornea, eye lens", options_section(0, 20) + no_cornea,
         "Error: the fit needs a cornea"},
        {"no cornea, retina", options_section(7, 20) + no_cornea, "Error: the fit needs a cornea"},
        {"no lens", options_section(1, 20) + eye,
         "Error: the fit needs a lens in front of the cornea"},
        {"one lens of two",
         options_section(2, 20) + object_plane + first_lens + cornea + eye_after_cornea(),
         "Error: the fit needs two lenses in front of the cornea"},
        {"lens then contact lens",
         options_section(2, 20) + object_plane + first_lens + contact_lens + cornea +
             eye_after_cornea(),
         "Error: the fit needs two lenses in front of the cornea"},
        {"contact lens, not a lens",
         options_section(1, 20) + object_plane + contact_lens + cornea + eye_after_cornea(),
         "Error: the fit needs a lens in front of the cornea"},
        {"no contact lens", options_section(3, 20) + eye, "Error: the fit needs a contact lens"},
        {"lens without contact lens",
         options_section(4, 20) + object_plane + first_lens + cornea + eye_after_cornea(),
         "Error: the fit needs a contact lens"},
        {"natural eye lens", options_section(5, 20) + eye,
         "Error: the fit needs a lens right after the iris"},
        {"lens without iris",
         options_section(5, 20) + object_plane + cornea + artificial_lens + retina + weight +
             picture_plane,
         "Error: the fit needs a lens right after the iris"},
        {"artificial eye lens, accommodation", options_section(0, 20) + artificial_eye,
         "Error: the fit needs an eye lens"},
        {"artificial eye lens, target 9", options_section(9, 20) + artificial_eye,
         "Error: the fit needs an eye lens"},
        {"artificial eye lens, index", options_section(6, 20) + artificial_eye,
         "Error: the fit needs an eye lens"},
        {"no retina", options_section(7, 20) + no_retina, "Error: the fit needs a retina"},
        {"no retina, accommodation", options_section(0, 20) + no_retina, ""},
        {"empty file", "", "Error: the fit needs a cornea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model m = parse_model(c.text);
        EXPECT_EQ(fit_target_fault(m), c.fault);
        if (c.fault.empty())
            continue;
        // Even unchecked, applying parameters writes nothing the target lacks.
        Model applied = m;
        // Two values, because targets 2 and 4 read two parameters. Neither number occurs in the
        // models, so a radius or position written from them would show.
        const double x[2] = {42.0, 43.0};
        apply_fit_parameters(applied, x);
        // The write is all or nothing: with one lens of two, the lens that is present keeps its
        // radius of 400 as well. Running over the whole table, unused entries included, also
        // catches a write to the wrong index.
        for (int k = 0; k <= max_surfaces; ++k) {
            EXPECT_EQ(applied.surface_table.radius[k], m.surface_table.radius[k]);
            EXPECT_EQ(applied.surface_table.position[k], m.surface_table.position[k]);
            EXPECT_EQ(applied.surface_table.refractive_index[k],
                      m.surface_table.refractive_index[k]);
        }
    }
}
