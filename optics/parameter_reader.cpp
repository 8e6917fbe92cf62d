/*
 * Turns the text of a parameter file into a filled model. Both public entry points go through
 * read_into, which sets the constants, lets Reader walk through the sections, and then derives the
 * geometry and makes the object figure from the values read. Sections are numbered from 0 and
 * surfaces from 1, in file order, and the surface counter runs on across sections. The entry
 * points differ in how they treat a ReadError: one passes it to the caller, the other prints it
 * and exits.
 */
#include "parameter_reader.h"

#include "services/text_file.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace ziv {
namespace {

// Angles stand in degrees in the file and in radians in the model, so 90 becomes 1.5708.
constexpr double degrees_to_radians(double degrees, double pi) {
    return degrees * pi / 180.0;
}

class Reader {
  public:
    Reader(Model& model, TextInput& input) : m_(model), in_(input) {}

    // k is raised before the header is read, so at the end of input it equals the number of
    // sections. Three sections use k = 0, 1, 2 and leave last_element at 2; an empty file gives
    // last_element -1 and surface_count 0.
    void read() {
        ModelControl& mc = m_.model_control;
        int k = -1;
        int j = 0;
        // Only the contact lens index is reset here, so -1 marks a file without that section.
        mc.contact_lens_index = -1;
        std::string keyword;
        for (;;) {
            ++k;
            if (!in_.read_header(keyword))
                break;
            // Checked before the names are stored, so element_name and element_kind are written at
            // 0 to max_sections - 1 only.
            if (k >= max_sections)
                fail("more than " + std::to_string(max_sections) + " sections");
            m_.element_names.element_name[k] = keyword;
            const ElementKind kind = element_kind_of(keyword);
            m_.element_names.element_kind[k] = kind;
            read_section(kind, keyword, j);
        }
        mc.last_element = k - 1;
        mc.surface_count = j;
    }

  private:
    // Reads the values of one section; j is the number of surfaces stored so far and is passed on
    // to read_surfaces, which advances it.
    void read_section(ElementKind kind, const std::string& keyword, int& j) {
        ModelControl& mc = m_.model_control;
        PlaneGeometry& pg = m_.plane_geometry;
        IrisGeometry& ig = m_.iris_geometry;
        const double pi = m_.math_constants.pi;
        switch (kind) {
        case ElementKind::options: {
            int v[3];
            in_.read_values(v, keyword);
            mc.display_object = v[0];
            mc.optimize_target = v[1];
            mc.number_of_rays = v[2];
            // Zero is allowed: sample_object_point still traces and stores the chief ray then.
            if (mc.number_of_rays < 0)
                fail("the number of rays must not be negative, found " +
                     std::to_string(mc.number_of_rays));
            if (mc.number_of_rays > max_number_of_rays)
                fail("more than " + std::to_string(max_number_of_rays) +
                     " rays per object point, found " + std::to_string(mc.number_of_rays));
            break;
        }
        case ElementKind::object_plane:
        case ElementKind::picture_plane: {
            Plane& p = kind == ElementKind::object_plane ? pg.object_plane : pg.picture_plane;
            double v[4];
            in_.read_values(v, keyword);
            p.position = v[0];
            p.size = v[1];
            p.centre = v[2];
            p.angle = degrees_to_radians(v[3], pi);
            break;
        }
        case ElementKind::iris: {
            double v[4];
            in_.read_values(v, keyword);
            ig.iris.position = v[0];
            ig.iris.radius = v[1];
            ig.iris.centre = v[2];
            ig.iris.angle = degrees_to_radians(v[3], pi);
            break;
        }
        case ElementKind::mirror_iris: {
            double v[3];
            in_.read_values(v, keyword);
            ig.mirror_iris.position = v[0];
            ig.mirror_iris.centre = v[1];
            ig.mirror_iris.angle = degrees_to_radians(v[2], pi);
            break;
        }
        case ElementKind::weight: {
            double v[2];
            in_.read_values(v, keyword);
            m_.weight_data.radius = v[0];
            m_.weight_data.angle = degrees_to_radians(v[1], pi);
            break;
        }
        // The four optical kinds note the number of their first surface before read_surfaces moves
        // j. With two surfaces already stored, the next section starts at 3.
        case ElementKind::contact_lens:
            mc.contact_lens_index = j + 1;
            break;
        case ElementKind::cornea:
            mc.cornea_index = j + 1;
            break;
        case ElementKind::eye_lens:
            mc.eye_lens_index = j + 1;
            break;
        case ElementKind::retina:
            mc.retina_index = j + 1;
            break;
        default:
            break;
        }
        read_surfaces(surfaces_of(kind), keyword, j);
    }

