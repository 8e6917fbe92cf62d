// Models for the lens-system tests, read from parameter-file texts.
#pragma once

#include "example_files.h"
#include "optics/parameter_reader.h"

#include <string>

namespace ziv::testing {

using test_support::example_text;

inline Model model_from(const std::string& text) {
    Model m;
    m.element_names.file_stem = "ziv" + std::string(17, ' ');
    parse_parameter_text(m, "ZIV.PAR", text, ObjectFigure::line());
    return m;
}

// The fresh-start model (Gullstrand's eye, no lenses) with its first option replaced.
inline std::string fresh_start_text(int display_object) {
    std::string text = example_text("ZIV.PAR");
    const auto at = text.find("         0         0        20");
    text.replace(at, 10, "         " + std::to_string(display_object));
    return text;
}

// The sections of an interpretation eye (Gullstrand's eye mirrored), after "weight".
inline const char* interpretation_eye_sections = "'mirror retina'\n"
                                                 "24.0 -11.5 0.0 13.0 0.0\n"
                                                 "'mirror eye lens'\n"
                                                 "7.2 -5.33 1.336 13.0 0.0\n"
                                                 "6.5725 -2.655 1.385 13.0 0.0\n"
                                                 "3.8725 2.655 1.406 13.0 0.0\n"
                                                 "3.2 5.33 1.385 13.0 0.0\n"
                                                 "'mirror iris'\n"
                                                 "3.0 13.0 0.0\n"
                                                 "'mirror cornea'\n"
                                                 "0.5 6.8 1.336 13.0 0.0\n"
                                                 "0.0 7.7 1.376 13.0 0.0\n";

// The fresh-start model followed by an interpretation eye, picture plane last.
inline std::string fresh_start_with_interpretation_eye(int display_object) {
    std::string text = fresh_start_text(display_object);
    const auto at = text.find("'picture plane'");
    text.insert(at, interpretation_eye_sections);
    return text;
}

} // namespace ziv::testing
