#include "replacing_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

namespace ziv {
namespace {

bool unnamed_files = true;

// The named files in the making, which a terminating signal removes. The handler reads an entry
// only while its `used` flag is set, and entries change only with those signals blocked.
struct NamedFile {
    volatile std::sig_atomic_t used = 0;
    char name[PATH_MAX] = {};
};
NamedFile named_files[4];

constexpr int caught_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime.
class SignalBlock {
  public:
    SignalBlock() {
        sigset_t set;
        sigemptyset(&set);
        for (const int sig : caught_signals)
            sigaddset(&set, sig);
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalBlock() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

  private:
    sigset_t previous_;
};

extern "C" void remove_named_files(int sig) {
    for (NamedFile& f : named_files)
        if (f.used)
            unlink(f.name);
    // The usual end for the signal: it is delivered again as the handler returns.
    signal(sig, SIG_DFL);
    raise(sig);
}

// The handler goes only where the default action would end the program; a signal that the
// program was started to ignore stays ignored.
void catch_terminating_signals() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = remove_named_files;
    sigemptyset(&action.sa_mask);
    for (const int sig : caught_signals)
        sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESTART;
    for (const int sig : caught_signals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == SIG_DFL)
            sigaction(sig, &action, nullptr);
    }
}

// Enters a name; -1 with errno set when it cannot be held. Call with the signals blocked.
int enter_named_file(const std::string& name) {
    if (name.size() >= sizeof named_files[0].name) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (int k = 0; k < static_cast<int>(std::size(named_files)); ++k) {
        NamedFile& f = named_files[k];
        if (!f.used) {
            std::memcpy(f.name, name.c_str(), name.size() + 1);
            f.used = 1;
            catch_terminating_signals();
            return k;
        }
    }
    errno = EMFILE;
    return -1;
}

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

std::string random_suffix() {
    static std::mt19937 generator{std::random_device{}()};
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    std::string s(6, ' ');
    for (char& c : s)
        c = letters[pick(generator)];
    return s;
}

} // namespace

void use_unnamed_files(bool use) {
    unnamed_files = use;
}

bool ReplacingFile::open(const std::string& target) {
    discard();
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    const std::string directory = parent.empty() ? std::string(".") : parent.string();
    int fd = -1;
    if (unnamed_files)
        fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int slot = -1;
    if (fd < 0) {
        // The file system has no unnamed files: a named one, entered before a signal can come.
        SignalBlock block;
        std::string name = target + ".XXXXXX";
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        slot = enter_named_file(name);
        if (slot < 0 || fchmod(fd, 0666 & ~current_umask()) != 0) {
            const int err = errno;
            close(fd);
            unlink(name.c_str());
            if (slot >= 0)
                named_files[slot].used = 0;
            errno = err;
            return false;
        }
    }
    stream_ = fdopen(fd, "wb");
    slot_ = slot;
    target_ = target;
    if (!stream_) {
        const int err = errno;
        close(fd);
        discard();
        errno = err;
        return false;
    }
    return true;
}

bool ReplacingFile::commit() {
    auto fail = [this] {
        const int err = errno;
        discard();
        errno = err;
        return false;
    };
    if (!stream_) {
        errno = EBADF;
        return false;
    }
    if (std::fflush(stream_) != 0 || std::ferror(stream_))
        return fail();
    if (slot_ < 0) {
        // Give the unnamed file a fresh name beside the target; rename then replaces the target
        // in one step, which linking straight onto an existing name cannot.
        SignalBlock block;
        const std::string from = "/proc/self/fd/" + std::to_string(fileno(stream_));
        std::string name;
        for (int attempt = 0;; ++attempt) {
            name = target_ + "." + random_suffix();
            if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt == 100)
                return fail();
        }
        slot_ = enter_named_file(name);
        if (slot_ < 0) {
            const int err = errno;
            unlink(name.c_str());
            errno = err;
            return fail();
        }
    }
    std::FILE* f = stream_;
    stream_ = nullptr;
    if (std::fclose(f) != 0)
        return fail();
    SignalBlock block;
    if (std::rename(named_files[slot_].name, target_.c_str()) != 0)
        return fail();
    named_files[slot_].used = 0;
    slot_ = -1;
    return true;
}

void ReplacingFile::discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (slot_ >= 0) {
        SignalBlock block;
        unlink(named_files[slot_].name);
        named_files[slot_].used = 0;
        slot_ = -1;
    }
}

} // namespace ziv
