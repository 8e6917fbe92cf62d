/*
 * Feeds edited example parameter texts through the parser and compares the panel layout chosen for
 * each resulting model, so the choice is tested without starting the ray tracer as a process.
 */
#include "example_files.h"
#include "optics/parameter_reader.h"
#include "programs/ray_tracer/ray_tracer.h"

#include <gtest/gtest.h>

#include <string>

using namespace ziv;

namespace {

using test_support::example_text;
using test_support::with_options;

Model parse(const std::string& text) {
    Model m;
    m.element_names.file_stem = "ziv" + std::string(17, ' ');
    parse_parameter_text(m, "ZIV.PAR", text, ObjectFigure::grid(24));
    return m;
}

TEST(PanelLayoutChoice, OverlayOnlyForObjectDisplayOneWithTheInterpretationEye) {
    const std::string eye = example_text("interpretation-eye/ZIV.PAR");
    const std::string fresh = example_text("ZIV.PAR");
    EXPECT_EQ(ray_tracer_layout(parse(with_options(eye, "1 0 20"))), PanelLayout::overlay);
    EXPECT_EQ(ray_tracer_layout(parse(with_options(eye, "0 0 20"))), PanelLayout::normal);
    // The overlay needs the exact value 1: both 2 and -1 give the normal layout, so a check for
    // nonzero or positive would fail here.
    EXPECT_EQ(ray_tracer_layout(parse(with_options(eye, "2 0 20"))), PanelLayout::normal);
    EXPECT_EQ(ray_tracer_layout(parse(with_options(eye, "-1 0 20"))), PanelLayout::normal);
    EXPECT_EQ(ray_tracer_layout(parse(with_options(fresh, "1 0 20"))), PanelLayout::normal);
}

} // namespace
