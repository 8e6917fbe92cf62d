#include "picture.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ziv::tui {

namespace {

using node = picture_mask::node;

// Parses a sequence up to the closing bracket of its group (or the end); an unmatched ']'
// is taken as a literal.
std::vector<node> parse_sequence(std::string_view mask, std::size_t& pos, bool in_group) {
    std::vector<node> seq;
    while (pos < mask.size()) {
        char c = mask[pos];
        if (c == ']' && in_group) {
            ++pos;
            return seq;
        }
        ++pos;
        node n;
        if (c == '#') {
            n.what = node::kind::digit;
        } else if (c == '[') {
            n.what = node::kind::group;
            n.children = parse_sequence(mask, pos, true);
        } else {
            n.literal = c;
        }
        seq.push_back(std::move(n));
    }
    return seq;
}

struct frame {
    const std::vector<node>* seq;
    std::size_t index;
};

bool nullable(const std::vector<node>& seq, std::size_t from) {
    for (std::size_t i = from; i < seq.size(); ++i)
        if (seq[i].what != node::kind::group)
            return false;
    return true;
}

bool nullable(const std::vector<frame>& stack) {
    for (const frame& f : stack)
        if (!nullable(*f.seq, f.index))
            return false;
    return true;
}

// Best outcome over all ways of matching text[pos..] against the pattern left on the stack
// (innermost group last).
picture_match step(std::vector<frame> stack, std::string_view text, std::size_t pos) {
    while (!stack.empty() && stack.back().index == stack.back().seq->size())
        stack.pop_back();
    if (stack.empty())
        return pos == text.size() ? picture_match::complete : picture_match::error;
    if (pos == text.size())
        return nullable(stack) ? picture_match::complete : picture_match::incomplete;

    const node& n = (*stack.back().seq)[stack.back().index];
    ++stack.back().index;
    char c = text[pos];
    switch (n.what) {
    case node::kind::digit:
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return picture_match::error;
        return step(std::move(stack), text, pos + 1);
    case node::kind::literal:
        if (c != n.literal)
            return picture_match::error;
        return step(std::move(stack), text, pos + 1);
    case node::kind::group: {
        std::vector<frame> inside = stack;
        inside.push_back({&n.children, 0});
        picture_match taken = step(std::move(inside), text, pos);
        if (taken == picture_match::complete)
            return taken;
        picture_match skipped = step(std::move(stack), text, pos);
        return std::max(taken, skipped);
    }
    }
    return picture_match::error;
}

} // namespace

picture_mask::picture_mask(std::string_view mask) : mask_(mask) {
    std::size_t pos = 0;
    nodes_ = parse_sequence(mask_, pos, false);
}

picture_match picture_mask::match(std::string_view text) const {
    return step({{&nodes_, 0}}, text, 0);
}

} // namespace ziv::tui
