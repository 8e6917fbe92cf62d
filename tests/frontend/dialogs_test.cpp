/*
 * Dialog geometry is compared with tables, and then the way values travel between the model and
 * the dialogs is checked. The layout tests walk through a dialog's controls in insertion order,
 * which is also the order of the fields. The transfer tests build a record from the model,
 * overwrite some slots as a user would, store the record and compare the model. Numbers pass
 * through text with a fixed number of decimals, so storing a record rounds them even if no slot
 * was edited. Values that have no field in a dialog must come through a store unchanged.
 */
#include "frontend/dialogs.h"

#include "frontend/field_values.h"

#include <gtest/gtest.h>

namespace ziv::frontend {
namespace {

using tui::Rect;

// One expected input line. The bounds are left, top, right and bottom, and the bottom is one more
// than the top for a field of one row.
struct FieldSpec {
    const char* label;
    Rect bounds;
    const char* mask;
};

// The input lines of a dialog in insertion order, each followed by its label one row above
// with the same columns; then the buttons.
void expect_layout(const tui::Dialog& d, int w, int h, const std::vector<FieldSpec>& fields,
                   Rect ok) {
    // The title is added to the message because many dialogs share this helper. A failed ASSERT in
    // here leaves just the helper, and the calling test goes on with its next dialog.
    EXPECT_EQ(d.bounds(), (Rect{0, 0, w, h})) << d.title();
    std::vector<const tui::InputLine*> lines;
    std::vector<const tui::Button*> buttons;
    for (std::size_t i = 0; i < d.controls().size(); ++i) {
        const tui::Control* c = d.controls()[i].get();
        if (const auto* l = dynamic_cast<const tui::InputLine*>(c)) {
            lines.push_back(l);
            // This stops the helper before it reads past the end when an input line is the last
            // control.
            ASSERT_LT(i + 1, d.controls().size());
            const auto* lab = dynamic_cast<const tui::Label*>(d.controls()[i + 1].get());
            ASSERT_NE(lab, nullptr);
            // The link must lead to this very input line, since a label with the right text and
            // place could still belong to another field.
            EXPECT_EQ(lab->link(), l);
            Rect b = l->bounds();
            EXPECT_EQ(lab->bounds(), (Rect{b.left, b.top - 1, b.right, b.top}));
            // A dialog with too many fields must not index past the table; the wrong count is
            // reported after the loop.
            if (lines.size() <= fields.size()) {
                EXPECT_EQ(lab->text(), fields[lines.size() - 1].label);
            }
        }
        if (const auto* b = dynamic_cast<const tui::Button*>(c))
            buttons.push_back(b);
    }
    // The count has to match before the loop below uses the same index for both lists.
    ASSERT_EQ(lines.size(), fields.size()) << d.title();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(lines[i]->bounds(), fields[i].bounds) << d.title() << " field " << i;
        EXPECT_EQ(lines[i]->mask()->text(), fields[i].mask) << d.title() << " field " << i;
        EXPECT_EQ(lines[i]->max_length(), 20u);
    }
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->title(), "OK");
    EXPECT_TRUE(buttons[0]->is_default());
    EXPECT_EQ(buttons[0]->command(), tui::cm_ok);
    EXPECT_EQ(buttons[0]->bounds(), ok);
    EXPECT_EQ(buttons[1]->title(), "Cancel");
    EXPECT_EQ(buttons[1]->command(), tui::cm_cancel);
    // Cancel has the size of OK and stands 12 columns further right, so OK at 33 to 43 puts Cancel
    // at 45 to 55.
    EXPECT_EQ(buttons[1]->bounds(), (Rect{ok.left + 12, ok.top, ok.right + 12, ok.bottom}));
    // Cancel must be the last control, so nothing may be inserted after the buttons.
    EXPECT_EQ(d.controls().back().get(), buttons[1]);
}

