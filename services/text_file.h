// Sequential text files: free-form reading and record writing.
#pragma once

#include "replacing_file.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ziv {

// A reading error; the message names the file and the line: "ZIV.PAR:12: ...".
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text file opened for free-form reading. Line ends may be CR LF or LF.
class TextInput {
  public:
    TextInput(std::string name, std::string content);

    // Reads a quoted header; false at the end of the file. Two quotes in a row stand for one,
    // only the first 20 characters count, trailing blanks are dropped, the rest of the line is
    // ignored.
    bool read_header(std::string& keyword);

    // Reads one record of values. The record begins on a new line, values are separated by
    // blanks, tabs, commas or line ends, and whatever follows the last value on its line is
    // ignored. `context` names the section in error messages.
    void read_values(std::span<int> values, std::string_view context);
    void read_values(std::span<double> values, std::string_view context);

    const std::string& name() const { return name_; }
    // The line reached: that of the header or value read last.
    int line() const { return line_; }

  private:
    enum class Kind { integer, real };
    std::string next_value(std::string_view context, Kind kind);
    void skip_to_next_line();
    [[noreturn]] void fail(int line, const std::string& what) const;

    std::string name_;
    std::string text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool record_start_ = true; // the next read starts on a new line
};

// Opens a text file for reading; a missing file is created empty. A failure to read or create
// it ends the program (fail_io).
TextInput open_text_file(const std::string& name);
void close_file(TextInput& file);

// A text file written record by record. The records replace the target only when close_file
// ends the file, so the target is never left half written (ReplacingFile); an unclosed file is
// discarded and the target keeps what it held.
class TextOutput {
  public:
    bool is_open() const { return file_.is_open(); }

  private:
    friend void open_output_file(TextOutput&, const std::string&);
    friend void write_record(TextOutput&, std::string_view);
    friend void close_file(TextOutput&);
    ReplacingFile file_;
};

// Creates the output; a failure ends the program (fail_io).
void open_output_file(TextOutput& file, const std::string& name);
// Writes one record ending in CR LF; a failure ends the program (fail_io).
void write_record(TextOutput& file, std::string_view record);
// Ends the file and renames it over its target.
void close_file(TextOutput& file);

} // namespace ziv
