/*
 * Runs the parameter fit in process on models parsed from parameter text, and checks the captured
 * console text, the model fields and the returned FitSummary. A test either calls the residual
 * functions directly on a ParameterFit or lets run_optimizer carry out the whole fit. Where rays
 * matter, the first picture is sampled beforehand, because the fit works with the ray directions
 * kept in that Sampling. Object points, rays and surfaces are numbered from 1, while residual
 * vectors start at 0, so fvec[n] belongs to point n + 1.
 */
#include "fit_models.h"
#include "programs/optimizer/parameter_fit.h"
#include "services/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace ziv;
using namespace ziv::fit_test;

namespace {

// Counts the waits for Enter instead of reading standard input.
class FitConsole : public testing::Test {
  protected:
    void SetUp() override {
        // The callback holds a pointer to this fixture, so it must not outlive the test; TearDown
        // replaces it with an empty function.
        set_enter_waiter([this] { ++waits; });
    }
    void TearDown() override { set_enter_waiter({}); }

    // The first picture's rays, as the image panel samples them.
    static void sample_first_picture(Model& model, Sampling& sampling) {
        // The flag is set before prepare and before the first point is sampled, so that the whole
        // pass runs with it.
        sampling.keeps_ray_directions = true;
        sampling.prepare(model);
        for (int n = 1; n <= model.model_control.object_point_count; ++n)
            sample_object_point(model, sampling, n);
    }

    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // A final newline adds no entry of its own: "a\n\nb\n" gives "a", "" and "b". The line
        // counts below rely on this.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    int waits = 0;
};

using ParameterFitTest = FitConsole;

} // namespace

