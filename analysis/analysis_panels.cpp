// The small panels of the analysis picture: object crosses, data table, distance box and
// caption box. Each sets its own colour and draws into the caller's window.
#include "analysis.h"
#include "plot/plot_layer.h"

#include <array>
#include <cmath>

namespace ziv {
namespace {

// Turns model values into short lines and fixed-width texts and places them in the world window
// that is current. The object crosses use the object plane's own units, while the data table,
// distance box and caption place their texts by fractions of a window running from 0 to 1,
// stepping y downwards from a start near the top. One table routine serves both halves of the
// surface list, and all numbers go through the text fields of analysis.h, so column widths and
// text lengths have to agree. The model is only read.
constexpr std::string_view solid = "----";

using F = TextField;

void draw_text_line(const std::string& text_line, int text_length, float x, float y) {
    draw_label(text_line, text_length, x, y);
}

// One table of surfaces: header, then the rows from `first` on in `direction` (+1 or -1) up to
// and including `last`; no rows when `last` lies before `first`.
void draw_surface_table(const Model& model, float x, int first, int last, int direction) {
    float y = 0.9f;
    // The widths 2 + 11 + 10 + 7 add up to the 30 passed as the text length. The rows below use
    // the same four widths, which is what keeps the columns under their headings, so change them
    // together.
    draw_text_line(format_text_line({F::text_in("i", 2), F::text_in("S_i[mm]", 11),
                                     F::text_in("R_i[mm]", 10), F::text_in("n_i", 7)}),
                   30, x, y);
    // A fifth of a row more sets the header apart: the first row lands at 0.9 - 0.012 - 0.06 =
    // 0.828.
    y -= 0.2f * 0.06f;
    const SurfaceTable& table = model.surface_table;
    // The factor lets one test serve both directions. From 5 down to 4, (4 - 5) * -1 = 1 draws row
    // 5, row 4 follows with 0, and n = 3 gives -1 and stops. A direction of 0 would never end.
    for (int n = first; (last - n) * direction >= 0; n += direction) {
        y -= 0.06f;
        // A value too wide for its column shows as asterisks: 10.0000 just fills the 7 columns of
        // the last field, 100.0000 does not fit.
        draw_text_line(format_text_line({F::integer(n, 2), F::fixed(table.position[n], 11, 4),
                                         F::fixed(table.radius[n], 10, 4),
                                         F::fixed(table.refractive_index[n], 7, 4)}),
                       30, x, y);
    }
}

} // namespace

void draw_object_pattern(const Model& model) {
    set_pen_color(12);
    const PlaneGeometry& plane = model.plane_geometry;
    // Half an arm. For size 10 an arm is 0.1 long in a window 20 wide, so the crosses keep the
    // same share of the panel at every object size.
    const double h = plane.object_plane.size / 200.0;
    const int points = model.model_control.object_point_count;
    // Object points are numbered from 1, so entry 0 of the coordinate tables is not drawn.
    for (int n = 1; n <= points; ++n) {
        const double u = plane.object_point_u[n];
        const double v = plane.object_point_v[n];
        const std::array<PlotPoint, 2> across{{{static_cast<float>(u + h), static_cast<float>(v)},
                                               {static_cast<float>(u - h), static_cast<float>(v)}}};
        const std::array<PlotPoint, 2> up{{{static_cast<float>(u), static_cast<float>(v + h)},
                                           {static_cast<float>(u), static_cast<float>(v - h)}}};
        draw_polyline(across, 2, solid);
        draw_polyline(up, 2, solid);
    }
}

void draw_data_table(const Model& model) {
    set_pen_color(11);
    constexpr float x = 0.02f;
    constexpr float label_step = 0.08f;
    // A value is followed by a wider gap than a label, which groups the pairs: label at 0.9, its
    // value at 0.82, next label at 0.724. The fifth value ends up at 0.116, still inside the
    // window.
    constexpr float value_step = 1.2f * 0.08f;
    const Plane& object = model.plane_geometry.object_plane;
    float y = 0.9f;
    // Both helpers move the shared y down after drawing, so the order of the calls below is the
    // layout of the column.
    const auto label = [&](std::string_view text) {
        draw_text_line(format_text_line({F::label(text)}), static_cast<int>(text.size()), x, y);
        y -= label_step;
    };
    // Nine columns and the three characters of the unit make the 12 passed as the length.
    const auto value_mm = [&](double value, int decimals) {
        draw_text_line(format_text_line({F::fixed(value, 9, decimals), F::label(" mm")}), 12, x, y);
        y -= value_step;
    };
    label("Object Pos");
    value_mm(object.position, 1);
    label("Object Size");
    value_mm(object.size, 2);
    label("D_Iris");
    value_mm(2.0 * model.iris_geometry.iris.radius, 3);
    label("R_Weight");
    value_mm(model.weight_data.radius, 3);
    label("Chi^2");
    draw_text_line(format_text_line({F::exponent(model.weight_data.chi_square)}), 12, x, y);

    const ModelControl& control = model.model_control;
    // The left table runs up to the retina, the right one comes back from the last surface. With
    // retina_index 7 and surface_count 12 that is 1 to 7, then 12 down to 8.
    draw_surface_table(model, 0.2f, 1, control.retina_index, 1);
    if (control.retina_index < control.surface_count)
        draw_surface_table(model, 0.6f, control.surface_count, control.retina_index + 1, -1);
}

void draw_distance_box(const Model& model) {
    set_pen_color(11);
    const Plane& object = model.plane_geometry.object_plane;
    constexpr float x = 0.01f;
    float y = 0.6f;
    // The sign of the position is dropped because the box shows a distance. 4 + 8 + 3 characters
    // give the length 15.
    draw_text_line(format_text_line({F::label("Dist"), F::fixed(std::fabs(object.position), 8, 1),
                                     F::label(" mm")}),
                   15, x, y);
    y -= 0.4f;
    draw_text_line(
        format_text_line({F::label("Size"), F::fixed(object.size, 8, 2), F::label(" mm")}), 15, x,
        y);
}

void draw_caption(const Model& model) {
    set_pen_color(13);
    std::string stem = model.element_names.file_stem;
    // Works on a copy brought to exactly 20 characters: a short stem gets blanks, a long one is
    // cut.
    stem.resize(20, ' ');
    for (char& c : stem) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    constexpr float x = 0.01f;
    float y = 0.7f;
    draw_text_line(format_text_line({F::text_in("Eye ray tracing", 15)}), 15, x, y);
    y -= 0.3f;
    draw_text_line(format_text_line({F::label("optics model   ")}), 15, x, y);
    y -= 0.3f;
    // The first two labels take 9 of the 15 characters, which leaves 6 for the stem.
    draw_text_line(format_text_line({F::label("05.03.94"), F::label(" "), F::label(stem)}), 15, x,
                   y);
}

} // namespace ziv
