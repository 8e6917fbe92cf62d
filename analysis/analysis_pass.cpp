// The drawing pass of the analysis picture.
#include "analysis.h"
#include "optics/parameter_reader.h"
#include "plot/plot_layer.h"
#include "services/console.h"

#include <cmath>

namespace ziv {
namespace {

// 351/482: the overlay window's height to width, the paper's 7721/10603 to four digits.
constexpr double overlay_aspect = 351.0 / 482.0;

// A half size that gives a window of positive width in single precision.
bool spans_window(double half) {
    const auto h = static_cast<float>(half);
    // Tested after the conversion because the window is set in single precision: 1e-50 is not zero
    // as a double but becomes 0 as a float. The doubled value is the window's width, and 3e38 is
    // finite while twice that is not.
    return std::isfinite(h) && h != 0.0f && std::isfinite(2.0f * h);
}

void unit_box(float left, float top, float right, float bottom) {
    set_view_area(left, top, right, bottom);
    set_pen_color(15);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
}

void square_window(double half) {
    const auto s = static_cast<float>(half);
    set_pen_color(15);
    set_world_window(-s, -s, s, s);
}

} // namespace

double image_panel_half_width(const Model& model) {
    const ModelControl& control = model.model_control;
    // Rays that end on the retina are shown at the retina's scale; with more surfaces behind it,
    // the picture uses the object's scale. sample_and_trace_rays picks the outline or the scale
    // bar by the same comparison, so the two must stay in step.
    if (control.retina_index == control.surface_count)
        return std::fabs(model.surface_table.radius[control.retina_index]);
    return model.plane_geometry.object_plane.size;
}

double overlay_half_height(const Model& model) {
    // Scaled by the picture's height to width, so that a unit is equally long on both axes: size
    // 10 gives about 7.28.
    return model.plane_geometry.object_plane.size * overlay_aspect;
}

std::string drawable_fault(const Model& model) {
    const std::string file = parameter_file_name(model.element_names.file_stem);
    const ModelControl& control = model.model_control;
    // Comes first because the retina index is used further down to look up a radius.
    if (control.retina_index <= 0)
        return "Error: " + file + " has no retina, there is no picture to draw";
    const double size = model.plane_geometry.object_plane.size;
    // Both layouts are tested, whichever will be drawn. The overlay's half height is the smaller
    // number and can round to zero where the size itself does not.
    if (!spans_window(size) || !spans_window(size * overlay_aspect))
        return "Error: the object plane size in " + file + " gives an empty picture";
    // Where the half width is the object size, it has already passed the test above, so a failure
    // here can only come from the radius.
    if (!spans_window(image_panel_half_width(model)))
        return "Error: the retina radius in " + file + " gives an empty picture";
    return {};
}

void check_drawable(const Model& model) {
    const std::string fault = drawable_fault(model);
    if (!fault.empty())
        stop_with_message(fault);
}

void analysis_pass(Model& model, Sampling& sampling, PanelLayout layout) {
    check_drawable(model);
    graphics_open(1, model.element_names.file_stem, 6);
    const double object_size = model.plane_geometry.object_plane.size;

    if (layout == PanelLayout::overlay) {
        set_view_area(0.0f, 0.0f, 1.0f, 1.0f);
        const auto s = static_cast<float>(object_size);
        const auto h = static_cast<float>(overlay_half_height(model));
        set_pen_color(15);
        // Object crosses and spots share this one window, so both appear at the same scale;
        // sample_and_trace_rays draws into whatever window is current.
        set_world_window(-s, -h, s, h);
        draw_object_pattern(model);
        sample_and_trace_rays(model, sampling);
    } else {
        // On a picture of 482 by 351 this panel is 241 by 241, since 0.5 * 482 = 241 and
        // panel_fraction is 241/351. The square world window therefore keeps the retina circle
        // round.
        set_view_area(0.0f, 0.0f, 0.5f, panel_fraction);
        square_window(object_size);
        draw_object_pattern(model);

        set_view_area(0.5f, 0.0f, 1.0f, panel_fraction);
        square_window(image_panel_half_width(model));
        // Has to run before the data table is drawn, because it computes the chi_square printed
        // there.
        sample_and_trace_rays(model, sampling);

        unit_box(0.0f, panel_fraction, 1.0f, 1.0f);
        draw_data_table(model);
    }

    // The corner boxes come after the panels because they lie on top of them, in the strip from
    // 0.84 to the right edge.
    if (model.has_interpretation_eye()) {
        unit_box(0.84f, 0.0f, 1.0f, 0.08f);
        draw_distance_box(model);
    }
    unit_box(0.84f, 0.92f, 1.0f, 1.0f);
    draw_caption(model);
    graphics_close();
}

} // namespace ziv