    void read_surfaces(int count, const std::string& keyword, int& j) {
        SurfaceTable& s = m_.surface_table;
        for (int i = 0; i < count; ++i) {
            double v[5];
            in_.read_values(v, keyword);
            // The values are read before the limit is tested, so the failure is reported with the
            // line reached after them. Testing before ++j keeps the highest index at max_surfaces.
            if (j >= max_surfaces)
                fail("more than " + std::to_string(max_surfaces) + " surfaces");
            ++j;
            s.position[j] = v[0];
            s.radius[j] = v[1];
            s.refractive_index[j] = v[2];
            s.centre[j] = v[3];
            s.angle[j] = degrees_to_radians(v[4], m_.math_constants.pi);
        }
    }

    // A limit of the model exceeded, named with the line reached.
    [[noreturn]] void fail(const std::string& what) const {
        throw ReadError(in_.name() + ":" + std::to_string(in_.line()) + ": " + what);
    }

    Model& m_;
    TextInput& in_;
};

void make_figure(Model& model, ObjectFigure figure) {
    if (figure.kind == ObjectFigure::Kind::line)
        make_object_line_points(model);
    else
        make_object_points(model, figure.grid_divisions);
}

void read_into(Model& model, TextInput& input, ObjectFigure figure) {
    // The constants come first because Reader needs pi to convert angles; sqrt_pi is used later by
    // random_walk_sampling.
    model.math_constants.pi = std::acos(-1.0);
    model.math_constants.sqrt_pi = std::sqrt(model.math_constants.pi);
    Reader(model, input).read();
    close_file(input);
    ModelControl& mc = model.model_control;
    // When surfaces follow the retina, the entry behind the last one takes the index of entry 0,
    // which read_surfaces never writes. With the retina at 5 and 8 surfaces, entry 9 is set. At
    // max_surfaces this reaches entry max_surfaces + 1, so the column needs room for it.
    if (mc.retina_index < mc.surface_count)
        model.surface_table.refractive_index[mc.surface_count + 1] =
            model.surface_table.refractive_index[0];
    // The figure comes after the geometry because place_object_points uses the object plane's
    // rotated vertex.
    derive_geometry(model);
    make_figure(model, figure);
}

} // namespace

// The cut to six characters comes before the blanks are removed: "ABCDEFGH" gives "ABCDEF.PAR",
// and "ziv" padded with blanks gives "ZIV.PAR". A stem of blanks alone leaves ".PAR".
std::string parameter_file_name(const std::string& file_stem) {
    std::string stem = file_stem.substr(0, 6);
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::string name = stem + ".par";
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void parse_parameter_text(Model& model, std::string_view file_name, std::string_view text,
                          ObjectFigure figure) {
    TextInput input{std::string(file_name), std::string(text)};
    read_into(model, input, figure);
}

void read_parameter_file(Model& model, ObjectFigure figure) {
    TextInput input = open_text_file(parameter_file_name(model.element_names.file_stem));
    try {
        read_into(model, input, figure);
    } catch (const ReadError& e) {
        // Flushes what was printed so far, so that it appears ahead of the error line.
        std::fflush(stdout);
        std::cerr << e.what() << '\n';
        std::exit(1);
    }
}

} // namespace ziv
