// The optical model of a computation program: the shared data blocks, filled from ZIV.PAR.
// Arrays over surfaces are indexed by the surface number 1..40; index 0 is unused except in
// refractive_index, whose entry 0 is object space.
#pragma once

#include "vec3.h"

#include <array>
#include <string>

namespace ziv {

constexpr int max_sections = 31;
constexpr int max_surfaces = 40;
constexpr int max_object_points = 500;
// Rays per object point that a program accepts; far above what any picture needs.
constexpr int max_number_of_rays = 100000;

// Section keywords, resolved once on reading so that the tracer compares no texts.
enum class ElementKind {
    other,
    options,
    object_plane,
    lens,
    contact_lens,
    cornea,
    iris,
    eye_lens,
    retina,
    weight,
    mirror_retina,
    mirror_eye_lens,
    mirror_iris,
    mirror_cornea,
    picture_plane,
};

// Kind of a keyword (exact, case-sensitive; trailing blanks already dropped).
ElementKind element_kind_of(const std::string& keyword);
// Number of surfaces that a section of this kind adds.
int surfaces_of(ElementKind kind);

struct ElementNames {
    std::string file_stem;                              // "ziv" + 17 blanks
    std::array<std::string, max_sections> element_name; // keywords in file order, from 0
    std::array<ElementKind, max_sections> element_kind{};
};

struct ModelControl {
    int display_object = 0;
    int optimize_target = 0;
    int last_element = 0;
    int surface_count = 0;
    int object_point_count = 0;
    int number_of_rays = 0;
    int contact_lens_index = 0;
    int cornea_index = 0;
    int eye_lens_index = 0;
    int retina_index = 0;
};

struct SurfaceTable {
    std::array<double, max_surfaces + 1> position{};
    std::array<Vec3, max_surfaces + 1> curvature_centre{};
    std::array<double, max_surfaces + 1> radius{};
    std::array<double, max_surfaces + 2> refractive_index{1.0}; // entry 0: object space
    std::array<double, max_surfaces + 1> centre{};
    std::array<double, max_surfaces + 1> angle{}; // radians
};

struct Plane {
    double position = 0.0;
    Vec3 rotated_vertex;
    double size = 0.0;
    double centre = 0.0;
    double angle = 0.0; // radians
};

struct PlaneGeometry {
    Plane object_plane;
    Plane picture_plane;
    std::array<double, max_object_points + 1> object_point_x{};
    std::array<double, max_object_points + 1> object_point_y{};
    std::array<double, max_object_points + 1> object_point_z{};
    std::array<double, max_object_points + 1> object_point_u{};
    std::array<double, max_object_points + 1> object_point_v{};
};

struct Iris {
    double position = 0.0;
    Vec3 rotated_vertex;
    double radius = 0.0; // pupil radius
    double centre = 0.0;
    double angle = 0.0;
};

struct MirrorIris {
    double position = 0.0;
    Vec3 rotated_vertex;
    double centre = 0.0;
    double angle = 0.0;
};

struct IrisGeometry {
    Iris iris;
    MirrorIris mirror_iris;
};

struct WeightData {
    Vec3 weight_point;
    double radius = 0.0;
    double angle = 0.0;
    double chi_square = 0.0;
};

struct MathConstants {
    double pi = 0.0;
    double sqrt_pi = 0.0;
};

// One program's model: every block at its start value.
struct Model {
    ElementNames element_names;
    ModelControl model_control;
    SurfaceTable surface_table;
    PlaneGeometry plane_geometry;
    IrisGeometry iris_geometry;
    WeightData weight_data;
    MathConstants math_constants;

    // The interpretation eye follows the retina.
    bool has_interpretation_eye() const {
        return model_control.retina_index < model_control.surface_count;
    }
};

// ---- Derivation rules of the turned geometry -------------------------------------------

// The axis point z = q turned by angle a about the centre of rotation c.
Vec3 rotate_axis_point(double q, double c, double a);

// rotated_vertex of a plane or iris from its position, centre and angle.
void derive_rotated_vertex(Plane& plane);
void derive_rotated_vertex(Iris& iris);
void derive_rotated_vertex(MirrorIris& iris);

// curvature_centre of surface n (the contact-lens rule for the contact lens's surfaces).
void derive_curvature_centre(Model& model, int n);
// curvature_centre of every surface 1..surface_count.
void derive_curvature_centres(Model& model);
void derive_weight_point(Model& model);
// Every derived value, in the reader's order.
void derive_geometry(Model& model);

} // namespace ziv
