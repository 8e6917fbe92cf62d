// The analysis picture shared by ZIV2 and ZIV3 (and the caption box of ZIV1): the object
// figure, the spot diagram of the traced bundles, the data table and the two corner boxes.
#pragma once

#include "optics/model.h"
#include "optics/sampling.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace ziv {

// ---- Fixed-layout texts ----------------------------------------------------------------

// One field of a fixed-layout text line; every field is right-justified in its width.
struct TextField {
    enum class Kind { label, fixed, exponent, integer, text } kind = Kind::label;
    std::string_view text; // label, text
    double value = 0.0;    // fixed, exponent
    int integer_value = 0; // integer
    int width = 0;         // fixed, integer, text (exponent: always 12)
    int decimals = 0;      // fixed

    // The text itself, nothing added.
    static TextField label(std::string_view t) { return {Kind::label, t, 0.0, 0, 0, 0}; }
    // Rounded to d decimals in w columns; no zero before the point; asterisks if too wide.
    static TextField fixed(double v, int w, int d) { return {Kind::fixed, {}, v, 0, w, d}; }
    // ".dddd" mantissa with "E", the sign and two exponent digits, in 12 columns.
    static TextField exponent(double v) { return {Kind::exponent, {}, v, 0, 12, 4}; }
    // A whole number in w columns.
    static TextField integer(int v, int w = 2) { return {Kind::integer, {}, 0.0, v, w, 0}; }
    // Blanks, then the text, in w columns.
    static TextField text_in(std::string_view t, int w) { return {Kind::text, t, 0.0, 0, w, 0}; }
};

constexpr int text_line_length = 80;

// The fields one after the other, without padding.
std::string format_text(std::initializer_list<TextField> fields);
// The same, filled with blanks to a text line of 80 characters.
std::string format_text_line(std::initializer_list<TextField> fields);

// Single field layouts (also used by format_text).
std::string format_fixed_field(double value, int width, int decimals);
std::string format_exponent_field(double value);

// ---- Image panel -----------------------------------------------------------------------

// Samples and traces the rays of every object point, draws their dots on the picture plane
// (with the retina outline or the angular scale bar) and sums chi_square.
void sample_and_trace_rays(Model& model, Sampling& sampling);
void draw_retina_outline(const Model& model);
void draw_spot_dots(const Model& model, const Sampling& sampling);
void draw_angular_scale_bar(const Model& model);

// The row of the angular scale bar for an object plane: its label and length [mm].
struct ScaleBarStep {
    std::string_view label;
    float length = 0.0f;
};
ScaleBarStep choose_scale_bar_step(double object_size, double object_distance);

// ---- Analysis panels -------------------------------------------------------------------

// Each draws into the view area and world window that the caller set.
void draw_object_pattern(const Model& model);
void draw_data_table(const Model& model);
void draw_distance_box(const Model& model);
void draw_caption(const Model& model);

// ---- The analysis pass -----------------------------------------------------------------

// normal: the object and image panels side by side over the data table; overlay: the object
// figure and the spots in one full-screen view, no data table.
enum class PanelLayout { normal, overlay };

// The view fraction of the object and image panels' bottom edge (241/351 in single precision).
constexpr float panel_fraction = 0.6866097f;

// Half sizes of the picture's world windows.
double image_panel_half_width(const Model& model);
double overlay_half_height(const Model& model);

// A model whose picture has a world window of zero width or height (no retina, object size
// 0, a retina radius of 0, or values that are not finite) ends the program in text mode with
// one "Error: ..." line and exit code 1. Call after reading, before graphics_open.
void check_drawable(const Model& model);
// The message check_drawable would stop with, empty for a drawable model.
std::string drawable_fault(const Model& model);

// One drawing pass: graphics_open, the panels of the layout, graphics_close (waits for Enter).
void analysis_pass(Model& model, Sampling& sampling, PanelLayout layout);

} // namespace ziv
