/*
 * Lays out the front end's dialogs and carries their values between the model and a transfer
 * record. An editable group of values has a function that builds the dialog, one that formats the
 * model's values into a record and one that reads an accepted record back. These agree by position
 * only: record entry i belongs to the i-th input line, check box group or radio group inserted,
 * while static texts, labels and buttons take no entry. Adding or moving a field therefore means
 * changing the layout, the transfer and the store function together. Numbers travel as texts, and
 * box and button states as 16-bit words.
 */
#include "frontend/dialogs.h"

#include "frontend/field_values.h"

#include "tui/command_set.h"

#include <cmath>

namespace ziv::frontend {

using tui::Rect;

namespace {

// An input line for a number and, after it, its label on the row above.
void add_number(tui::Dialog& d, std::string label_text, Rect r, const char* mask) {
    // The line goes in first because the label takes its address. The label occupies the row above
    // r, so that row has to be left free by the layout.
    auto& line = d.insert<tui::InputLine>(r, field_length, tui::PictureMask(mask));
    d.insert<tui::Label>(Rect{r.left, r.top - 1, r.right, r.top}, std::move(label_text), &line);
}

void add_static(tui::Dialog& d, std::string text, Rect r) {
    d.insert<tui::StaticText>(r, std::move(text));
}

void add_buttons(tui::Dialog& d, int left, int top) {
    // The pair takes 22 columns and 2 rows from (left, top): two buttons 10 wide with a gap of 2.
    // With left = 33 it ends at column 55 of a 59 wide dialog.
    d.insert<tui::Button>(Rect{left, top, left + 10, top + 2}, "OK", tui::cm_ok, true);
    d.insert<tui::Button>(Rect{left + 12, top, left + 22, top + 2}, "Cancel", tui::cm_cancel,
                          false);
}

DialogPtr new_dialog(int w, int h, std::string title) {
    return std::make_unique<tui::Dialog>(Rect{0, 0, w, h}, std::move(title));
}

// Four decimals, the default of format_field_value. Accepting a dialog stores what its texts say,
// so a model value of 7.80004 goes out as "7.8000" and comes back as 7.8 even if the field was not
// edited.
std::string f(double v) {
    return format_field_value(v);
}
// An entry that is missing, empty, a word or not a number gives 0.0, because field_at falls back
// to the empty text and the parser turns that into zero.
double value_at(const TransferRecord& r, std::size_t i) {
    return parse_field_value(field_at(r, i));
}

} // namespace

// An index past the end gives the empty text too, so a record that is too short reads as zeros
// instead of failing.
std::string field_at(const TransferRecord& r, std::size_t i) {
    if (i < r.size())
        if (const auto* s = std::get_if<std::string>(&r[i]))
            return *s;
    return {};
}

// The fallback 0 is also a valid state: no box ticked, or the first radio button chosen.
std::uint16_t word_at(const TransferRecord& r, std::size_t i) {
    if (i < r.size())
        if (const auto* w = std::get_if<std::uint16_t>(&r[i]))
            return *w;
    return 0;
}

DialogPtr make_object_parameters_dialog() {
    auto d = new_dialog(59, 14, "Object parameters");
    add_static(*d, "Object plane", {2, 2, 57, 3});
    add_number(*d, "Position [mm]", {2, 4, 16, 5}, signed_7_mask);
    add_number(*d, "Size [mm]", {17, 4, 31, 5}, unsigned_7_mask);
    add_number(*d, "Centre [mm]", {32, 4, 44, 5}, signed_7_mask);
    add_number(*d, "Angle [deg]", {45, 4, 57, 5}, signed_3_mask);
    add_static(*d, "Picture plane", {2, 6, 57, 7});
    // The picture plane has no position field of its own. Its row starts under "Size", and this
    // field is record entry 4.
    add_number(*d, "Size [mm]", {17, 8, 31, 9}, unsigned_7_mask);
    add_number(*d, "Centre [mm]", {32, 8, 44, 9}, signed_7_mask);
    add_number(*d, "Angle [deg]", {45, 8, 57, 9}, signed_3_mask);
    add_buttons(*d, 33, 11);
    return d;
}

TransferRecord object_parameters_transfer(const ModelState& m) {
    const PlaneRecord &o = m.object_plane, &p = m.picture_plane;
    return {f(o.position), f(o.size), f(o.centre), f(o.angle), f(p.size), f(p.centre), f(p.angle)};
}

void store_object_parameters(ModelState& m, const TransferRecord& r) {
    m.object_plane.position = value_at(r, 0);
    m.object_plane.size = value_at(r, 1);
    m.object_plane.centre = value_at(r, 2);
    m.object_plane.angle = value_at(r, 3);
    m.picture_plane.size = value_at(r, 4);
    m.picture_plane.centre = value_at(r, 5);
    m.picture_plane.angle = value_at(r, 6);
    // The dialog has one position for both planes, so the picture plane takes the one just stored.
    // This has to stay after the assignment from entry 0: entering -500 sets both planes to -500.
    m.picture_plane.position = m.object_plane.position;
}

DialogPtr make_iris_dialog() {
    auto d = new_dialog(59, 9, "Iris parameters");
    add_number(*d, "Position [mm]", {2, 3, 16, 4}, signed_7_mask);
    add_number(*d, "Radius [mm]", {17, 3, 31, 4}, unsigned_4_mask);
    add_number(*d, "Centre [mm]", {32, 3, 44, 4}, signed_7_mask);
    add_number(*d, "Angle [deg]", {45, 3, 57, 4}, signed_3_mask);
    add_buttons(*d, 33, 6);
    return d;
}

TransferRecord iris_transfer(const ModelState& m) {
    const IrisRecord& i = m.iris_parameters;
    return {f(i.position), f(i.radius), f(i.centre), f(i.angle)};
}

void store_iris(ModelState& m, const TransferRecord& r) {
    // The whole record is replaced in brace order, so the four values have to follow the member
    // order of IrisRecord as well as the field order of the dialog.
    m.iris_parameters = {value_at(r, 0), value_at(r, 1), value_at(r, 2), value_at(r, 3)};
}

DialogPtr make_interpretation_iris_dialog() {
    auto d = new_dialog(44, 9, "Iris parameters in interpret. eye");
    add_number(*d, "Position [mm]", {2, 3, 16, 4}, signed_7_mask);
    add_number(*d, "Centre [mm]", {17, 3, 29, 4}, signed_7_mask);
    add_number(*d, "Angle [deg]", {30, 3, 42, 4}, signed_3_mask);
    add_buttons(*d, 18, 6);
    return d;
}

TransferRecord interpretation_iris_transfer(const ModelState& m) {
    // The radius is left out here and in the dialog, so the centre is entry 1 and not entry 2 as
    // in iris_transfer.
    const IrisRecord& i = m.interpretation_iris_parameters;
    return {f(i.position), f(i.centre), f(i.angle)};
}

void store_interpretation_iris(ModelState& m, const TransferRecord& r) {
    // Assigned member by member, unlike store_iris, so that the radius, which the dialog does not
    // show, keeps its value.
    IrisRecord& i = m.interpretation_iris_parameters;
    i.position = value_at(r, 0);
    i.centre = value_at(r, 1);
    i.angle = value_at(r, 2);
}

DialogPtr make_weight_dialog() {
    auto d = new_dialog(31, 9, "Weight parameters");
    add_number(*d, "Radius [mm]", {2, 3, 16, 4}, unsigned_4_mask);
    add_number(*d, "Angle [deg]", {17, 3, 29, 4}, signed_3_mask);
    add_buttons(*d, 5, 6);
    return d;
}

TransferRecord weight_transfer(const ModelState& m) {
    return {f(m.weight_parameters.radius), f(m.weight_parameters.angle)};
}

void store_weight(ModelState& m, const TransferRecord& r) {
    // Radius first, then angle: the order of the dialog's fields and of weight_transfer.
    m.weight_parameters = {value_at(r, 0), value_at(r, 1)};
}

DialogPtr make_surface_dialog(const TitleRecord& titles, int count) {
    // Only 2 and 4 surfaces have a fitting height. The last field row is 8 or 16, and the buttons
    // go to row 11 or 19.
    const int h = count == 4 ? 22 : 14;
    auto d = new_dialog(74, h, titles.title);
    for (int i = 1; i <= count; ++i) {
        // Each surface takes four rows: for i = 1 the caption is in row 2, the labels in row 3 and
        // the fields in row 4; for i = 2 they are in rows 6, 7 and 8.
        const int y = 4 * i;
        std::size_t c = static_cast<std::size_t>(i - 1);
        // A title record with fewer captions than surfaces leaves the remaining caption rows
        // blank.
        add_static(*d, c < titles.captions.size() ? titles.captions[c] : std::string(),
                   {2, y - 2, 72, y - 1});
        add_number(*d, "Position [mm]", {2, y, 16, y + 1}, signed_7_mask);
        add_number(*d, "Radius [mm]", {17, y, 31, y + 1}, signed_7_mask);
        add_number(*d, "Refr. index", {32, y, 46, y + 1}, index_mask);
        add_number(*d, "Centre [mm]", {47, y, 59, y + 1}, signed_7_mask);
        add_number(*d, "Angle [deg]", {60, y, 72, y + 1}, signed_3_mask);
    }
    add_buttons(*d, 48, h - 3);
    return d;
}

TransferRecord surfaces_transfer(const SurfaceRecord* surfaces, int count) {
    TransferRecord r;
    for (int i = 0; i < count; ++i) {
        const SurfaceRecord& s = surfaces[i];
        // Five entries per surface, in the order in which make_surface_dialog adds the fields: two
        // surfaces give 10 entries and four give 20.
        for (double v : {s.position, s.radius, s.refractive_index, s.centre, s.angle})
            r.push_back(f(v));
    }
    return r;
}

void store_surfaces(SurfaceRecord* surfaces, int count, const TransferRecord& r) {
    for (int i = 0; i < count; ++i) {
        // First entry of this surface's group of five: the second surface, i = 1, reads entries 5
        // to 9.
        const std::size_t b = 5 * static_cast<std::size_t>(i);
        surfaces[i] = {value_at(r, b), value_at(r, b + 1), value_at(r, b + 2), value_at(r, b + 3),
                       value_at(r, b + 4)};
    }
}

DialogPtr make_retina_dialog(const TitleRecord& titles) {
    auto d = new_dialog(59, 10, titles.title);
    // The caption row stays blank when the title record has no captions.
    add_static(*d, titles.captions.empty() ? std::string() : titles.captions[0], {2, 2, 57, 3});
    add_number(*d, "Position [mm]", {2, 4, 16, 5}, signed_7_mask);
    add_number(*d, "Radius [mm]", {17, 4, 31, 5}, signed_7_mask);
    add_number(*d, "Centre [mm]", {32, 4, 44, 5}, signed_7_mask);
    add_number(*d, "Angle [deg]", {45, 4, 57, 5}, signed_3_mask);
    add_buttons(*d, 33, 7);
    return d;
}

TransferRecord retina_transfer(const SurfaceRecord& retina) {
    // Four entries, not the five of surfaces_transfer: the retina dialog has no field for the
    // refractive index.
    return {f(retina.position), f(retina.radius), f(retina.centre), f(retina.angle)};
}

void store_retina(SurfaceRecord& retina, const TransferRecord& r) {
    // Set member by member so that the refractive index of the retina, which is not in the dialog,
    // survives an edit.
    retina.position = value_at(r, 0);
    retina.radius = value_at(r, 1);
    retina.centre = value_at(r, 2);
    retina.angle = value_at(r, 3);
}

DialogPtr make_lens_system_dialog() {
    auto d = new_dialog(56, 14, "Lens system");
    // The group's word has one bit per box in the order of this list: bits 0 to 4 for the lenses
    // and bit 5 for the contact lens. Reordering the list changes what lens_system_transfer and
    // lens_system_presence have to do.
    auto& lenses = d->insert<tui::CheckBoxes>(
        Rect{4, 3, 24, 9}, std::vector<std::string>{"Lens ~1~", "Lens ~2~", "Lens ~3~", "Lens ~4~",
                                                    "Lens ~5~", "~C~ontact lens"});
    d->insert<tui::Label>(Rect{4, 2, 24, 3}, "Lens configuration", &lenses);
    auto& eye = d->insert<tui::RadioButtons>(
        Rect{27, 3, 52, 6},
        std::vector<std::string>{"~E~ye lens", "~A~rtificial eye lens", "~N~one"});
    d->insert<tui::Label>(Rect{27, 2, 52, 3}, "Eye lens configuration", &eye);
    add_buttons(*d, 30, 11);
    return d;
}

// An element counts as present when its menu command is enabled. With lenses 1 and 3 and the
// contact lens present, the first word is 1 + 4 + 32 = 37.
TransferRecord lens_system_transfer(const tui::CommandSet& presence) {
    std::uint16_t lenses = 0;
    // Relies on the five lens commands having consecutive numbers from cm_lens_1 on.
    for (int i = 0; i < 5; ++i)
        if (presence.has(cm_lens_1 + i))
            lenses |= static_cast<std::uint16_t>(1u << i);
    if (presence.has(cm_contact_lens))
        lenses |= 1u << 5;
    // The second word is the index of the radio button. If both eye lens commands were enabled,
    // the natural lens would win; with neither, "None" is chosen.
    std::uint16_t eye = presence.has(cm_eye_lens)              ? 0
                        : presence.has(cm_artificial_eye_lens) ? 1
                                                               : 2;
    return {lenses, eye};
}

tui::CommandSet lens_system_presence(const TransferRecord& r) {
    // Inverse of lens_system_transfer: 37 in the first word enables lenses 1 and 3 and the contact
    // lens. The set holds only what is to be enabled, so the caller has to disable the other
    // presence commands itself.
    tui::CommandSet s;
    const std::uint16_t lenses = word_at(r, 0);
    for (int i = 0; i < 5; ++i)
        if (lenses & (1u << i))
            s.enable(cm_lens_1 + i);
    if (lenses & (1u << 5))
        s.enable(cm_contact_lens);
    // At most one of the two eye lens commands is enabled, and any word other than 0 or 1 means no
    // eye lens.
    switch (word_at(r, 1)) {
    case 0:
        s.enable(cm_eye_lens);
        break;
    case 1:
        s.enable(cm_artificial_eye_lens);
        break;
    default:
        break;
    }
    return s;
}

DialogPtr make_options_dialog() {
    auto d = new_dialog(56, 20, "Options");
    // Each box is a group of its own and so has its own word in the record, with its state in bit
    // 0. The three calls below make entries 0 to 2; the ray count and the optimize target follow
    // as 3 and 4.
    auto one_box = [&](Rect r, const char* item, const char* caption) {
        auto& box = d->insert<tui::CheckBoxes>(r, std::vector<std::string>{item});
        d->insert<tui::Label>(Rect{r.left, r.top - 1, r.right, r.top}, caption, &box);
    };
    one_box({4, 3, 24, 4}, "lens power", "~I~nput");
    one_box({4, 7, 24, 8}, "object", "~D~isplay");
    one_box({4, 10, 24, 11}, "interpret. eye", "~U~se");
    auto& rays = d->insert<tui::InputLine>(Rect{4, 14, 24, 15}, field_length,
                                           tui::PictureMask(ray_count_mask));
    d->insert<tui::Label>(Rect{4, 13, 24, 14}, "~N~umber of rays", &rays);
    auto& target = d->insert<tui::RadioButtons>(
        Rect{27, 7, 52, 15},
        std::vector<std::string>{"eye lens", "lens", "two lenses", "contact lens",
                                 "lens & contact lens", "artificial eye lens", "inner refr. index",
                                 "retina position"});
    d->insert<tui::Label>(Rect{27, 6, 52, 7}, "~O~ptimize", &target);
    add_buttons(*d, 30, 17);
    return d;
}

TransferRecord options_transfer(const ModelState& m) {
    // The model's flags may hold any nonzero word, but the box looks at bit 0. A flag of 2 passed
    // on unchanged would show as not ticked, so it becomes 1.
    auto bit = [](std::uint16_t w) { return static_cast<std::uint16_t>(w != 0 ? 1 : 0); };
    return {bit(m.input_lens_power), bit(m.display_object), bit(m.use_interpretation_eye),
            format_whole_number(m.number_of_rays), m.optimize_target};
}

void store_options(ModelState& m, const TransferRecord& r) {
    m.input_lens_power = word_at(r, 0) & 1u;
    m.display_object = word_at(r, 1) & 1u;
    m.use_interpretation_eye = word_at(r, 2) & 1u;
    // An empty field is stored as 0, since parse_whole_number gives 0 for text without digits.
    m.number_of_rays = parse_whole_number(field_at(r, 3));
    m.optimize_target = word_at(r, 4);
}

DialogPtr make_standard_eye_dialog() {
    auto d = new_dialog(41, 10, "Gullstrand eye parameters");
    // The chosen index, 0 for near and 1 for far, is the dialog's whole record. No transfer
    // function exists for it: apply_standard_eye builds the single word itself.
    auto& state = d->insert<tui::RadioButtons>(
        Rect{10, 3, 31, 5}, std::vector<std::string>{"~N~ear [102.3 mm]", "~F~ar  [infinity]"});
    d->insert<tui::Label>(Rect{10, 2, 31, 3}, "Accommodation", &state);
    add_buttons(*d, 15, 7);
    return d;
}

DialogPtr make_universal_dialog() {
    auto d = new_dialog(41, 14, "Universal parameters");
    add_static(*d, "Accommodation of eye lens", {4, 2, 37, 3});
    add_number(*d, "Parameter [Near=0, Far=1]", {4, 4, 37, 5}, parameter_mask);
    add_static(*d, "Centre and angle of rotation", {4, 6, 37, 7});
    add_number(*d, "Centre [mm]", {4, 8, 19, 9}, signed_7_mask);
    add_number(*d, "Angle [deg]", {22, 8, 37, 9}, signed_3_mask);
    add_buttons(*d, 15, 11);
    return d;
}

TransferRecord universal_transfer(const UniversalRecord& u) {
    // The accommodation parameter gets six decimals because its mask admits six. With the usual
    // four, 0.123456 would turn into 0.1235 on accepting the dialog.
    return {format_field_value(u.accommodation_parameter, 6), f(u.centre), f(u.angle)};
}

void store_universal(UniversalRecord& u, const TransferRecord& r) {
    u = {value_at(r, 0), value_at(r, 1), value_at(r, 2)};
}

namespace {

// Common first row of the two power dialogs, and so entries 0 to 3 of both records. What each
// dialog adds after it starts at entry 4.
void add_power_row(tui::Dialog& d) {
    add_number(d, "Position [mm]", {2, 4, 17, 5}, signed_7_mask);
    add_number(d, "Power [dpt]", {18, 4, 33, 5}, signed_4_mask);
    add_number(d, "Refr. index", {34, 4, 49, 5}, index_mask);
    add_number(d, "Thickness [mm]", {50, 4, 65, 5}, unsigned_4_mask);
}

// An undefined power is shown as an empty field.
std::string power_text(double power) {
    // The test is needed because the formatter replaces a value that is not finite by zero, which
    // would look like a real power of 0.0000.
    return std::isfinite(power) ? f(power) : std::string();
}

} // namespace

DialogPtr make_symmetrical_lens_dialog() {
    auto d = new_dialog(67, 13, "Lens parameters");
    add_static(*d, "Symmetrical lens", {2, 2, 65, 3});
    add_power_row(*d);
    add_number(*d, "Centre [mm]", {34, 7, 49, 8}, signed_7_mask);
    add_number(*d, "Angle [deg]", {50, 7, 65, 8}, signed_3_mask);
    add_buttons(*d, 41, 10);
    return d;
}

TransferRecord symmetrical_lens_transfer(const TwoSurfaces& lens) {
    // The model keeps surfaces, not a power, so the values shown are worked out from the two
    // surfaces each time the dialog opens.
    LensPowerValues v = lens_power_of(lens);
    return {f(v.position),  power_text(v.power), f(v.refractive_index),
            f(v.thickness), f(v.centre),         f(v.angle)};
}

bool store_symmetrical_lens(TwoSurfaces& lens, const TransferRecord& r) {
    LensPowerValues v;
    v.position = value_at(r, 0);
    // A power field left empty arrives here as 0.0, and the builder decides whether that gives a
    // lens.
    v.power = value_at(r, 1);
    v.refractive_index = value_at(r, 2);
    v.thickness = value_at(r, 3);
    v.centre = value_at(r, 4);
    v.angle = value_at(r, 5);
    return build_symmetrical_lens(lens, v);
}

DialogPtr make_contact_lens_dialog() {
    auto d = new_dialog(67, 13, "Contact lens parameters");
    add_static(*d, "Contact lens", {2, 2, 65, 3});
    add_power_row(*d);
    // There is no centre field here, so the angle is entry 4, where the symmetrical lens has its
    // centre.
    add_number(*d, "Angle [deg]", {50, 7, 65, 8}, signed_3_mask);
    add_buttons(*d, 41, 10);
    return d;
}

TransferRecord contact_lens_transfer(const TwoSurfaces& lens) {
    LensPowerValues v = lens_power_of(lens);
    return {f(v.position), power_text(v.power), f(v.refractive_index), f(v.thickness), f(v.angle)};
}

bool store_contact_lens(TwoSurfaces& lens, const SurfaceRecord& cornea_front,
                        const TransferRecord& r) {
    LensPowerValues v;
    v.position = value_at(r, 0);
    v.power = value_at(r, 1);
    v.refractive_index = value_at(r, 2);
    v.thickness = value_at(r, 3);
    v.angle = value_at(r, 4);
    // The front surface of the cornea goes to the builder as well, beside the values from the
    // dialog. The result is passed on so that the caller can report values that give no lens.
    return build_contact_lens(lens, v, cornea_front);
}

DialogPtr make_about_dialog() {
    auto d = new_dialog(44, 22, "About");
    const char* lines[] = {
        "ZIVMENU",
        "",
        "Geometric ray tracing",
        "through a model of the human eye",
        "",
        "Edit the model in the menus,",
        "then start a computation:",
        "",
        "  F1  lens system view    (ZIV1)",
        "  F2  ray tracer          (ZIV2)",
        "  F3  optimizer           (ZIV3)",
        "",
        "The model goes to ZIV.PAR in the",
        "current directory before each run.",
        "",
        "F10 opens the menu, Alt-X ends.",
    };
    int row = 2;
    // The 16 lines fill rows 2 to 17 and the button starts in row 19, so only one more line fits
    // before the button and the height have to move. Texts have 38 columns.
    for (const char* l : lines) {
        add_static(*d, l, {3, row, 41, row + 1});
        ++row;
    }
    d->insert<tui::Button>(Rect{3, 19, 13, 21}, "OK", tui::cm_ok, true);
    return d;
}

} // namespace ziv::frontend
