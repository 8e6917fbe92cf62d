// Pixels of the test screen; for test programs that link the plot layer.
#pragma once

#include "plot/screen.h"

namespace ziv::test_support {

// Pixels of one colour within a rectangle of the framebuffer, edges included.
inline int count_pixels(int colour, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            count += screen::pixel(x, y) == colour;
    return count;
}

} // namespace ziv::test_support
