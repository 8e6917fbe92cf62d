/*
 * Fills the model's table of object points with a figure and places that figure in space. The
 * in-plane pairs (u, v) are written first, then object_point_count, and last place_object_points
 * turns the pairs into x, y, z; it loops up to the count, so the count has to be stored before
 * that call. Entries start at 1. The object plane's size, angle and rotated vertex are taken from
 * the model as they stand.
 */
#include "object_figures.h"

#include "services/text_file.h"

#include <cmath>
#include <functional>

namespace ziv {
namespace {

// Takes the lattice points (i, j) of an n x n grid for which `taken` holds, rows from the top,
// and stores them turned by t in object-plane coordinates.
void make_lattice_figure(Model& model, int n, double t,
                         const std::function<bool(int i, int j, double p, double q)>& taken) {
    PlaneGeometry& pg = model.plane_geometry;
    const double size = pg.object_plane.size;
    int count = 0;
    for (int j = n; j >= 0; --j) {
        for (int i = 0; i <= n; ++i) {
            const double p = static_cast<double>(i) / n - 0.5;
            const double q = static_cast<double>(j) / n - 0.5;
            if (!taken(i, j, p, q))
                continue;
            // Tested before the increment, so the highest index written is max_object_points.
            // After the throw object_point_count still has its former value.
            if (count >= max_object_points)
                throw ReadError("more than " + std::to_string(max_object_points) +
                                " object points");
            ++count;
            pg.object_point_u[count] = size * (p * std::cos(t) - q * std::sin(t));
            pg.object_point_v[count] = size * (p * std::sin(t) + q * std::cos(t));
        }
    }
    model.model_control.object_point_count = count;
    place_object_points(model);
}

} // namespace

void place_object_points(Model& model) {
    PlaneGeometry& pg = model.plane_geometry;
    const Vec3& o = pg.object_plane.rotated_vertex;
    const double a = pg.object_plane.angle;
    for (int k = 1; k <= model.model_control.object_point_count; ++k) {
        pg.object_point_x[k] = o.x + pg.object_point_u[k];
        // The v axis points along (0, cos a, sin a): at 30 degrees v = 2 adds 1.73 to y and 1 to
        // z.
        pg.object_point_y[k] = o.y + pg.object_point_v[k] * std::cos(a);
        pg.object_point_z[k] = o.z + pg.object_point_v[k] * std::sin(a);
    }
}

void make_object_points(Model& model, int grid_divisions) {
    const int n = grid_divisions;
    if (n < 1)
        throw ReadError("the object grid needs at least one division");
    make_lattice_figure(model, n, 0.0, [n](int i, int j, double, double) {
        // With n = 24 this takes 96 frame points, 45 more on the centre lines and 44 more on the
        // diagonals, 185 in all.
        return j == 0 || j == n / 2 || j == n || i == 0 || i == n / 2 || i == n || i == j ||
               i == n - j;
    });
}

void make_object_line_points(Model& model) {
    PlaneGeometry& pg = model.plane_geometry;
    const double h = pg.object_plane.size / 2.0;
    // Entry 0 is filler for the loop from 1; a size of 10 gives v = 5, 0, -5.
    const double v[4] = {0.0, h, 0.0, -h};
    for (int k = 1; k <= 3; ++k) {
        pg.object_point_u[k] = 0.0;
        pg.object_point_v[k] = v[k];
    }
    model.model_control.object_point_count = 3;
    place_object_points(model);
}

void make_ring_points(Model& model) {
    make_lattice_figure(model, 24, model.math_constants.pi / 4.0, [](int, int, double p, double q) {
        const double r = std::sqrt(p * p + q * q);
        return r >= 0.3 && r <= 0.5 && !(p > 0.0 && std::fabs(q) < 0.1);
    });
}

void make_e_points(Model& model) {
    make_lattice_figure(model, 24, 0.0, [](int, int, double p, double q) {
        // On the 24-division grid the arms cover rows j = 0 to 4, 10 to 14 and 20 to 24; the
        // middle one ends at i = 19.
        return p <= -0.3 || std::fabs(q) >= 0.3 || (p <= 0.3 && std::fabs(q) <= 0.1);
    });
}

void make_equal_arm_e_points(Model& model) {
    make_lattice_figure(model, 24, 0.0, [](int, int, double p, double q) {
        return p <= -0.3 || std::fabs(q) >= 0.3 || std::fabs(q) <= 0.1;
    });
}

} // namespace ziv
