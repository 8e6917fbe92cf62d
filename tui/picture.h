// Picture masks for input lines: '#' is one digit, a part in square brackets is optional
// (groups nest), every other character stands for itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ziv::tui {

enum class picture_match {
    error,      // the text can no longer be completed to match
    incomplete, // a proper prefix of some matching text
    complete,   // the text matches the whole mask
};

class picture_mask {
  public:
    explicit picture_mask(std::string_view mask);

    const std::string& text() const { return mask_; }
    picture_match match(std::string_view text) const;
    // A keystroke is accepted when the text after it can still be completed.
    bool accepts_input(std::string_view text) const { return match(text) != picture_match::error; }
    // Checked when a dialog is confirmed: empty, or a complete match.
    bool accepts_final(std::string_view text) const {
        return text.empty() || match(text) == picture_match::complete;
    }

    struct node {
        enum class kind { digit, literal, group } what = kind::literal;
        char literal = 0;
        std::vector<node> children;
    };

  private:
    std::string mask_;
    std::vector<node> nodes_;
};

} // namespace ziv::tui
