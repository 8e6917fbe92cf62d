// Runs of the program ZIV1 in a directory of its own, as the front end starts it: no display,
// standard input at its end.
#include "program_run.h"
#include "test_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ziv::testing;
using ziv::test_support::ProgramRun;

namespace {

std::string with_options(const std::string& text, int display_object, int rays) {
    char options[64];
    std::snprintf(options, sizeof options, "%10d%10d%10d", display_object, 0, rays);
    return ziv::test_support::with_options(text, options);
}

struct Position {
    int x = 0, y = 0;
};

// The records after one pen selection: its polylines, each as its plotter positions.
struct Stage {
    int pen = 0;
    std::vector<std::vector<Position>> polylines;
};

Position parse_position(const std::string& record) {
    Position p;
    std::sscanf(record.c_str(), "PA%d,%d", &p.x, &p.y);
    return p;
}

std::vector<Stage> parse_stages(const std::vector<std::string>& plot) {
    std::vector<Stage> stages;
    bool in_polyline = false;
    for (std::size_t k = 7; k < plot.size(); ++k) { // after the paper frame
        const std::string& r = plot[k];
        if (r.size() == 3 && r.rfind("SP", 0) == 0) {
            stages.push_back({r[2] - '0', {}});
        } else if (stages.empty()) {
            continue;
        } else if (r.rfind("PA", 0) == 0 && r.size() > 3 && r.substr(r.size() - 3) == ";PD") {
            stages.back().polylines.push_back({parse_position(r)});
            in_polyline = true;
        } else if (r == "LT;PU") {
            in_polyline = false;
        } else if (in_polyline && r.rfind("PA", 0) == 0) {
            stages.back().polylines.back().push_back(parse_position(r));
        }
    }
    return stages;
}

// A run of ZIV1, its error output on its standard output, with the plot cut into stages.
struct Ziv1Run : ProgramRun {
    std::vector<Stage> stages; // from the first pen selection after the paper frame

    std::string pens() const {
        std::string p;
        for (const Stage& s : stages)
            p += std::to_string(s.pen);
        return p;
    }
};

class LensSystemRun : public ::testing::Test {
  protected:
    void write(const std::string& name, const std::string& text) {
        ziv::test_support::write_file(dir_ / name, text);
    }

    Ziv1Run run(const std::optional<std::string>& parameters) {
        if (parameters)
            write("ZIV.PAR", *parameters);
        Ziv1Run r{ziv::test_support::run_program(ZIV1_PROGRAM, dir_,
                                                 ziv::test_support::ErrorOutput::with_output),
                  {}};
        r.stages = parse_stages(r.plot);
        return r;
    }

    ziv::test_support::TestDirectory directory_{"ziv1"};
    const fs::path& dir_ = directory_.path();
};

// Stage indices of the eye view and of the interpretation eye view.
enum EyeStage { eye_frame, object_line, iris, outlines, rays };
enum InterpretationStage {
    interpretation_frame = 5,
    picture_plane,
    interpretation_outlines,
    continued_rays
};

// The eye view's world window mapped onto a viewport of the paper, for positions in mm.
struct PlotMapping {
    double z_left, z_right, half_height;
    int bottom, top; // plotter viewport
    double x(double z) const { return (z - z_left) / (z_right - z_left) * 10603.0; }
    double y(double yy) const {
        return (yy + half_height) / (2.0 * half_height) * (top - bottom) + bottom;
    }
    double units_per_mm() const { return 10603.0 / (z_right - z_left); }
};

void expect_complete(const Ziv1Run& r) {
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("Writing HPGL-output on file: ziv   .plt"), std::string::npos);
    EXPECT_TRUE(r.has_png);
    ASSERT_TRUE(r.has_plot);
    ASSERT_GE(r.plot.size(), 8u);
    EXPECT_EQ(r.plot.back(), "PA0,0;SP");
    EXPECT_EQ(r.plot_text.find("nan"), std::string::npos);
}

// Every ray ends on the retina: at the retina's radius from its centre of curvature.
void expect_rays_end_on_retina(const Stage& stage, const PlotMapping& m, double centre_z,
                               double radius) {
    const double cx = m.x(centre_z), cy = m.y(0.0), r = radius * m.units_per_mm();
    for (const auto& ray : stage.polylines) {
        const Position end = ray.back();
        EXPECT_NEAR(std::hypot(end.x - cx, end.y - cy), r, 3.0);
    }
}

} // namespace

