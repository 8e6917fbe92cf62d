// ZIV2: spot diagram of the test figure on the retina, with the weighted spread and the table
// of the model.
#include "ray_tracer.h"

int main() {
    ziv::ray_tracer_main();
    return 0;
}
