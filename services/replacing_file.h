// A file written beside its target that replaces the target whole when it is committed.
#pragma once

#include <cstdio>
#include <string>

namespace ziv {

// The data go to an unnamed file in the target's directory (O_TMPFILE), which commit() links
// under a fresh name and renames over the target: an interrupted or killed run leaves neither a
// stray file nor a changed target. Where the file system has no unnamed files, a named one
// (<target>.XXXXXX) takes its place; SIGINT, SIGTERM and SIGHUP then remove it before the
// program ends with the signal's usual status. The target gets the mode 0666 & ~umask.
class ReplacingFile {
  public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() { discard(); } // an uncommitted file is dropped: the target keeps what it held

    // Starts a new file for the target (dropping an uncommitted one); false with errno set.
    bool open(const std::string& target);
    bool is_open() const { return stream_ != nullptr; }
    std::FILE* stream() const { return stream_; }
    const std::string& target() const { return target_; }

    // Puts the written file in place of the target; false with errno set, the file then dropped
    // and the target unchanged.
    bool commit();
    void discard();

  private:
    std::FILE* stream_ = nullptr;
    std::string target_;
    int slot_ = -1; // the name's entry among the files that a signal removes; -1: unnamed
};

// Whether open() tries an unnamed file first (the default); false forces the named file, as on a
// file system without unnamed files.
void use_unnamed_files(bool use);

} // namespace ziv
