// The Levenberg-Marquardt fit of ZIV3 on MINPACK's lmdif (Debian's cminpack).
#include "parameter_fit.h"

#include "optics/tracing.h"
#include "services/console.h"

#include <cminpack.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ziv {
namespace {

// lmdif1's settings, except for the progress calls and the difference step.
constexpr double fit_gtol = 0.0;
// lmdif takes the square root as its relative difference step, here about 1e-7: a radius of 50 is
// varied by 5e-6. A parameter that is exactly 0 is varied by 1e-7 itself.
constexpr double fit_epsfcn = 1.0e-14;
// With mode 1 lmdif computes the scale factors itself, so the diag part of the work area needs no
// start values.
constexpr int fit_mode = 1;
constexpr double fit_factor = 100.0;
// Asks for a call with iflag 0 at the first iteration, at each one after it and just before lmdif
// returns.
constexpr int fit_nprint = 1;

} // namespace

// The model and the first picture's sampling are held by reference and must outlive the fit.
// Tracing writes into trace_storage, so the stored directions stay the same for every trial.
ParameterFit::ParameterFit(Model& fitted_model, const Sampling& first_picture)
    : model(fitted_model), stored_rays(first_picture) {
    trace_storage.keeps_ray_directions = false;
    trace_storage.prepare(model);
}

void compute_fit_residuals(ParameterFit& fit, double* fvec) {
    const Model& model = fit.model;
    Sampling& rays = fit.trace_storage;
    const PlaneGeometry& pg = model.plane_geometry;
    const int rays_per_point = model.model_control.number_of_rays;
    for (int n = 1; n <= fit.residual_count; ++n) {
        for (int i = 1; i <= rays_per_point; ++i) {
            Vec3 point{pg.object_point_x[n], pg.object_point_y[n], pg.object_point_z[n]};
            Vec3 direction = fit.stored_rays.ray_directions.at(n, i);
            RayPath& path = rays.ray_path;
            // One path object serves all rays, so the blocked mark of the previous ray has to be
            // cleared.
            path.ray_blocked = 0;
            trace_ray(model, point, direction, path);
            // A ray that the trial model blocks keeps the points its trace left behind.
            const int r = std::clamp(path.retina_path_index, 0, max_path_points - 1);
            rays.retina_hits[i] = path.path_points[r];
            rays.picture_hits[i] = path.path_points[path.path_count];
        }
        // The hit rows hold one object point at a time and are refilled for the next, so the
        // spread is taken here. Points count from 1, fvec from 0.
        const double spread = weighted_spread(model, rays, n);
        if (!std::isfinite(spread))
            error_stop("Error: weighted spread of object point " + std::to_string(n) +
                       " is not finite");
        fvec[n - 1] = spread;
    }
}

void report_fit_progress(Model& model, int n, const double* x, int m, const double* fvec) {
    // The plain sum is reported, while lmdif minimises the sum of squares: residuals 0.3 and 0.4
    // show as 0.7, but lmdif works on 0.25.
    double sum = 0.0;
    for (int i = 0; i < m; ++i)
        sum += fvec[i];
    model.weight_data.chi_square = sum;
    std::vector<ConsoleItem> parameters{std::string("Parameter: ")};
    for (int j = 0; j < n; ++j)
        parameters.emplace_back(x[j]);
    write_console_line();
    write_console_line(parameters);
    write_console_line({std::string("      ChiSquare: "), sum});
}

int optimizer_residuals(void* p, int m, int n, const double* x, double* fvec, int iflag) {
    ParameterFit& fit = *static_cast<ParameterFit*>(p);
    // Needed for progress calls too: the last evaluation may have been a difference step or a
    // rejected trial. The call with iflag 0 before lmdif returns thus leaves the model at the
    // final parameters.
    apply_fit_parameters(fit.model, x);
    if (iflag == 0) {
        // lmdif's fvec holds the best point's residuals here and must stay as it is.
        ++fit.progress_reports;
        report_fit_progress(fit.model, n, x, m, fvec);
    } else {
        ++fit.residual_evaluations;
        compute_fit_residuals(fit, fvec);
    }
    return 0;
}

FitSummary run_optimizer(Model& model, const Sampling& sampling) {
    ParameterFit fit(model, sampling);
    const int m = model.model_control.object_point_count;
    const int n = fit_parameter_count(model.model_control.optimize_target);
    fit.residual_count = m;
    fit.parameter_count = n;
    fit.fit_parameters = fit_start_values(model);
    fit.fit_tolerance = 1.0e-6;
    fit.work_length = (m + 5) * n + m;

    // lmdif1's input check: nothing is evaluated for an unfit problem.
    const bool fit_input =
        n > 0 && m >= n && fit.fit_tolerance >= 0.0 && fit.work_length >= m * n + 5 * n + m;
    // compute_fit_residuals reads a direction for every object point up to m and every ray up to
    // number_of_rays, so the store must cover both.
    const bool rays_stored =
        sampling.ray_directions.object_points() >= m &&
        sampling.ray_directions.rays_per_point() >= model.model_control.number_of_rays;
    if (fit_input && !rays_stored)
        error_stop("Error: no stored rays for the fit");

    // The wider pupil applies during the fit only. The radius is put back after lmdif, so the
    // second picture is drawn with the model's own pupil.
    Iris& iris = model.iris_geometry.iris;
    fit.saved_pupil_radius = iris.radius;
    const int c = model.model_control.cornea_index;
    if (c >= 1 && c + 1 <= model.model_control.surface_count && c + 1 <= max_surfaces)
        iris.radius = model.surface_table.radius[c + 1];

    if (fit_input) {
        fit.residuals.assign(static_cast<std::size_t>(m), 0.0);
        fit.integer_work.assign(static_cast<std::size_t>(n), 0);
        fit.work_area.assign(static_cast<std::size_t>(fit.work_length), 0.0);
        double* wa = fit.work_area.data();
        // lmdif1's layout: diag, qtf, wa1, wa2, wa3 (n each), wa4 (m), then fjac (m x n).
        const int mp5n = m + 5 * n;
        // For m = 5 and n = 2, wa4 starts at 10 and fjac at 15 with 10 doubles, which ends exactly
        // at work_length 25. The evaluation limit is 400 for one parameter and 600 for two.
        fit.fit_info =
            lmdif(optimizer_residuals, &fit, m, n, fit.fit_parameters.data(), fit.residuals.data(),
                  fit.fit_tolerance, fit.fit_tolerance, fit_gtol, 200 * (n + 1), fit_epsfcn, wa,
                  fit_mode, fit_factor, fit_nprint, &fit.function_evaluations, wa + mp5n, m,
                  fit.integer_work.data(), wa + n, wa + 2 * n, wa + 3 * n, wa + 4 * n, wa + 5 * n);
        // lmdif1 reports 8 as 4 as well; both concern the orthogonality test governed by gtol.
        if (fit.fit_info == 8)
            fit.fit_info = 4;
    } else {
        // The same code lmdif gives for improper input. No x was applied, so the model keeps its
        // values.
        fit.fit_info = 0;
    }

    iris.radius = fit.saved_pupil_radius;
    write_console_line();
    write_console_line({std::string("INFO: "), fit.fit_info});
    wait_for_enter();

    FitSummary summary;
    summary.fit_info = fit.fit_info;
    summary.fit_parameters = fit.fit_parameters;
    summary.function_evaluations = fit.function_evaluations;
    summary.residual_evaluations = fit.residual_evaluations;
    summary.progress_reports = fit.progress_reports;
    return summary;
}

} // namespace ziv
