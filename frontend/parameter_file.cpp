/*
 * Turns the model and the set of present elements into the text of ZIV.PAR and replaces the file
 * on disk in one step. The text is collected section by section in one string, and the disk is
 * touched only once it is complete. A temporary file beside the target is then filled, flushed,
 * closed and renamed over it. A failure before the rename leaves the previous file as it was, and
 * the result carries the error number and the failed step.
 */
#include "parameter_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace ziv::frontend {

namespace {

constexpr const char* line_end = "\r\n";

// Keeps at least one blank before the number so that neighbouring fields stay apart:
// 123456789.1234 has 14 characters and fits, while 1234567890.1234 has 15 and becomes
// 1.234568E+09.
std::string real_field(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // Rounding can leave a negative zero, as -0.00001 prints as -0.0000. A text without a digit
    // from 1 to 9 therefore loses its sign.
    bool zero = true;
    for (char c : s)
        if (c >= '1' && c <= '9')
            zero = false;
    if (zero && s[0] == '-')
        s.erase(0, 1);
    // NaN and infinities are written as 0.000000E+00. The exponent form has at most 14 characters,
    // even for -1.000000E+100, so the padding count below cannot go negative.
    if (s.size() >= 15 || !std::isfinite(v)) {
        std::snprintf(buf, sizeof buf, "%.6E", std::isfinite(v) ? v : 0.0);
        s = buf;
    }
    return std::string(15 - s.size(), ' ') + s;
}

class section_writer {
  public:
    void header(const char* keyword) { text_ += std::string("'") + keyword + "'" + line_end; }
    void reals(std::initializer_list<double> values) {
        for (double v : values)
            text_ += real_field(v);
        text_ += line_end;
    }
    void surface(const surface_record& s) {
        reals({s.position, s.radius, s.refractive_index, s.centre, s.angle});
    }
    void integers(std::initializer_list<unsigned> values) {
        for (unsigned v : values) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%10u", v);
            text_ += buf;
        }
        text_ += line_end;
    }
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

} // namespace

std::string format_parameter_file(const model_state& m, const tui::command_set& presence) {
    section_writer w;
    w.header("options");
    w.integers({m.display_object, m.optimize_target, m.number_of_rays});
    w.header("object plane");
    const plane_record& o = m.object_plane;
    w.reals({o.position, o.size, o.centre, o.angle});
    for (int n = 1; n <= 5; ++n) {
        if (presence.has(cm_lens_1 + n - 1)) {
            w.header("lens");
            w.surface(m.lens_surfaces[n][1]);
            w.surface(m.lens_surfaces[n][2]);
        }
    }
    if (presence.has(cm_contact_lens)) {
        w.header("contact lens");
        w.surface(m.contact_lens_surfaces[1]);
        w.surface(m.contact_lens_surfaces[2]);
    }
    w.header("cornea");
    w.surface(m.cornea_surfaces[1]);
    w.surface(m.cornea_surfaces[2]);
    w.header("iris");
    const iris_record& i = m.iris_parameters;
    w.reals({i.position, i.radius, i.centre, i.angle});
    // The natural lens wins if both are present. The artificial one shares its keyword with the
    // spectacle lenses, so only its place after the iris tells them apart.
    if (presence.has(cm_eye_lens)) {
        w.header("eye lens");
        for (int s = 1; s <= 4; ++s)
            w.surface(m.eye_lens_surfaces[s]);
    } else if (presence.has(cm_artificial_eye_lens)) {
        w.header("lens");
        w.surface(m.artificial_eye_lens_surfaces[1]);
        w.surface(m.artificial_eye_lens_surfaces[2]);
    }
    w.header("retina");
    w.surface(m.retina_surface);
    w.header("weight");
    w.reals({m.weight_parameters.radius, m.weight_parameters.angle});
    const bool mirror = m.use_interpretation_eye == 1;
    // The second eye is listed from back to front, with its surface numbers running down. Its iris
    // line holds three numbers instead of four because the radius is left out.
    if (mirror) {
        w.header("mirror retina");
        w.surface(m.interpretation_retina_surface);
        w.header("mirror eye lens");
        for (int s = 4; s >= 1; --s)
            w.surface(m.interpretation_eye_lens_surfaces[s]);
        w.header("mirror iris");
        const iris_record& ii = m.interpretation_iris_parameters;
        w.reals({ii.position, ii.centre, ii.angle});
        w.header("mirror cornea");
        w.surface(m.interpretation_cornea_surfaces[2]);
        w.surface(m.interpretation_cornea_surfaces[1]);
    }
    w.header("picture plane");
    if (mirror) {
        const plane_record& p = m.picture_plane;
        w.reals({p.position, p.size, p.centre, p.angle});
    } else {
        // Without the second eye the picture plane is taken from the retina, with twice the size
        // of the radius as its extent: a radius of -12 gives 24.
        const surface_record& r = m.retina_surface;
        w.reals({r.position, 2.0 * std::fabs(r.radius), r.centre, r.angle});
    }
    return w.take();
}

write_result write_file_atomically(const std::string& path, const std::string& text) {
    std::string dir = ".";
    std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos)
        dir = slash == 0 ? "/" : path.substr(0, slash);
    // The temporary file must lie in the target's directory, since a rename cannot cross file
    // systems.
    std::string temp = (dir == "/" ? "" : dir) + "/.ZIV.PAR.XXXXXX";
    if (dir == ".")
        temp = ".ZIV.PAR.XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return {errno, "create"};
    // Takes errno before close and unlink can change it, and turns 0 into EIO so that a failure
    // never carries the number for success.
    auto fail = [&](const char* step) {
        int e = errno != 0 ? errno : EIO;
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return write_result{e, step};
    };
    // mkstemp makes the file private; ZIV.PAR gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::size_t done = 0;
    while (done < text.size()) {
        errno = 0;
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("write");
        done += static_cast<std::size_t>(n);
    }
    errno = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail("write");
    int c = ::close(fd);
    // Marks the descriptor as closed so that a later failure does not close it twice.
    fd = -1;
    if (c != 0)
        return fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("rename");
    return {};
}

write_result write_parameter_file(const model_state& m, const tui::command_set& presence,
                                  const std::string& path) {
    return write_file_atomically(path, format_parameter_file(m, presence));
}

} // namespace ziv::frontend
