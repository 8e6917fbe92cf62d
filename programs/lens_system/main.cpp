/*
 * Program entry: the exit code is whatever lens_system_main returns.
 */
#include "lens_system.h"

int main() {
    return ziv::lens_system_main();
}