// A last argument of 0 makes the callback a progress call: it applies x to the model, sums the
// fvec it is given and prints both, but computes no residuals.
TEST_F(ParameterFitTest, ProgressCallAppliesParametersReportsAndLeavesResidualsAlone) {
    Model model = parse_model(options_section(2, 20) + object_plane + first_lens + second_lens +
                              cornea + eye_after_cornea());
    Sampling sampling;
    ParameterFit fit(model, sampling);
    const double x[2] = {3.875, 0.5};
    // 56 entries of 0.25 give 14, and the single 1.0 makes 15. These values are exact in binary,
    // so the sum can be compared with EXPECT_EQ. A sum of squares would give 4.5 instead.
    std::vector<double> fvec(57, 0.25);
    fvec[3] = 1.0;
    testing::internal::CaptureStdout();
    const int result = optimizer_residuals(&fit, 57, 2, x, fvec.data(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "\n"
                   " Parameter:         3.875000000000000   5.000000000000000E-001\n"
                   "       ChiSquare:        15.000000000000000\n");
    EXPECT_EQ(model.weight_data.chi_square, 15.0);
    // Target 2 has one parameter per lens, and each reaches the back surface negated: x[0] goes to
    // surface 2 and x[1] to surface 4.
    EXPECT_EQ(model.surface_table.radius[2], -3.875);
    EXPECT_EQ(model.surface_table.radius[4], -0.5);
    for (int i = 0; i < 57; ++i)
        EXPECT_EQ(fvec[i], i == 3 ? 1.0 : 0.25);
    EXPECT_EQ(fit.progress_reports, 1);
    EXPECT_EQ(fit.residual_evaluations, 0);
}

TEST_F(ParameterFitTest, FailedInputCheckPrintsInfoZeroAndChangesNothing) {
    // Two parameters but a single object point: fewer residuals than parameters.
    Model model = parse_model(options_section(2, 20) + object_plane + first_lens + second_lens +
                              cornea + eye_after_cornea());
    // Set after parsing, so that the rest of the model stays valid and only the count of
    // residuals, 1, falls below the 2 parameters.
    model.model_control.object_point_count = 1;
    const Model before = model;
    Sampling sampling;
    testing::internal::CaptureStdout();
    const FitSummary summary = run_optimizer(model, sampling);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\n INFO:            0\n");
    EXPECT_EQ(summary.fit_info, 0);
    EXPECT_EQ(summary.residual_evaluations + summary.progress_reports, 0);
    // The wait for Enter comes even when the fit was refused.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(model.surface_table.radius[2], before.surface_table.radius[2]); // still -300
    EXPECT_EQ(model.iris_geometry.iris.radius, 1.0);
}

TEST_F(ParameterFitTest, UnchangedModelReproducesTheFirstPicturesSpreads) {
    // fresh_start takes the fit target and the rays per point; with_options puts the display
    // option, the target and the rays into an existing text.
    for (const std::string& text :
         {fresh_start(0, 12), with_options(read_interpretation_eye(), 0, 5, 12)}) {
        Model model = parse_model(text);
        Sampling sampling;
        sample_first_picture(model, sampling);
        std::vector<double> spreads;
        // A second Sampling, prepared from the same model, draws the same rays as the first. The
        // comparison depends on that repeatability.
        Sampling again;
        again.keeps_ray_directions = true;
        again.prepare(model);
        for (int n = 1; n <= model.model_control.object_point_count; ++n) {
            sample_object_point(model, again, n);
            spreads.push_back(weighted_spread(model, again, n));
        }
        ParameterFit fit(model, sampling);
        // Set by hand, with one residual per object point, because compute_fit_residuals is called
        // here without run_optimizer.
        fit.residual_count = model.model_control.object_point_count;
        // A spread is not negative, so an entry that was never written would show up as -1.
        std::vector<double> fvec(spreads.size(), -1.0);
        compute_fit_residuals(fit, fvec.data());
        for (std::size_t n = 0; n < spreads.size(); ++n)
            EXPECT_DOUBLE_EQ(fvec[n], spreads[n]) << "object point " << n + 1;
    }
}

TEST_F(ParameterFitTest, RaysThatATrialModelBlocksKeepThePointsTheirTraceLeft) {
    // The retina is the last surface: a blocked ray's retina row is the path point at the
    // retina index of the last ray that reached the retina (entry 0, the start point, before
    // any did), so a fully blocked bundle collapses onto its object point: no spread at all.
    Model model = parse_model(fresh_start(0, 8));
    Sampling sampling;
    sample_first_picture(model, sampling);
    ParameterFit fit(model, sampling);
    fit.residual_count = model.model_control.object_point_count;
    model.iris_geometry.iris.radius = 0.0; // not even the axial ray passes
    std::vector<double> fvec(static_cast<std::size_t>(fit.residual_count), -1.0);
    compute_fit_residuals(fit, fvec.data());
    for (double f : fvec)
        EXPECT_NEAR(f, 0.0, 1e-50);
    // The trace storage is reused from point to point, so after the call it holds the rays of the
    // last object point only.
    const int last = fit.residual_count;
    const PlaneGeometry& pg = model.plane_geometry;
    for (int i = 1; i <= model.model_control.number_of_rays; ++i) {
        EXPECT_EQ(fit.trace_storage.retina_hits[i].x, pg.object_point_x[last]);
        EXPECT_EQ(fit.trace_storage.retina_hits[i].y, pg.object_point_y[last]);
        EXPECT_EQ(fit.trace_storage.retina_hits[i].z, pg.object_point_z[last]);
    }
}

// Target 7 has a single parameter, the retina position. The picture plane and the weight point
// have to move along with it.
TEST_F(ParameterFitTest, FitOfTheRetinaPositionReportsProgressAndKeepsTheFittedModel) {
    Model model = parse_model(fresh_start(7, 6));
    Sampling sampling;
    sample_first_picture(model, sampling);
    testing::internal::CaptureStdout();
    const FitSummary summary = run_optimizer(model, sampling);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = lines_of(out);

    ASSERT_GE(summary.progress_reports, 2);
    // Each report takes three lines (blank, Parameter, ChiSquare), followed by a blank line and
    // the INFO line. Two reports would give 8 lines.
    ASSERT_EQ(lines.size(), 3u * summary.progress_reports + 2);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Parameter:        24.000000000000000"); // the start value first
    EXPECT_EQ(lines[2].substr(0, 18), "       ChiSquare: ");
    EXPECT_EQ(lines[lines.size() - 2], "");
    // The number is right-aligned in 12 columns: 11 blanks and one digit.
    EXPECT_EQ(lines.back(), " INFO: " + std::string(11, ' ') + std::to_string(summary.fit_info));
    EXPECT_GE(summary.fit_info, 1);
    EXPECT_LE(summary.fit_info, 7);
    EXPECT_EQ(waits, 1);

    // The last call was the progress call at the fitted point.
    const double fitted = summary.fit_parameters[0];
    // Counted from the end: INFO is the last line, then a blank, then ChiSquare, then Parameter of
    // the last report.
    EXPECT_EQ(lines[lines.size() - 4], format_console_line({std::string("Parameter: "), fitted}));
    EXPECT_EQ(model.surface_table.position[7], fitted);
    EXPECT_EQ(model.plane_geometry.picture_plane.position, fitted);
    EXPECT_EQ(model.weight_data.weight_point.z, fitted);
    EXPECT_EQ(model.iris_geometry.iris.radius, 1.0); // the pupil from the file again
    EXPECT_NE(fitted, 24.0);

    // chi_square is the plain sum of the residuals at the fitted point, under the wide pupil.
    const double printed_chi = model.weight_data.chi_square;
    EXPECT_EQ(lines[lines.size() - 3],
              format_console_line({std::string("      ChiSquare: "), printed_chi}));
    ParameterFit check(model, sampling);
    check.residual_count = model.model_control.object_point_count;
    // run_optimizer has put the pupil back to 1.0, so the wide pupil used during the fit must be
    // set again before the residuals can match the printed sum.
    model.iris_geometry.iris.radius = model.surface_table.radius[2];
    std::vector<double> fvec(static_cast<std::size_t>(check.residual_count));
    compute_fit_residuals(check, fvec.data());
    double sum = 0.0;
    for (double f : fvec)
        sum += f;
    EXPECT_DOUBLE_EQ(sum, printed_chi);

    // The evaluations stay within maxfev = 200 (N + 1), besides the progress calls.
    EXPECT_EQ(summary.residual_evaluations, summary.function_evaluations);
    // With one parameter the limit is 200 * (1 + 1) = 400.
    EXPECT_LE(summary.function_evaluations, 400);
}

TEST_F(ParameterFitTest, TwoParameterFitGivesTheSameLinesTwice) {
    // Each run parses its own model and draws its own rays, so equal output means that nothing
    // carries over from the first fit to the second.
    auto run = [this](std::string& out) {
        Model model = parse_model(options_section(4, 5) + object_plane + first_lens + contact_lens +
                                  cornea + eye_after_cornea());
        Sampling sampling;
        sample_first_picture(model, sampling);
        testing::internal::CaptureStdout();
        const FitSummary summary = run_optimizer(model, sampling);
        out = testing::internal::GetCapturedStdout();
        // In target 4 the first parameter shapes both sides of the spectacle lens, with opposite
        // signs, and the second is the radius of surface 3.
        EXPECT_EQ(model.surface_table.radius[1], summary.fit_parameters[0]);
        EXPECT_EQ(model.surface_table.radius[2], -summary.fit_parameters[0]);
        EXPECT_EQ(model.surface_table.radius[3], summary.fit_parameters[1]);
        return summary;
    };
    std::string first, second;
    const FitSummary a = run(first);
    const FitSummary b = run(second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.function_evaluations, b.function_evaluations);
    const std::vector<std::string> lines = lines_of(first);
    ASSERT_GE(lines.size(), 2u);
    // The first report shows the start values from the file. Each value fills 25 columns: 6 blanks
    // and 19 characters, then 8 blanks and 17.
    EXPECT_EQ(lines[1], " Parameter: " + std::string(6, ' ') + "400.000000000000000" +
                            std::string(8, ' ') + "7.864100000000000");
    EXPECT_EQ(waits, 2);
}

TEST_F(ParameterFitTest, MoreThanSixtyObjectPointsAndOneHundredRaysPerPointAreSizedFromTheModel) {
    // 185 object points (the finer grid) and 130 rays per point: more than 60 object points and
    // 100 rays per point.
    Model model;
    // The stem is padded with blanks to 20 characters.
    model.element_names.file_stem = "ziv" + std::string(17, ' ');
    parse_parameter_text(model, "ZIV.PAR", fresh_start(7, 130), ObjectFigure::grid(24));
    ASSERT_EQ(model.model_control.object_point_count, 185);
    Sampling sampling;
    sample_first_picture(model, sampling);
    testing::internal::CaptureStdout();
    const FitSummary summary = run_optimizer(model, sampling);
    // The captured text is dropped; capturing only keeps the reports out of the test log.
    testing::internal::GetCapturedStdout();
    EXPECT_GE(summary.fit_info, 1);
    EXPECT_LE(summary.fit_info, 7);
    EXPECT_GT(summary.residual_evaluations, 2);
    EXPECT_EQ(model.surface_table.position[7], summary.fit_parameters[0]);
}
