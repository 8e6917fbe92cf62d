#include "launcher.h"

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ziv::frontend {

namespace {

bool executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string program_stem(const std::string& name) {
    const std::string ext = ".EXE";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        return name.substr(0, name.size() - ext.size());
    return name;
}

} // namespace

std::string own_directory() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buf.data(), static_cast<std::size_t>(n));
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string find_program(const std::string& program_file_name, const std::string& own_dir) {
    const std::string stem = program_stem(program_file_name);
    if (stem.empty() || stem.find('/') != std::string::npos)
        return {};
    if (executable_file("./" + stem))
        return "./" + stem;
    if (!own_dir.empty()) {
        std::string there = own_dir + (own_dir.back() == '/' ? "" : "/") + stem;
        if (executable_file(there))
            return there;
    }
    return {};
}

std::string find_program(const std::string& program_file_name) {
    return find_program(program_file_name, own_directory());
}

bool run_program(const std::string& path) {
    if (path.empty())
        return false;
    // While the child has the terminal, its interrupt and quit keys are for the child only.
    struct sigaction ignore {
    }, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);

    pid_t pid = ::fork();
    if (pid == 0) {
        ::sigaction(SIGINT, &old_int, nullptr);
        ::sigaction(SIGQUIT, &old_quit, nullptr);
        std::string name = path.substr(path.rfind('/') + 1);
        char* const argv[] = {name.data(), nullptr};
        ::execv(path.c_str(), argv);
        ::_exit(127);
    }
    bool started = pid > 0;
    if (started) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    return started;
}

} // namespace ziv::frontend
