// Small eye models for the fit tests, as ZIV.PAR texts.
#pragma once

#include "example_files.h"
#include "optics/model.h"
#include "optics/parameter_reader.h"

#include <string>

namespace ziv::fit_test {

// Gullstrand's eye with the natural eye lens (the fresh start), one section per line group.
inline std::string options_section(int target, int rays) {
    return "'options'\n 0 " + std::to_string(target) + " " + std::to_string(rays) + "\n";
}
inline const std::string object_plane = "'object plane'\n -102.3 50.0 13.0 0.0\n";
inline const std::string cornea = "'cornea'\n 0.0 7.7 1.376 13.0 0.0\n 0.5 6.8 1.336 13.0 0.0\n";
inline const std::string iris = "'iris'\n 3.0 1.0 13.0 0.0\n";
inline const std::string eye_lens = "'eye lens'\n 3.2 5.33 1.385 13.0 0.0\n"
                                    " 3.8725 2.655 1.406 13.0 0.0\n"
                                    " 6.5725 -2.655 1.385 13.0 0.0\n"
                                    " 7.2 -5.33 1.336 13.0 0.0\n";
inline const std::string retina = "'retina'\n 24.0 -11.5 0.0 13.0 0.0\n";
inline const std::string weight = "'weight'\n 1.0 0.0\n";
inline const std::string picture_plane = "'picture plane'\n 24.0 23.0 13.0 0.0\n";
// Spectacle lenses with unrelated front and back radii.
inline const std::string first_lens =
    "'lens'\n -14.0 400.0 1.5 13.0 0.0\n -12.0 -300.0 1.0 13.0 0.0\n";
inline const std::string second_lens =
    "'lens'\n -9.0 500.0 1.5 13.0 0.0\n -8.0 -250.0 1.0 13.0 0.0\n";
inline const std::string contact_lens =
    "'contact lens'\n -0.11 7.8641 1.5 13.0 0.0\n -0.01 7.71 1.336 13.0 0.0\n";
// An artificial eye lens: a plain lens right after the iris.
inline const std::string artificial_lens =
    "'lens'\n 4.2 15.0 1.5 13.0 0.0\n 6.2 -12.0 1.336 13.0 0.0\n";

inline std::string eye_after_cornea() {
    return iris + eye_lens + retina + weight + picture_plane;
}

inline std::string fresh_start(int target, int rays = 20) {
    return options_section(target, rays) + object_plane + cornea + eye_after_cornea();
}

// text with the first occurrence of from replaced by to.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The example with spectacle lens, contact lens, artificial eye lens and interpretation eye.
inline std::string read_interpretation_eye() {
    return test_support::example_text("interpretation-eye/ZIV.PAR");
}

// text with the values of its "options" section replaced.
inline std::string with_options(std::string text, int display_object, int target, int rays) {
    const std::size_t header = text.find("'options'");
    const std::size_t start = text.find('\n', header) + 1;
    std::size_t end = text.find('\n', start);
    if (end > start && text[end - 1] == '\r')
        --end;
    return text.replace(start, end - start,
                        " " + std::to_string(display_object) + " " + std::to_string(target) + " " +
                            std::to_string(rays));
}

inline Model parse_model(const std::string& text) {
    Model model;
    model.element_names.file_stem = "ziv" + std::string(17, ' ');
    parse_parameter_text(model, "ZIV.PAR", text, ObjectFigure::grid(8));
    return model;
}

} // namespace ziv::fit_test