TEST_F(LensSystemRun, FreshStartEyeWithObjectLine) {
    const Ziv1Run r = run(with_options(example_text("ZIV.PAR"), 1, 20));
    expect_complete(r);
    // Eye view: frame, object, iris, outlines, rays; then the caption box.
    EXPECT_EQ(r.pens(), "1271615");
    ASSERT_EQ(r.stages.size(), 7u);
    ASSERT_EQ(r.stages[object_line].polylines.size(), 1u);
    const auto& line = r.stages[object_line].polylines[0];
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].x, line[1].x);
    EXPECT_GT(line[0].y, line[1].y); // upper end first

    EXPECT_EQ(r.stages[iris].polylines.size(), 2u);
    // Cornea front alone, eyeball, eye lens and nucleus: 1 + 2 + 2 + 2 arcs.
    ASSERT_EQ(r.stages[outlines].polylines.size(), 7u);
    for (const auto& arc : r.stages[outlines].polylines)
        EXPECT_EQ(arc.size(), 401u);

    // Three fans of 20 rays, each from the object line to the retina.
    const Stage& fans = r.stages[rays];
    ASSERT_EQ(fans.polylines.size(), 60u);
    for (std::size_t k = 0; k < fans.polylines.size(); ++k) {
        const auto& ray = fans.polylines[k];
        EXPECT_EQ(ray.front().x, line[0].x) << "ray " << k;
        const int end_y = k < 20 ? line[0].y : k < 40 ? 3860 : line[1].y;
        EXPECT_NEAR(ray.front().y, end_y, 1) << "ray " << k;
    }
    const PlotMapping m{-127.56, 49.26, 64.3815560165975, 0, 7721};
    expect_rays_end_on_retina(fans, m, 12.5, 11.5);
}

TEST_F(LensSystemRun, FreshStartEyeFromTheLeftEdge) {
    const Ziv1Run r = run(with_options(example_text("ZIV.PAR"), 0, 20));
    expect_complete(r);
    EXPECT_EQ(r.pens(), "1271615");
    EXPECT_TRUE(r.stages[object_line].polylines.empty()); // pen selected, nothing drawn
    const Stage& fans = r.stages[rays];
    ASSERT_EQ(fans.polylines.size(), 60u);
    for (const auto& ray : fans.polylines) {
        EXPECT_EQ(ray.front().x, 0); // the window's left edge
        EXPECT_GT(ray.front().y, 0);
        EXPECT_LT(ray.front().y, 7721);
    }
    const PlotMapping m{-4.8, 28.8, 12.23402489626556, 0, 7721};
    expect_rays_end_on_retina(fans, m, 12.5, 11.5);
}

TEST_F(LensSystemRun, OtherDisplayValueKeepsTheRaysOnTheObjectPlane) {
    const Ziv1Run r = run(with_options(example_text("ZIV.PAR"), 2, 5));
    expect_complete(r);
    EXPECT_TRUE(r.stages[object_line].polylines.empty());
    const Stage& fans = r.stages[rays];
    ASSERT_EQ(fans.polylines.size(), 15u);
    // The window starts at the cornea; the object plane lies beyond its left edge, and the
    // upper and lower object points above and below the window.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(fans.polylines[k].front().x, 0);
        EXPECT_EQ(fans.polylines[k].front().y, 7721);
        EXPECT_EQ(fans.polylines[10 + k].front().y, 0);
    }
}

