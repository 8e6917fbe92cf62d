// The side views drawn in-process on the test screen, with ZIV.PLT in a directory of its own.
#include "optics/tracing.h"
#include "plot/screen.h"
#include "plot_records.h"
#include "programs/lens_system/lens_system.h"
#include "test_files.h"
#include "test_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace ziv;
using namespace ziv::testing;

namespace {

class EyeViews : public ::testing::Test {
  protected:
    void SetUp() override {
        screen::use_test_screen();
        screen::set_program_directory(ZIV_PROGRAM_DIR);
    }
    void TearDown() override { reset_plot_layer(); }

    // Opens the picture with the eye view's window of the model.
    void open(const Model& model) {
        graphics_open(1, model.element_names.file_stem, 6);
        const AxisWindow w = lens_system_window(model);
        set_pen_color(15);
        set_world_window(static_cast<float>(w.z_left), static_cast<float>(-w.half_height),
                         static_cast<float>(w.z_right), static_cast<float>(w.half_height));
    }

    // The records written after the view's frame, up to the end record.
    std::vector<std::string> close_and_read() {
        graphics_close();
        std::vector<std::string> records =
            test_support::split_records(test_support::read_file("ZIV.PLT"));
        // Paper frame (7) and the view's pen and frame (7).
        records.erase(records.begin(), records.begin() + 14);
        records.pop_back();
        return records;
    }

    test_support::WorkingDirectory directory_{"ziv1-views"};
};

int polylines_in(const std::vector<std::string>& records) {
    int n = 0;
    for (const std::string& r : records)
        n += r.size() > 3 && r.substr(r.size() - 3) == ";PD";
    return n;
}

struct Position {
    int x = 0, y = 0;
};

// The polylines written after the last selection of `pen`, each as its plotter positions.
std::vector<std::vector<Position>> polylines_after_last(const std::vector<std::string>& records,
                                                        const std::string& pen) {
    std::size_t k = records.size();
    while (k > 0 && records[k - 1] != pen)
        --k;
    std::vector<std::vector<Position>> polylines;
    for (; k < records.size(); ++k) {
        const std::string& r = records[k];
        Position p;
        if (r.rfind("PA", 0) != 0 || std::sscanf(r.c_str(), "PA%d,%d", &p.x, &p.y) != 2)
            continue;
        if (r.size() > 3 && r.substr(r.size() - 3) == ";PD")
            polylines.push_back({});
        if (!polylines.empty())
            polylines.back().push_back(p);
    }
    return polylines;
}

// A world point of the whole-paper view with the model's eye-view window, in plotter units.
struct PaperMapping {
    float z_left, z_right, half_height;
    explicit PaperMapping(const AxisWindow& w)
        : z_left(static_cast<float>(w.z_left)), z_right(static_cast<float>(w.z_right)),
          half_height(static_cast<float>(w.half_height)) {}
    double x(double z) const {
        return (static_cast<float>(z) - static_cast<double>(z_left)) /
               (static_cast<double>(z_right) - z_left) * 10603.0;
    }
    double y(double yy) const {
        return (static_cast<float>(yy) + static_cast<double>(half_height)) /
               (2.0 * static_cast<double>(half_height)) * 7721.0;
    }
};

void expect_position(const Position& p, const PaperMapping& m, double z, double y,
                     const std::string& where) {
    EXPECT_NEAR(p.x, m.x(z), 1.0) << where;
    EXPECT_NEAR(p.y, m.y(y), 1.0) << where;
}

// The ray of object point n along stored direction i, traced again.
RayPath traced(const Model& m, const Sampling& sampling, int n, int i) {
    Vec3 point{m.plane_geometry.object_point_x[n], m.plane_geometry.object_point_y[n],
               m.plane_geometry.object_point_z[n]};
    Vec3 direction = sampling.ray_directions.at(n, i);
    RayPath path;
    path.ray_blocked = 0;
    trace_ray(m, point, direction, path);
    return path;
}

// Height at z of the line through p and q.
double height_at(const Vec3& p, const Vec3& q, double z) {
    return p.y + (q.y - p.y) * (z - p.z) / (q.z - p.z);
}

} // namespace

