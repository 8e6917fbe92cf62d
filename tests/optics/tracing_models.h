// Models for the tracing and sampling tests: the two example files, and small models built
// section by section.
#pragma once

#include "example_files.h"
#include "optics/model.h"
#include "optics/parameter_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace ziv::tracing_test {

inline constexpr double degree = 3.14159265358979323846 / 180.0;

inline Model example_model(const std::string& relative, int grid_divisions = 24) {
    Model m;
    parse_parameter_text(m, "ZIV.PAR", test_support::example_text(relative),
                         ObjectFigure::grid(grid_divisions));
    return m;
}
inline Model fresh_start_model() {
    return example_model("ZIV.PAR");
}
inline Model interpretation_eye_model() {
    return example_model("interpretation-eye/ZIV.PAR");
}

// A model built like the reader builds it: element 0 is "options", every surface centred for
// rotation at z = 13 with angle 0, the picture plane at z = 30 unless moved.
class HandModel {
  public:
    HandModel() {
        m_.element_names.element_kind[0] = ElementKind::options;
        m_.model_control.last_element = 0;
        m_.model_control.contact_lens_index = -1;
        m_.math_constants.pi = std::acos(-1.0);
        m_.math_constants.sqrt_pi = std::sqrt(m_.math_constants.pi);
        picture(30.0);
    }
    HandModel& section(ElementKind kind) {
        const int k = ++m_.model_control.last_element;
        m_.element_names.element_kind[k] = kind;
        current_ = kind;
        first_surface_ = true;
        return *this;
    }
    HandModel& surface(double position, double radius, double index) {
        const int j = ++m_.model_control.surface_count;
        SurfaceTable& s = m_.surface_table;
        s.position[j] = position;
        s.radius[j] = radius;
        s.refractive_index[j] = index;
        s.centre[j] = 13.0;
        if (current_ == ElementKind::retina)
            m_.model_control.retina_index = j;
        if (current_ == ElementKind::cornea && first_surface_)
            m_.model_control.cornea_index = j;
        first_surface_ = false;
        return *this;
    }
    HandModel& iris(double position, double radius) {
        section(ElementKind::iris);
        m_.iris_geometry.iris.position = position;
        m_.iris_geometry.iris.radius = radius;
        m_.iris_geometry.iris.centre = 13.0;
        return *this;
    }
    HandModel& mirror_iris(double position) {
        section(ElementKind::mirror_iris);
        m_.iris_geometry.mirror_iris.position = position;
        m_.iris_geometry.mirror_iris.centre = 13.0;
        return *this;
    }
    HandModel& picture(double position, double angle = 0.0) {
        Plane& p = m_.plane_geometry.picture_plane;
        p.position = position;
        p.centre = 13.0;
        p.angle = angle;
        return *this;
    }
    Model build() {
        if (m_.model_control.retina_index < m_.model_control.surface_count)
            m_.surface_table.refractive_index[m_.model_control.surface_count + 1] = 1.0;
        derive_geometry(m_);
        return m_;
    }

  private:
    Model m_;
    ElementKind current_ = ElementKind::other;
    bool first_surface_ = false;
};

inline void expect_near(const Vec3& a, const Vec3& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Runs in the child of a death test: the stop's message line goes to standard output, so
// it is sent to the error output that the death test matches.
#define ZIV_STOPS_WITH(statement, message)                                                         \
    EXPECT_EXIT(                                                                                   \
        {                                                                                          \
            std::fflush(stdout);                                                                   \
            dup2(2, 1);                                                                            \
            statement;                                                                             \
        },                                                                                         \
        ::testing::ExitedWithCode(1), message)

} // namespace ziv::tracing_test