TEST_F(LensSystemRun, InterpretationEyeContinuesTheRaysToThePicturePlane) {
    const Ziv1Run r = run(with_options(example_text("interpretation-eye/ZIV.PAR"), 1, 20));
    expect_complete(r);
    // Eye view, interpretation eye view, caption box.
    EXPECT_EQ(r.pens(), "12716131615");
    ASSERT_EQ(r.stages.size(), 11u);
    // Spectacle lens, contact lens, cornea front, eyeball, artificial eye lens.
    EXPECT_EQ(r.stages[outlines].polylines.size(), 9u);
    EXPECT_EQ(r.stages[rays].polylines.size(), 60u);
    // Cornea front alone, eyeball, eye lens and nucleus of the interpretation eye.
    EXPECT_EQ(r.stages[interpretation_outlines].polylines.size(), 7u);

    ASSERT_EQ(r.stages[picture_plane].polylines.size(), 1u);
    const auto& plane = r.stages[picture_plane].polylines[0];
    const auto& line = r.stages[object_line].polylines.at(0);
    EXPECT_EQ(plane[0].x, line[0].x); // below the object line
    const Stage& continued = r.stages[continued_rays];
    ASSERT_EQ(continued.polylines.size(), 60u);
    for (const auto& ray : continued.polylines) {
        EXPECT_EQ(ray.back().x, plane[0].x); // ends on the picture plane
        EXPECT_LT(ray.back().y, 3860);       // in the lower half of the paper
    }
    // The eye view fills the upper half, the interpretation eye view the lower.
    for (const auto& ray : r.stages[rays].polylines)
        EXPECT_GE(ray.back().y, 3860);
}

TEST_F(LensSystemRun, InterpretationEyeFromTheLeftEdge) {
    const Ziv1Run r = run(with_options(example_text("interpretation-eye/ZIV.PAR"), 0, 20));
    expect_complete(r);
    EXPECT_EQ(r.pens(), "12716131615");
    EXPECT_TRUE(r.stages[object_line].polylines.empty());
    EXPECT_TRUE(r.stages[picture_plane].polylines.empty());
    for (const auto& ray : r.stages[rays].polylines)
        EXPECT_EQ(ray.front().x, 0);
    const Stage& continued = r.stages[continued_rays];
    ASSERT_EQ(continued.polylines.size(), 60u);
    for (const auto& ray : continued.polylines) {
        EXPECT_EQ(ray.back().x, 0);
        EXPECT_GT(ray.back().y, 0);
        EXPECT_LT(ray.back().y, 3860);
    }
}

TEST_F(LensSystemRun, ChiefRaysOnlyWithOneOrNoRay) {
    for (const int rays_per_point : {0, 1}) {
        const Ziv1Run r =
            run(with_options(example_text("interpretation-eye/ZIV.PAR"), 1, rays_per_point));
        expect_complete(r);
        EXPECT_EQ(r.stages.at(rays).polylines.size(), 3u) << rays_per_point;
        // Without rays the interpretation eye view draws none, not even the chief rays.
        EXPECT_EQ(r.stages.at(continued_rays).polylines.size(), rays_per_point == 0 ? 0u : 3u);
    }
}

TEST_F(LensSystemRun, SameParameterFileGivesTheSamePlot) {
    const std::string text = with_options(example_text("interpretation-eye/ZIV.PAR"), 0, 30);
    const Ziv1Run first = run(text);
    const Ziv1Run second = run(text);
    expect_complete(first);
    EXPECT_EQ(first.plot_text, second.plot_text);
}

struct UndrawableCase {
    const char* name;
    std::optional<std::string> text;
    const char* message;
};

void PrintTo(const UndrawableCase& c, std::ostream* os) {
    *os << c.name;
}

class UndrawableModel : public LensSystemRun,
                        public ::testing::WithParamInterface<UndrawableCase> {};

TEST_P(UndrawableModel, StopsInTextModeBeforeAnyPicture) {
    write("ZIV.PLT", "old plot\r\n");
    const Ziv1Run r = run(GetParam().text);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, std::string(GetParam().message) + "\n");
    EXPECT_EQ(r.plot_text, "old plot\r\n");
    EXPECT_FALSE(r.has_png);
}

INSTANTIATE_TEST_SUITE_P(
    Models, UndrawableModel,
    ::testing::Values(
        UndrawableCase{"missing_file", std::nullopt, "Error: the model has no retina"},
        UndrawableCase{"closed_pupil",
                       [] {
                           std::string t = example_text("ZIV.PAR");
                           t.replace(t.find("1.0000        13.0000"), 6, "0.0000");
                           return t;
                       }(),
                       "Error: the pupil radius must be greater than 0"},
        // Far more rays than memory holds: refused before any is traced.
        UndrawableCase{"too_many_rays", with_options(example_text("ZIV.PAR"), 1, 999999999),
                       "ZIV.PAR:2: more than 100000 rays per object point, found 999999999"}),
    [](const auto& info) { return std::string(info.param.name); });