TEST(DialogLayout, FieldDialogs) {
    // The second row, for the picture plane, has one field fewer because its position follows the
    // object plane.
    expect_layout(*make_object_parameters_dialog(), 59, 14,
                  {{"Position [mm]", {2, 4, 16, 5}, signed_7_mask},
                   {"Size [mm]", {17, 4, 31, 5}, unsigned_7_mask},
                   {"Centre [mm]", {32, 4, 44, 5}, signed_7_mask},
                   {"Angle [deg]", {45, 4, 57, 5}, signed_3_mask},
                   {"Size [mm]", {17, 8, 31, 9}, unsigned_7_mask},
                   {"Centre [mm]", {32, 8, 44, 9}, signed_7_mask},
                   {"Angle [deg]", {45, 8, 57, 9}, signed_3_mask}},
                  {33, 11, 43, 13});
    // The radius of the iris takes an unsigned mask, whereas the surface radii below are signed
    // because the sign gives the direction of the curvature.
    expect_layout(*make_iris_dialog(), 59, 9,
                  {{"Position [mm]", {2, 3, 16, 4}, signed_7_mask},
                   {"Radius [mm]", {17, 3, 31, 4}, unsigned_4_mask},
                   {"Centre [mm]", {32, 3, 44, 4}, signed_7_mask},
                   {"Angle [deg]", {45, 3, 57, 4}, signed_3_mask}},
                  {33, 6, 43, 8});
    // There is no radius field here, so storing this dialog must leave the radius in the model as
    // it is.
    expect_layout(*make_interpretation_iris_dialog(), 44, 9,
                  {{"Position [mm]", {2, 3, 16, 4}, signed_7_mask},
                   {"Centre [mm]", {17, 3, 29, 4}, signed_7_mask},
                   {"Angle [deg]", {30, 3, 42, 4}, signed_3_mask}},
                  {18, 6, 28, 8});
    expect_layout(*make_weight_dialog(), 31, 9,
                  {{"Radius [mm]", {2, 3, 16, 4}, unsigned_4_mask},
                   {"Angle [deg]", {17, 3, 29, 4}, signed_3_mask}},
                  {5, 6, 15, 8});
    // The retina has no field for the refractive index, which makes it one field shorter than a
    // row of the surface dialogs.
    expect_layout(*make_retina_dialog(retina_titles), 59, 10,
                  {{"Position [mm]", {2, 4, 16, 5}, signed_7_mask},
                   {"Radius [mm]", {17, 4, 31, 5}, signed_7_mask},
                   {"Centre [mm]", {32, 4, 44, 5}, signed_7_mask},
                   {"Angle [deg]", {45, 4, 57, 5}, signed_3_mask}},
                  {33, 7, 43, 9});
    expect_layout(*make_universal_dialog(), 41, 14,
                  {{"Parameter [Near=0, Far=1]", {4, 4, 37, 5}, parameter_mask},
                   {"Centre [mm]", {4, 8, 19, 9}, signed_7_mask},
                   {"Angle [deg]", {22, 8, 37, 9}, signed_3_mask}},
                  {15, 11, 25, 13});
}

