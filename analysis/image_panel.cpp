// The image panel: the dots of every traced ray on the picture plane, inside the retina
// outline, or with an angular scale bar when the interpretation eye maps them back to the
// object side.
#include "analysis.h"
#include "plot/plot_layer.h"

#include <array>
#include <cmath>

namespace ziv {
namespace {

// Handles the object points one after the other: each is sampled and traced into the shared
// Sampling, its hits are drawn as dots, and its weighted spread is added to chi_square. The steps
// must keep this order, as drawing and summing both take the Sampling just handed to the tracer. A
// retina outline goes in before the dots when the retina is the last surface, and an angular scale
// bar goes in after them when surfaces follow it. The bar's length comes from a table of round
// angles, seen from the object distance.
struct ScaleBarRow {
    // 180 degrees over the row's angle: 10 minutes are 1/6 degree, hence 180 * 6 = 1080. Rows must
    // run from the largest angle to the smallest, as the search takes the first that fits.
    double divisor;
    std::string_view label;
};

// The angle of a row is pi / divisor.
constexpr std::array<ScaleBarRow, 7> scale_bar_steps{{
    {18.0, "10 deg"},
    {180.0, "1 deg"},
    {1080.0, "10 min"},
    {10800.0, "1 min"},
    {64800.0, "10 sec"},
    {648000.0, "1 sec"},
    {6480000.0, ".1 sec"},
}};

constexpr std::string_view solid = "----";

} // namespace

ScaleBarStep choose_scale_bar_step(double object_size, double object_distance) {
    const double pi = std::acos(-1.0);
    // The bar starts at 0.7 of the size, so a quarter more ends at 0.95, inside a window that
    // reaches to 1. For size 100 at distance 1000 the limit is 25: 10 deg would need 176, so 1 deg
    // is taken with 17.5.
    const double limit = object_size / 4.0;
    // The smallest angle is the fallback and is used without a test against the limit; the loop
    // leaves it out.
    const ScaleBarRow* row = &scale_bar_steps.back();
    for (std::size_t k = 0; k + 1 < scale_bar_steps.size(); ++k) {
        if (object_distance * std::tan(pi / scale_bar_steps[k].divisor) <= limit) {
            row = &scale_bar_steps[k];
            break;
        }
    }
    return {row->label, static_cast<float>(object_distance * std::tan(pi / row->divisor))};
}

void draw_retina_outline(const Model& model) {
    const double radius = model.surface_table.radius[model.model_control.retina_index];
    const double step = 2.0 * model.math_constants.pi / 200.0;
    std::array<PlotPoint, 201> circle;
    // 200 steps need 201 points: the last lies at the full turn and closes the circle.
    for (int k = 0; k <= 200; ++k) {
        circle[k] = {static_cast<float>(radius * std::cos(k * step)),
                     static_cast<float>(radius * std::sin(k * step))};
    }
    draw_polyline(circle, static_cast<int>(circle.size()), solid);
}

void draw_spot_dots(const Model& model, const Sampling& sampling) {
    const Plane& plane = model.plane_geometry.picture_plane;
    const double cos_angle = std::cos(plane.angle);
    const int rays = model.model_control.number_of_rays;
    for (int i = 1; i <= rays; ++i) {
        const Vec3& hit = sampling.picture_hits[static_cast<std::size_t>(i)];
        const auto x = static_cast<float>(hit.x - plane.rotated_vertex.x);
        // The plane is tilted, so y is seen shortened by the cosine; dividing gives the length
        // within the plane. At 60 degrees an offset of 1 becomes 2. Subtracting the vertex puts
        // the dots around the same origin as the retina outline.
        const auto y = static_cast<float>((hit.y - plane.rotated_vertex.y) / cos_angle);
        draw_point(x, y);
    }
}

void draw_angular_scale_bar(const Model& model) {
    const Plane& object = model.plane_geometry.object_plane;
    const double s = object.size;
    const auto X = static_cast<float>(0.7 * s);
    const auto Y = static_cast<float>(0.5 * s);
    const auto t = static_cast<float>(s / 100.0);
    const ScaleBarStep step = choose_scale_bar_step(s, std::fabs(object.position));
    const float L = step.length;

    std::string text_line(step.label);
    text_line.resize(text_line_length, ' ');
    // Six characters cover the longest labels of the table, such as "10 deg"; the rest of the line
    // is padding.
    draw_label(text_line, 6, X, Y + 2.0f * t);

    const std::array<PlotPoint, 2> left_tick{{{X, Y + t}, {X, Y - t}}};
    const std::array<PlotPoint, 2> bar{{{X, Y}, {X + L, Y}}};
    const std::array<PlotPoint, 2> right_tick{{{X + L, Y + t}, {X + L, Y - t}}};
    draw_polyline(left_tick, 2, solid);
    draw_polyline(bar, 2, solid);
    draw_polyline(right_tick, 2, solid);
}

void sample_and_trace_rays(Model& model, Sampling& sampling) {
    const ModelControl& control = model.model_control;
    set_pen_color(15);
    // In the normal layout the window's half width is this same radius, so the circle just reaches
    // the panel's edges.
    if (control.retina_index == control.surface_count)
        draw_retina_outline(model);
    set_pen_color(10);
    // Cleared on every call, so a second picture of the same model does not add to the sum of the
    // first.
    model.weight_data.chi_square = 0.0;
    const int points = control.object_point_count;
    for (int n = 1; n <= points; ++n) {
        sample_object_point(model, sampling, n);
        draw_spot_dots(model, sampling);
        model.weight_data.chi_square += weighted_spread(model, sampling, n);
    }
    if (control.retina_index < control.surface_count) {
        set_pen_color(11);
        draw_angular_scale_bar(model);
    }
}

} // namespace ziv
