// Picture masks for input lines: '#' is one digit, a part in square brackets is optional
// (groups nest), every other character stands for itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ziv::tui {

enum class PictureMatch {
    error,      // the text can no longer be completed to match
    incomplete, // a proper prefix of some matching text
    complete,   // the text matches the whole mask
};

class PictureMask {
  public:
    explicit PictureMask(std::string_view mask);

    const std::string& text() const { return mask_; }
    PictureMatch match(std::string_view text) const;
    // A keystroke is accepted when the text after it can still be completed.
    bool accepts_input(std::string_view text) const { return match(text) != PictureMatch::error; }
    // Checked when a dialog is confirmed: empty, or a complete match.
    bool accepts_final(std::string_view text) const {
        return text.empty() || match(text) == PictureMatch::complete;
    }

    struct Node {
        enum class Kind { digit, literal, group } what = Kind::literal;
        char literal = 0;
        std::vector<Node> children;
    };

  private:
    std::string mask_;
    std::vector<Node> nodes_;
};

} // namespace ziv::tui