TEST_F(EyeViews, EyeSectionStoresTheUnitStartDirectionOfEveryRay) {
    const Model m = model_from(fresh_start_text(1));
    Sampling sampling;
    sampling.keeps_ray_directions = true;
    sampling.prepare(m);
    open(m);
    draw_eye_section(m, sampling);
    close_and_read();

    ASSERT_GE(sampling.ray_directions.rays_per_point(), 20);
    for (int n = 1; n <= 3; ++n) {
        for (int i = 1; i <= 20; ++i) {
            const Vec3 d = sampling.ray_directions.at(n, i);
            EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0, 1e-12);
            // Traced again, the stored ray passes the pupil and reaches the retina.
            Vec3 point{m.plane_geometry.object_point_x[n], m.plane_geometry.object_point_y[n],
                       m.plane_geometry.object_point_z[n]};
            Vec3 direction = d;
            RayPath path;
            path.ray_blocked = 0;
            trace_ray(m, point, direction, path);
            EXPECT_EQ(path.ray_blocked, 0) << n << "," << i;
            EXPECT_EQ(path.retina_path_index, 7) << n << "," << i;
        }
    }
    // The centre's chief ray passes at once: aimed straight at the pupil centre.
    const Vec3 chief = sampling.ray_directions.at(2, 1);
    EXPECT_DOUBLE_EQ(chief.x, 0.0);
    EXPECT_DOUBLE_EQ(chief.y, 0.0);
    EXPECT_DOUBLE_EQ(chief.z, 1.0);
}

TEST_F(EyeViews, CorneaFrontOutlineIsOnePolyline) {
    const Model m = model_from(fresh_start_text(1));
    open(m);
    draw_lens_outline(m, 1, 7);
    const auto records = close_and_read();
    EXPECT_EQ(polylines_in(records), 1);
    EXPECT_EQ(records.size(), 402u); // start, 400 points, end
}

TEST_F(EyeViews, InterpretationViewWithoutStoredRaysDrawsOnlyItsOutlines) {
    Model m = model_from(fresh_start_with_interpretation_eye(0));
    m.model_control.number_of_rays = 0;
    Sampling sampling;
    sampling.keeps_ray_directions = true;
    sampling.prepare(m);
    open(m);
    draw_interpretation_eye_section(m, sampling);
    const auto records = close_and_read();
    // SP3 (no picture plane with display_object 0), SP1 and 7 arcs, SP6 and no ray.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "SP3");
    EXPECT_EQ(records[1], "SP1");
    EXPECT_EQ(records.back(), "SP6");
    EXPECT_EQ(polylines_in(records), 7);
}

TEST_F(EyeViews, EyeSectionRaysRunFromTheLeftEdgeAlongTheirFirstSegmentToTheRetina) {
    Model m = model_from(fresh_start_with_interpretation_eye(0));
    m.model_control.number_of_rays = 4;
    Sampling sampling;
    sampling.keeps_ray_directions = true;
    sampling.prepare(m);
    open(m);
    draw_eye_section(m, sampling);
    const auto rays = polylines_after_last(close_and_read(), "SP6");
    const PaperMapping map(lens_system_window(m));
    const double edge = first_surface_left_edge(m);

    ASSERT_EQ(rays.size(), 12u);
    for (int n = 1; n <= 3; ++n) {
        for (int i = 1; i <= 4; ++i) {
            const auto& ray = rays[(n - 1) * 4 + (i - 1)];
            const RayPath path = traced(m, sampling, n, i);
            const std::string where = std::to_string(n) + "," + std::to_string(i);
            // The start point, every surface point and the retina point: nothing beyond.
            ASSERT_EQ(ray.size(), static_cast<std::size_t>(path.retina_path_index + 1)) << where;
            const Vec3* p = path.path_points.data();
            expect_position(ray[0], map, edge, height_at(p[0], p[1], edge), where);
            for (int k = 1; k <= path.retina_path_index; ++k)
                expect_position(ray[k], map, p[k].z, p[k].y, where + " point " + std::to_string(k));
        }
    }
}

TEST_F(EyeViews, InterpretationRaysRunFromBeyondTheRetinaToTheLeftEdgeAlongTheirLastSegment) {
    Model m = model_from(fresh_start_with_interpretation_eye(0));
    m.model_control.number_of_rays = 3;
    Sampling sampling;
    sampling.keeps_ray_directions = true;
    sampling.prepare(m);
    open(m);
    draw_eye_section(m, sampling);
    draw_interpretation_eye_section(m, sampling);
    const auto rays = polylines_after_last(close_and_read(), "SP6");
    const PaperMapping map(lens_system_window(m));
    const double edge = first_surface_left_edge(m);

    ASSERT_EQ(rays.size(), 9u);
    for (int n = 1; n <= 3; ++n) {
        for (int i = 1; i <= 3; ++i) {
            const auto& ray = rays[(n - 1) * 3 + (i - 1)];
            const RayPath path = traced(m, sampling, n, i);
            const int r = path.retina_path_index, last = path.path_count;
            const std::string where = std::to_string(n) + "," + std::to_string(i);
            // From the interpretation eye's retina point on; the eye's retina point is not drawn.
            ASSERT_EQ(ray.size(), static_cast<std::size_t>(last - r)) << where;
            const Vec3* p = path.path_points.data();
            for (int k = r + 1; k < last; ++k)
                expect_position(ray[k - r - 1], map, p[k].z, p[k].y,
                                where + " point " + std::to_string(k));
            expect_position(ray.back(), map, edge, height_at(p[last], p[last - 1], edge), where);
        }
    }
}
