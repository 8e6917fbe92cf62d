// The lens-system program: reads the model, draws the side views and the caption box.
#include "lens_system.h"

#include "analysis/analysis.h"
#include "optics/parameter_reader.h"
#include "services/console.h"

#include <memory>

namespace ziv {

int lens_system_main() {
    auto model = std::make_unique<Model>();
    // Three letters and 17 blanks: a stem of 20 characters.
    model->element_names.file_stem = "ziv" + std::string(17, ' ');
    read_parameter_file(*model, ObjectFigure::line());
    // Checked in text mode, before any picture.
    if (const std::string error = lens_system_model_error(*model); !error.empty())
        stop_with_message(error);

    // keeps_ray_directions is set before prepare, and the second view depends on the directions
    // the first one stores.
    auto sampling = std::make_unique<Sampling>();
    sampling->keeps_ray_directions = true;
    sampling->prepare(*model);

    graphics_open(1, model->element_names.file_stem, 6);
    // One window serves both views, so they share the z scale; its half height already allows for
    // one view or two.
    const AxisWindow w = lens_system_window(*model);
    const auto z_left = static_cast<float>(w.z_left), z_right = static_cast<float>(w.z_right);
    const auto h = static_cast<float>(w.half_height);
    if (!model->has_interpretation_eye()) {
        set_pen_color(15);
        set_world_window(z_left, -h, z_right, h);
        draw_eye_section(*model, *sampling);
    } else {
        // Each view gets half the height. The eye view comes first because it fills the ray
        // directions that the other reads.
        set_view_area(0.0f, 0.0f, 1.0f, 0.5f);
        set_pen_color(15);
        set_world_window(z_left, -h, z_right, h);
        draw_eye_section(*model, *sampling);
        set_view_area(0.0f, 0.5f, 1.0f, 1.0f);
        set_pen_color(15);
        set_world_window(z_left, -h, z_right, h);
        draw_interpretation_eye_section(*model, *sampling);
    }
    // The caption has its own corner area with coordinates from 0 to 1, independent of the model's
    // size, and is drawn after the views.
    set_view_area(0.84f, 0.92f, 1.0f, 1.0f);
    set_pen_color(15);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
    draw_caption(*model);
    graphics_close();
    return 0;
}

} // namespace ziv
