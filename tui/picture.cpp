/*
 * Turns a mask into a tree of nodes once, at construction, and matches each text against that tree
 * by backtracking. The pattern still to be matched is a stack of positions, one per open group, so
 * a finished group simply falls back to its parent. Each optional group is tried both entered and
 * skipped, and the better outcome wins.
 */
#include "tui/picture.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ziv::tui {

namespace {

using Node = PictureMask::Node;

// Parses a sequence up to the closing bracket of its group (or the end); an unmatched ']'
// is taken as a literal.
std::vector<Node> parse_sequence(std::string_view mask, std::size_t& pos, bool in_group) {
    std::vector<Node> seq;
    while (pos < mask.size()) {
        char c = mask[pos];
        // At top level in_group is false, so ']' falls through to the literal branch; a group
        // whose bracket is never closed ends with the mask.
        if (c == ']' && in_group) {
            ++pos;
            return seq;
        }
        ++pos;
        Node n;
        if (c == '#') {
            n.what = Node::Kind::digit;
        } else if (c == '[') {
            n.what = Node::Kind::group;
            n.children = parse_sequence(mask, pos, true);
        } else {
            n.literal = c;
        }
        seq.push_back(std::move(n));
    }
    return seq;
}

struct Frame {
    const std::vector<Node>* seq;
    std::size_t index;
};

bool nullable(const std::vector<Node>& seq, std::size_t from) {
    // A group can always be skipped, so its contents don't matter here.
    for (std::size_t i = from; i < seq.size(); ++i)
        if (seq[i].what != Node::Kind::group)
            return false;
    return true;
}

bool nullable(const std::vector<Frame>& stack) {
    for (const Frame& f : stack)
        if (!nullable(*f.seq, f.index))
            return false;
    return true;
}

// Best outcome over all ways of matching text[pos..] against the pattern left on the stack
// (innermost group last).
PictureMatch step(std::vector<Frame> stack, std::string_view text, std::size_t pos) {
    while (!stack.empty() && stack.back().index == stack.back().seq->size())
        stack.pop_back();
    if (stack.empty())
        return pos == text.size() ? PictureMatch::complete : PictureMatch::error;
    // With mask "#[#]", "1" ends here with only a group left and is complete; the empty text still
    // needs the digit and is incomplete.
    if (pos == text.size())
        return nullable(stack) ? PictureMatch::complete : PictureMatch::incomplete;

    const Node& n = (*stack.back().seq)[stack.back().index];
    // Advanced before the stack is copied for a group, so both branches go on with the node after
    // it.
    ++stack.back().index;
    char c = text[pos];
    switch (n.what) {
    case Node::Kind::digit:
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return PictureMatch::error;
        return step(std::move(stack), text, pos + 1);
    case Node::Kind::literal:
        if (c != n.literal)
            return PictureMatch::error;
        return step(std::move(stack), text, pos + 1);
    case Node::Kind::group: {
        std::vector<Frame> inside = stack;
        inside.push_back({&n.children, 0});
        PictureMatch taken = step(std::move(inside), text, pos);
        if (taken == PictureMatch::complete)
            return taken;
        PictureMatch skipped = step(std::move(stack), text, pos);
        // Relies on PictureMatch ascending from error to complete. For "[12]3" and text "1",
        // entering gives incomplete, skipping gives error, and incomplete is returned.
        return std::max(taken, skipped);
    }
    }
    return PictureMatch::error;
}

} // namespace

PictureMask::PictureMask(std::string_view mask) : mask_(mask) {
    std::size_t pos = 0;
    nodes_ = parse_sequence(mask_, pos, false);
}

PictureMatch PictureMask::match(std::string_view text) const {
    return step({{&nodes_, 0}}, text, 0);
}

} // namespace ziv::tui
