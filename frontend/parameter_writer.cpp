/*
 * Composes ZIV.PAR from the model and replaces the file on disk as a whole, even if a signal ends
 * the program halfway. The text is built in memory, written to an unnamed file, then linked under
 * a temporary name and renamed over the target. Where unnamed files are not supported, a named one
 * is used, whose name and existence flag are shared with a signal handler that removes it. One
 * scope object blocks the ending signals over steps that must not be split; another installs the
 * handler and later restores the former actions.
 */
#include "frontend/parameter_writer.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace ziv::frontend {

namespace {

constexpr const char* line_end = "\r\n";

// Four decimals as long as a blank still fits in front of them, otherwise the exponent form. For
// example 2.5 becomes 2.5000 after nine blanks, and -1234567890 becomes -1.234568E+09 after two.
std::string real_field(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    bool zero = true;
    for (char c : s)
        if (c >= '1' && c <= '9')
            zero = false;
    // A small negative value such as -0.00004 rounds to -0.0000, and this removes the sign left
    // over from it.
    if (zero && s[0] == '-')
        s.erase(0, 1);
    if (s.size() >= 15 || !std::isfinite(v)) {
        std::snprintf(buf, sizeof buf, "%.6E", std::isfinite(v) ? v : 0.0);
        s = buf;
    }
    return std::string(15 - s.size(), ' ') + s;
}

class SectionWriter {
  public:
    void header(const char* keyword) { text_ += std::string("'") + keyword + "'" + line_end; }
    void reals(std::initializer_list<double> values) {
        for (double v : values)
            text_ += real_field(v);
        text_ += line_end;
    }
    void surface(const SurfaceRecord& s) {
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
    // Moves the text out, so this is the last call on a writer.
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

} // namespace

std::string format_parameter_file(const ModelState& m, const tui::CommandSet& presence) {
    SectionWriter w;
    w.header("options");
    w.integers({m.display_object, m.optimize_target, m.number_of_rays});
    w.header("object plane");
    const PlaneRecord& o = m.object_plane;
    w.reals({o.position, o.size, o.centre, o.angle});
    // Absent lenses leave no gap and no number behind: with only lenses 2 and 4 present, the file
    // holds two lens sections in that order.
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
    const IrisRecord& i = m.iris_parameters;
    w.reals({i.position, i.radius, i.centre, i.angle});
    // At most one of the two lenses is written, and the natural one has priority. With neither
    // present, the retina follows the iris directly.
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
    // Only the value 1 adds the second eye; it also decides below where the picture plane comes
    // from.
    const bool mirror = m.use_interpretation_eye == 1;
    if (mirror) {
        w.header("mirror retina");
        w.surface(m.interpretation_retina_surface);
        w.header("mirror eye lens");
        // Surfaces are numbered in the order light meets them in the first eye, so the second eye,
        // passed from the retina outwards, is written from 4 down to 1.
        for (int s = 4; s >= 1; --s)
            w.surface(m.interpretation_eye_lens_surfaces[s]);
        w.header("mirror iris");
        const IrisRecord& ii = m.interpretation_iris_parameters;
        w.reals({ii.position, ii.centre, ii.angle});
        w.header("mirror cornea");
        w.surface(m.interpretation_cornea_surfaces[2]);
        w.surface(m.interpretation_cornea_surfaces[1]);
    }
    w.header("picture plane");
    if (mirror) {
        const PlaneRecord& p = m.picture_plane;
        w.reals({p.position, p.size, p.centre, p.angle});
    } else {
        // The retina's radius is signed, but a size is not, hence the absolute value: -11.5 gives
        // a size of 23.
        const SurfaceRecord& r = m.retina_surface;
        w.reals({r.position, 2.0 * std::fabs(r.radius), r.centre, r.angle});
    }
    return w.take();
}

namespace {

// The directory to open for the unnamed file: "out/ZIV.PAR" gives "out", "/ZIV.PAR" gives "/", and
// a bare name gives the current directory.
std::string directory_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "dir/.ZIV.PAR." (the file's own name hidden), to which a unique suffix is added.
std::string temporary_prefix(const std::string& path) {
    // The slash stays with the directory part, so the root needs no case of its own: "/ZIV.PAR"
    // gives "/.ZIV.PAR.".
    std::string::size_type slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return dir + "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
}

// Writes everything; false with errno set when a write fails.
bool write_all(int fd, const std::string& text) {
    // A write may accept only part of the text. If 600 of 1000 bytes go out, the next round sends
    // the remaining 400.
    std::size_t done = 0;
    while (done < text.size()) {
        // Cleared so that a write that returns 0 without setting an error can be recognised and
        // reported as EIO.
        errno = 0;
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (errno == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // On file systems without fsync the data is as safe as they make it.
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// Both the blocking and the catching below work from this one list, so a signal added here gets
// both.
const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Holds back the ending signals while a file name is being created or renamed, so that none
// of them lands between the two.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : ending_signals)
            sigaddset(&held, sig);
        ::sigprocmask(SIG_BLOCK, &held, &old_);
    }
    // Restores the saved mask instead of unblocking the signals, so these objects can be nested:
    // an inner one leaves them blocked until the outer one ends. A signal that arrived meanwhile
    // is delivered then.
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t old_;
};

// The named temporary file that an ending signal removes before the program ends by it.
char named_temporary[4096];
// Set only after the file exists and cleared once it is renamed or removed, so the handler never
// unlinks a name that is not in use.
volatile std::sig_atomic_t named_temporary_exists = 0;

// Runs inside a signal handler, so it is limited to calls allowed there and reads the name from
// static storage. Restoring the default action before raising the signal again makes the program
// end by that signal.
extern "C" void remove_temporary_and_end(int sig) {
    if (named_temporary_exists)
        ::unlink(named_temporary);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(sig, &default_action, nullptr);
    ::raise(sig); // delivered when the handler returns: the usual status for the signal
}

// Catches the ending signals that are not ignored while the named temporary file exists.
class TemporaryRemovedOnSignals {
  public:
    TemporaryRemovedOnSignals() {
        struct sigaction remove {};
        remove.sa_handler = remove_temporary_and_end;
        // Blocks other signals while the handler runs, so a second ending signal cannot interrupt
        // the removal.
        sigfillset(&remove.sa_mask);
        for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
            ::sigaction(ending_signals[i], nullptr, &old_[i]);
            // A signal the program was started to ignore, such as SIGHUP under nohup, stays
            // ignored.
            if (old_[i].sa_handler != SIG_IGN)
                ::sigaction(ending_signals[i], &remove, nullptr);
        }
    }
    ~TemporaryRemovedOnSignals() {
        for (std::size_t i = 0; i < std::size(ending_signals); ++i)
            ::sigaction(ending_signals[i], &old_[i], nullptr);
    }
    TemporaryRemovedOnSignals(const TemporaryRemovedOnSignals&) = delete;
    TemporaryRemovedOnSignals& operator=(const TemporaryRemovedOnSignals&) = delete;

  private:
    struct sigaction old_[std::size(ending_signals)]{};
};

// The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0644.
mode_t usual_permissions() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Must be called before anything else can change errno. EIO stands in for 0, which would read as
// success.
WriteResult failure(const char* step) {
    return {errno != 0 ? errno : EIO, step};
}

// Gives the unnamed file `fd` a fresh unique name beside `path` and renames that over `path`.
WriteResult link_into_place(int fd, const std::string& path) {
    // The unnamed file has no path of its own; following its link under /proc gives linkat
    // something to link from.
    const std::string from = "/proc/self/fd/" + std::to_string(fd);
    const std::string prefix = temporary_prefix(path);
    static unsigned counter = 0;
    // Held over the whole loop: a signal between link and rename would end the program with the
    // temporary name left in the directory.
    EndingSignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%d.%u", static_cast<int>(::getpid()), ++counter);
        const std::string name = prefix + suffix;
        // linkat does not replace an existing name, so the file cannot be linked straight over the
        // target. A name that is already taken leads to the next counter value, for up to 100
        // attempts.
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return failure("link");
        }
        if (::rename(name.c_str(), path.c_str()) != 0) {
            // The result is taken first because unlink may overwrite errno.
            WriteResult r = failure("rename");
            ::unlink(name.c_str());
            return r;
        }
        return {};
    }
    errno = EEXIST;
    return failure("link");
}

} // namespace

WriteResult write_file_through_named_temporary(const std::string& path, const std::string& text) {
    // Declared first and so destroyed last: signals held back during the rename are delivered
    // while the handler is still installed.
    TemporaryRemovedOnSignals removal;
    const std::string name = temporary_prefix(path) + "XXXXXX";
    // Checked before anything is created; the static buffer must also hold the terminating zero.
    if (name.size() >= sizeof named_temporary) {
        errno = ENAMETOOLONG;
        return failure("create");
    }
    int fd;
    {
        // Without the hold, a signal between mkstemp and the flag would leave a file that the
        // handler does not know about. mkstemp fills in the unique name within the static buffer.
        EndingSignalsHeld held;
        std::memcpy(named_temporary, name.c_str(), name.size() + 1);
        fd = ::mkstemp(named_temporary);
        if (fd < 0)
            return failure("create");
        named_temporary_exists = 1;
    }
    auto fail = [&](const char* step) {
        WriteResult r = failure(step);
        if (fd >= 0)
            ::close(fd);
        // Unlinking and clearing the flag belong together. After a failed rename the signals are
        // already held, and this inner hold leaves them so.
        EndingSignalsHeld held;
        ::unlink(named_temporary);
        named_temporary_exists = 0;
        return r;
    };
    // mkstemp makes the file private; ZIV.PAR gets the usual permissions.
    ::fchmod(fd, usual_permissions());
    if (!write_all(fd, text))
        return fail("write");
    int c = ::close(fd);
    fd = -1;
    if (c != 0)
        return fail("close");
    EndingSignalsHeld held;
    if (::rename(named_temporary, path.c_str()) != 0)
        return fail("rename");
    named_temporary_exists = 0;
    return {};
}

WriteResult write_file_atomically(const std::string& path, const std::string& text) {
    // An unnamed file in the target's directory: whatever ends the program before the link,
    // no file is left behind.
    int fd = ::open(directory_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // These errors mean that unnamed files are not available here, so the named way is tried.
    // Others, such as a missing directory, are reported at once.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        return write_file_through_named_temporary(path, text);
    if (fd < 0)
        return failure("create");
    WriteResult r;
    if (!write_all(fd, text))
        r = failure("write");
    else
        r = link_into_place(fd, path);
    // The descriptor is closed in either case, but a close error is reported only if nothing
    // failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && r)
        r = failure("close");
    return r;
}

WriteResult write_parameter_file(const ModelState& m, const tui::CommandSet& presence,
                                 const std::string& path) {
    return write_file_atomically(path, format_parameter_file(m, presence));
}

} // namespace ziv::frontend
