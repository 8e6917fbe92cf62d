// The parameter fit of ZIV3: one or two model parameters, chosen by optimize_target, adjusted
// by MINPACK's Levenberg-Marquardt routine lmdif so that the weighted spreads of all object
// points, re-traced from the stored ray directions of the first picture, become small together.
#pragma once

#include "optics/model.h"
#include "optics/sampling.h"

#include <string>
#include <vector>

namespace ziv {

// ---- Fit parameters ----------------------------------------------------------------------

// The fit targets of the options dialog; every other value selects the accommodation.
enum FitTarget {
    fit_eye_lens = 0,
    fit_lens = 1,
    fit_two_lenses = 2,
    fit_contact_lens = 3,
    fit_lens_and_contact_lens = 4,
    fit_artificial_eye_lens = 5,
    fit_inner_refractive_index = 6,
    fit_retina_position = 7,
};

// The target that optimize_target selects: 1..7 as they stand, every other value 0.
int fit_target_of(int optimize_target);
// N: 2 for "two lenses" and "lens & contact lens", 1 otherwise.
int fit_parameter_count(int optimize_target);
// The start values x(1..N), taken from the model (0.5 for the accommodation).
std::vector<double> fit_start_values(const Model& model);

// The Gullstrand eye lens at accommodation A (0 = near, 1 = far; other values extrapolate):
// positions and radii of the big lens front, nucleus front, nucleus back, big lens back.
struct EyeLensShape {
    double position[4];
    double radius[4];
};
EyeLensShape accommodated_eye_lens(double accommodation);

// Writes x(1..N) into the model and re-derives the geometry that depends on it. Surfaces that
// the model does not have are never written.
void apply_fit_parameters(Model& model, const double* x);

// Why the model cannot be fitted for its target (the element the target changes is absent),
// as one "Error: ..." line; empty when it can.
std::string fit_target_fault(const Model& model);
// Ends the program in text mode with that line (exit code 1) when there is one.
void check_fit_target(const Model& model);

// ---- The fit -----------------------------------------------------------------------------

// The state of one fit, handed to lmdif as its user pointer.
struct ParameterFit {
    ParameterFit(Model& fitted_model, const Sampling& first_picture);

    Model& model;
    const Sampling& stored_rays; // ray_directions of the first picture
    Sampling trace_storage;      // the residuals' own ray path and hit rows
    int parameter_count = 0;     // N
    int residual_count = 0;      // M = object_point_count
    std::vector<double> fit_parameters;
    std::vector<double> residuals;
    double fit_tolerance = 1.0e-6;
    int fit_info = 0;
    std::vector<int> integer_work; // ipvt
    std::vector<double> work_area; // lmdif1's layout, (M + 5) N + M doubles
    int work_length = 0;
    double saved_pupil_radius = 0.0;
    int function_evaluations = 0; // nfev of lmdif
    int residual_evaluations = 0; // calls that computed fvec
    int progress_reports = 0;     // calls with iflag 0
};

// The residual function of lmdif: applies x to the model; with iflag 0 reports progress and
// leaves fvec alone, otherwise computes fvec. Never changes iflag; always returns 0.
int optimizer_residuals(void* fit, int m, int n, const double* x, double* fvec, int iflag);

// The residuals at the model's current parameters: the weighted spread of every object point
// over its stored rays. A residual that is not finite ends the program with an error stop.
void compute_fit_residuals(ParameterFit& fit, double* fvec);

// chi_square := the sum of fvec(1..M); the progress lines on the console.
void report_fit_progress(Model& model, int n, const double* x, int m, const double* fvec);

// The whole fit between the two pictures: widened pupil, lmdif, the "INFO: " line and the wait
// for Enter. The model keeps the fitted parameters. Returns the fit's final state.
struct FitSummary {
    int fit_info = 0;
    std::vector<double> fit_parameters;
    int function_evaluations = 0;
    int residual_evaluations = 0;
    int progress_reports = 0;
};
FitSummary run_optimizer(Model& model, const Sampling& sampling);

// ---- The program -------------------------------------------------------------------------

// Everything of ZIV3 after reading ZIV.PAR: the checks, the first picture, the fit and the
// second picture on the fitted model with the random stream continued.
FitSummary run_optimizer_passes(Model& model, Sampling& sampling);

// The whole program ZIV3 on ZIV.PAR of the current directory.
void optimizer_main();

} // namespace ziv
