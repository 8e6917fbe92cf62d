// The main flow of ZIV3: the analysis picture of the model as read, the fit, and the analysis
// picture of the fitted model.
#include "analysis/analysis.h"
#include "optics/parameter_reader.h"
#include "parameter_fit.h"

#include <string>

namespace ziv {

FitSummary run_optimizer_passes(Model& model, Sampling& sampling) {
    check_fit_target(model);
    check_drawable(model);
    sampling.keeps_ray_directions = true;
    sampling.prepare(model);
    // ZIV3 always draws the normal layout, also with display_object 1 and the interpretation eye.
    analysis_pass(model, sampling, PanelLayout::normal);
    FitSummary summary = run_optimizer(model, sampling);
    // The random stream goes on: the second picture draws other rays on the fitted model.
    analysis_pass(model, sampling, PanelLayout::normal);
    return summary;
}

void optimizer_main() {
    Model model;
    model.element_names.file_stem = "ziv" + std::string(17, ' ');
    read_parameter_file(model, ObjectFigure::grid(8));
    Sampling sampling;
    run_optimizer_passes(model, sampling);
}

} // namespace ziv
