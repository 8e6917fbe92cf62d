// The main flow of ZIV2: read ZIV.PAR, then one analysis pass.
#include "ray_tracer.h"

#include "optics/parameter_reader.h"
#include "optics/sampling.h"

#include <string>

namespace ziv {

PanelLayout ray_tracer_layout(const Model& model) {
    return model.model_control.display_object == 1 && model.has_interpretation_eye()
               ? PanelLayout::overlay
               : PanelLayout::normal;
}

void ray_tracer_main() {
    Model model;
    // The stem is padded with blanks to 20 characters: 3 letters and 17 blanks.
    model.element_names.file_stem = "ziv" + std::string(17, ' ');
    read_parameter_file(model, ObjectFigure::grid(24));
    check_drawable(model);

    Sampling sampling;
    // There is one picture and no fit to re-trace its rays, so the directions need not be kept.
    // The flag is set before prepare, as in ZIV3.
    sampling.keeps_ray_directions = false;
    sampling.prepare(model);
    analysis_pass(model, sampling, ray_tracer_layout(model));
}

} // namespace ziv
