// The example parameter files (ZIV_EXAMPLES names their folder) and edits of their options.
#pragma once

#include "test_files.h"

#include <string>

namespace ziv::test_support {

inline std::string example_text(const std::string& relative) {
    return read_file(std::string(ZIV_EXAMPLES) + "/" + relative);
}

// The text with the line after its first (the values of "options") replaced, line end included.
inline std::string with_options(std::string text, const std::string& options) {
    const std::size_t start = text.find('\n') + 1;
    text.replace(start, text.find('\n', start) - start, options);
    return text;
}

} // namespace ziv::test_support