TEST(DialogLayout, SurfaceAndPowerDialogs) {
    for (int count : {2, 4}) {
        std::vector<FieldSpec> fields;
        for (int i = 1; i <= count; ++i) {
            int y = 4 * i;
            fields.push_back({"Position [mm]", {2, y, 16, y + 1}, signed_7_mask});
            fields.push_back({"Radius [mm]", {17, y, 31, y + 1}, signed_7_mask});
            fields.push_back({"Refr. index", {32, y, 46, y + 1}, index_mask});
            fields.push_back({"Centre [mm]", {47, y, 59, y + 1}, signed_7_mask});
            fields.push_back({"Angle [deg]", {60, y, 72, y + 1}, signed_3_mask});
        }
        auto d = make_surface_dialog(count == 2 ? lens_titles : eye_lens_titles, count);
        // The height grows with the rows, 14 for two surfaces and 22 for four, and the buttons
        // stay three lines above the bottom edge, at 11 and 19.
        expect_layout(*d, 74, count == 2 ? 14 : 22, fields,
                      count == 2 ? Rect{48, 11, 58, 13} : Rect{48, 19, 58, 21});
        // The captions stand two rows above each surface row.
        const auto* caption = dynamic_cast<const tui::StaticText*>(d->controls()[0].get());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->bounds(), (Rect{2, 2, 72, 3}));
    }
    // Both power dialogs begin with this row; they differ in what follows it.
    const std::vector<FieldSpec> power_row = {{"Position [mm]", {2, 4, 17, 5}, signed_7_mask},
                                              {"Power [dpt]", {18, 4, 33, 5}, signed_4_mask},
                                              {"Refr. index", {34, 4, 49, 5}, index_mask},
                                              {"Thickness [mm]", {50, 4, 65, 5}, unsigned_4_mask}};
    auto sym = power_row;
    sym.push_back({"Centre [mm]", {34, 7, 49, 8}, signed_7_mask});
    sym.push_back({"Angle [deg]", {50, 7, 65, 8}, signed_3_mask});
    expect_layout(*make_symmetrical_lens_dialog(), 67, 13, sym, {41, 10, 51, 12});
    // The contact lens gets an angle but no centre field, because its surfaces keep their own
    // centres when it is stored.
    auto contact = power_row;
    contact.push_back({"Angle [deg]", {50, 7, 65, 8}, signed_3_mask});
    expect_layout(*make_contact_lens_dialog(), 67, 13, contact, {41, 10, 51, 12});
    EXPECT_EQ(make_contact_lens_dialog()->title(), "Contact lens parameters");
    EXPECT_EQ(make_symmetrical_lens_dialog()->title(), "Lens parameters");
}

TEST(DialogTransfer, ObjectParametersRoundAndThePicturePlaneFollows) {
    ModelState m = initial_model_state();
    // The extra decimals show the rounding: the field text is 13.1235, and that is what comes
    // back.
    m.picture_plane.centre = 13.123456;
    // This value has no field and must be overwritten by the object plane's position.
    m.picture_plane.position = 99;
    auto r = object_parameters_transfer(m);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(field_at(r, 0), "-102.3000");
    // Slots hold either text or a 16-bit word, so the tests spell out the type of the value they
    // put in.
    r[0] = std::string("-50");
    r[1] = std::string(""); // an emptied size is stored as 0
    store_object_parameters(m, r);
    EXPECT_EQ(m.object_plane, (PlaneRecord{-50, 0, 13, 0}));
    // The position -50 comes from the object plane, the size 50 is unchanged, and the centre went
    // through the four-decimal text.
    EXPECT_EQ(m.picture_plane, (PlaneRecord{-50, 50, 13.1235, 0}));
}

TEST(DialogTransfer, SurfacesRoundTripInFieldOrder) {
    ModelState m = initial_model_state();
    // The field text is 2.6550, so a store without any edit brings the radius to 2.655.
    m.eye_lens_surfaces[2].radius = 2.655049;
    // Surfaces are counted from 1, so the pointer starts at element 1. Four surfaces with five
    // values give the 20 slots.
    auto r = surfaces_transfer(&m.eye_lens_surfaces[1], 4);
    ASSERT_EQ(r.size(), 20u);
    // Slot 5 is the position of the second surface, since slots 0 to 4 belong to the first; slot
    // 19 is the angle of the fourth.
    EXPECT_EQ(field_at(r, 5), "3.8725");
    EXPECT_EQ(field_at(r, 19), "0.0000");
    store_surfaces(&m.eye_lens_surfaces[1], 4, r);
    EXPECT_EQ(m.eye_lens_surfaces[2].radius, 2.655);
    EXPECT_EQ(m.eye_lens_surfaces[1], gullstrand_eye_lens[0][1]);

    // The refractive index is set to an odd value because the retina record does not carry it: the
    // store must change the radius and leave 0.7 alone.
    m.retina_surface.refractive_index = 0.7;
    auto rr = retina_transfer(m.retina_surface);
    ASSERT_EQ(rr.size(), 4u);
    rr[1] = std::string("-12");
    store_retina(m.retina_surface, rr);
    EXPECT_EQ(m.retina_surface, (SurfaceRecord{24, -12, 0.7, 13, 0}));
}

