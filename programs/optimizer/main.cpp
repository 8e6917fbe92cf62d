// ZIV3: fits one or two parameters of the eye model so that the weighted spread of the test
// figure's spots becomes smallest, and draws the analysis picture before and after the fit.
#include "parameter_fit.h"

int main() {
    ziv::optimizer_main();
    return 0;
}
