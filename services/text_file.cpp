/*
 * Checks each number against its own grammar before strtoll or strtod converts it, so a token such
 * as 12abc is refused instead of being read as 12. The whole input lies in memory and is scanned
 * by one position, which the header and value readers share together with the line count. A flag
 * cleared by each finished read makes the next one first drop the rest of the current line. Output
 * passes through a ReplacingFile, so records reach the target only once close_file commits them.
 */
#include "text_file.h"

#include "console.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ziv {
namespace {

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

bool is_integer_text(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // A lone sign or an empty text has no digits and is refused.
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// Sign, digits with at most one decimal point (at least one digit), optional exponent
// introduced by E or D.
bool is_real_text(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" fail.
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    // An exponent letter needs digits after it: "1.5D+02" passes, "1.5E" does not.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        int exponent_digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++exponent_digits;
        if (exponent_digits == 0)
            return false;
    }
    // Anything left over makes the text invalid: "1.5-2" stops at the second sign.
    return i == s.size();
}

// Two fixed-point values written without a blank between them, as a field that fills its
// whole width produces ("1234567890.1234-5.0000").
bool looks_like_merged_values(std::string_view s) {
    // Two points are the only mark looked for, and the answer only selects the wording of an error
    // for a token already refused.
    const std::size_t first = s.find('.');
    return first != std::string_view::npos && s.find('.', first + 1) != std::string_view::npos;
}

} // namespace

TextInput::TextInput(std::string name, std::string content)
    : name_(std::move(name)), text_(std::move(content)) {}

void TextInput::fail(int line, const std::string& what) const {
    throw ReadError(name_ + ":" + std::to_string(line) + ": " + what);
}

void TextInput::skip_to_next_line() {
    while (pos_ < text_.size() && text_[pos_] != '\n')
        ++pos_;
    // A last line without a line end leaves the position at the end of the text and the line count
    // as it was.
    if (pos_ < text_.size()) {
        ++pos_;
        ++line_;
    }
}

bool TextInput::read_header(std::string& keyword) {
    if (!record_start_)
        skip_to_next_line();
    record_start_ = true;
    // Blanks, tabs and empty lines before the header are skipped.
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++pos_;
        } else if (c == '\n') {
            ++pos_;
            ++line_;
        } else {
            break;
        }
    }
    if (pos_ >= text_.size())
        return false;
    if (text_[pos_] != '\'') {
        std::size_t end = pos_;
        while (end < text_.size() && !is_separator(text_[end]) && text_[end] != '\n')
            ++end;
        fail(line_, "a section header in quotes was expected, found '" +
                        text_.substr(pos_, end - pos_) + "'");
    }
    const int header_line = line_;
    ++pos_;
    std::string text;
    for (;;) {
        // A header must close on its own line. CR is tested too, so files with CR LF and with LF
        // stop at the same place.
        if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
            fail(header_line, "the closing quote of the section header is missing");
        if (text_[pos_] == '\'') {
            // The pair must be tested before a single quote is taken as the end: 'a''b' gives a'b.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                text += '\'';
                pos_ += 2;
                continue;
            }
            ++pos_;
            break;
        }
        text += text_[pos_++];
    }
    // The cut acts on the unescaped text, where a doubled quote counts once, and comes before the
    // trimming, so blanks that the cut leaves at the end go too.
    if (text.size() > 20)
        text.resize(20);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    keyword = text;
    record_start_ = false; // whatever follows the closing quote is ignored
    return true;
}

std::string TextInput::next_value(std::string_view context, Kind kind) {
    for (;;) {
        // Separators in a row count as one, so "1,,2" holds two values and no empty one between
        // them.
        while (pos_ < text_.size() && is_separator(text_[pos_]))
            ++pos_;
        if (pos_ >= text_.size())
            fail(line_, "the end of the file was met inside the section '" + std::string(context) +
                            "'; more values were expected");
        if (text_[pos_] == '\n') {
            ++pos_;
            ++line_;
            continue;
        }
        break;
    }
    const std::size_t start = pos_;
    if (text_[pos_] == '\'')
        fail(line_, std::string("a number was expected, found a quoted text in the section '") +
                        std::string(context) + "'");
    // The character that ends the token stays unread, so the line count is still that of the value
    // when an error is reported.
    while (pos_ < text_.size() && !is_separator(text_[pos_]) && text_[pos_] != '\n')
        ++pos_;
    std::string token = text_.substr(start, pos_ - start);
    if (kind == Kind::integer) {
        if (!is_integer_text(token))
            fail(line_, "an integer was expected, found '" + token + "'");
    } else if (!is_real_text(token)) {
        if (looks_like_merged_values(token))
            fail(line_, "a number was expected, found '" + token +
                            "' (two values run together without a blank)");
        fail(line_, "a number was expected, found '" + token + "'");
    }
    return token;
}

void TextInput::read_values(std::span<int> values, std::string_view context) {
    if (!record_start_)
        skip_to_next_line();
    // Values are stored as they are read: when a later one fails, the earlier ones are already in
    // the span.
    for (int& v : values) {
        const std::string token = next_value(context, Kind::integer);
        errno = 0;
        const long long value = std::strtoll(token.c_str(), nullptr, 10);
        // 3000000000 fits a long long but not an int, so both the ERANGE test and the bounds are
        // needed.
        if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            fail(line_, "the integer '" + token + "' is out of range");
        v = static_cast<int>(value);
    }
    record_start_ = false;
}

void TextInput::read_values(std::span<double> values, std::string_view context) {
    if (!record_start_)
        skip_to_next_line();
    for (double& v : values) {
        std::string token = next_value(context, Kind::real);
        // strtod does not know the exponent letter D: "1.5D+02" becomes "1.5e+02", which is 150.
        for (char& c : token)
            if (c == 'd' || c == 'D')
                c = 'e';
        errno = 0;
        v = std::strtod(token.c_str(), nullptr);
        // ERANGE also reports values too small for a double. Those are kept as strtod returns
        // them, near zero; only overflow is an error.
        if (errno == ERANGE && (v > 1.0 || v < -1.0))
            fail(line_, "the number '" + token + "' is out of range");
    }
    // This holds for an empty span too, so a record without values still takes up one line.
    record_start_ = false;
}

TextInput open_text_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        // A missing file is created empty.
        std::FILE* f = std::fopen(name.c_str(), "ab");
        if (!f)
            fail_io(name);
        std::fclose(f);
        return TextInput(name, "");
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        fail_io(name);
    return TextInput(name, content.str());
}

// There is nothing to release: the stream was closed when open_text_file returned.
void close_file(TextInput&) {}

void open_output_file(TextOutput& file, const std::string& name) {
    if (!file.file_.open(name))
        fail_io(name);
}

void write_record(TextOutput& file, std::string_view record) {
    std::FILE* f = file.file_.stream();
    // Without an open file the record is dropped and no error is raised.
    if (!f)
        return;
    if (std::fwrite(record.data(), 1, record.size(), f) != record.size() ||
        std::fwrite("\r\n", 1, 2, f) != 2)
        fail_io(file.file_.target());
}

void close_file(TextOutput& file) {
    if (file.file_.is_open() && !file.file_.commit())
        fail_io(file.file_.target());
}

} // namespace ziv