TEST(DialogTransfer, IrisesAndWeight) {
    ModelState m = initial_model_state();
    // The radius is not part of the three slots, so 0.25 must still be there after the store.
    m.interpretation_iris_parameters.radius = 0.25;
    auto r = interpretation_iris_transfer(m);
    ASSERT_EQ(r.size(), 3u);
    r[2] = std::string("-5.5");
    store_interpretation_iris(m, r);
    EXPECT_EQ(m.interpretation_iris_parameters, (IrisRecord{3, 0.25, 13, -5.5}));
    auto w = weight_transfer(m);
    // An emptied number field counts as 0 and is not treated as "unchanged".
    w[0] = std::string("");
    store_weight(m, w);
    EXPECT_EQ(m.weight_parameters, (WeightRecord{0, 0}));
    auto i = iris_transfer(m);
    EXPECT_EQ(field_at(i, 1), "1.0000");
}

TEST(DialogTransfer, LensSystemWordsAndPresence) {
    tui::CommandSet presence{cm_lens_1 + 1, cm_contact_lens, cm_artificial_eye_lens};
    auto r = lens_system_transfer(presence);
    // Bits 0 to 4 of the first word are Lens 1 to Lens 5 and bit 5 is the contact lens, so Lens 2
    // with the contact lens gives 2 + 32 = 34.
    EXPECT_EQ(word_at(r, 0), (1u << 1) | (1u << 5));
    // The second word is the choice of eye lens: 0 is the natural one, 1 the artificial one and 2
    // none.
    EXPECT_EQ(word_at(r, 1), 1);
    EXPECT_EQ(word_at(lens_system_transfer(tui::CommandSet{cm_eye_lens}), 1), 0);
    EXPECT_EQ(word_at(lens_system_transfer(tui::CommandSet{}), 1), 2);

    // The way back: bits 0 and 5 with choice 2 give Lens 1 and the contact lens, and neither eye
    // lens.
    EXPECT_EQ(lens_system_presence({std::uint16_t{0b100001}, std::uint16_t{2}}),
              (tui::CommandSet{cm_lens_1, cm_contact_lens}));
    EXPECT_EQ(lens_system_presence({std::uint16_t{0b10000}, std::uint16_t{0}}),
              (tui::CommandSet{cm_lens_5, cm_eye_lens}));
}

TEST(DialogTransfer, OptionsNumberOfRaysAsAWholeNumber) {
    ModelState m = initial_model_state();
    auto r = options_transfer(m);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(word_at(r, 0), 1);
    EXPECT_EQ(field_at(r, 3), "20");
    // Leading zeros must not switch to octal, which would read this text as 16.
    r[3] = std::string("0020");
    r[2] = std::uint16_t{1};
    r[4] = std::uint16_t{6};
    store_options(m, r);
    EXPECT_EQ(m.number_of_rays, 20);
    EXPECT_EQ(m.use_interpretation_eye, 1);
    EXPECT_EQ(m.optimize_target, 6);
    r[3] = std::string("");
    // Slots 2 and 4 keep their words from the first store; this one tests just the emptied number.
    store_options(m, r);
    EXPECT_EQ(m.number_of_rays, 0);
}

TEST(DialogTransfer, UniversalParameterHasSixDecimals) {
    // Seven decimals in the parameter show that its field rounds to six, while the centre and the
    // angle keep the usual four.
    UniversalRecord u{0.1234567, 12, -3};
    auto r = universal_transfer(u);
    EXPECT_EQ(field_at(r, 0), "0.123457");
    EXPECT_EQ(field_at(r, 1), "12.0000");
    r[2] = std::string("");
    store_universal(u, r);
    EXPECT_EQ(u, (UniversalRecord{0.123457, 12, 0}));
}

} // namespace
} // namespace ziv::frontend
