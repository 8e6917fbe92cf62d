// The texts of the dialogs' input lines: numbers to and from field texts, and the picture
// masks of the fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ziv::frontend {

constexpr std::size_t field_length = 20; // characters of a field_text

// Fixed point with `decimals` decimals, rounded, no leading blanks, cut to 20 characters;
// a value that rounds to zero is shown without a minus sign.
std::string format_field_value(double value, int decimals = 4);
// Leading blanks skipped, the rest read as a decimal number; 0.0 when the text is empty,
// not a number, or has characters after the number.
double parse_field_value(std::string_view text);
// A whole number in decimal, without leading blanks or zeros.
std::string format_whole_number(std::uint16_t value);
// Leading blanks skipped, then digits only; 0 when the text does not convert completely or
// the number does not fit 16 bits.
std::uint16_t parse_whole_number(std::string_view text);

inline constexpr const char* signed_7_mask = "[-]#[#][#][#][#][#][#][.#[#][#][#]]";
inline constexpr const char* unsigned_7_mask = "#[#][#][#][#][#][#][.#[#][#][#]]";
inline constexpr const char* signed_4_mask = "[-]#[#][#][#][.#[#][#][#]]";
inline constexpr const char* unsigned_4_mask = "#[#][#][#][.#[#][#][#]]";
inline constexpr const char* signed_3_mask = "[-]#[#][#][.#[#][#][#]]";
inline constexpr const char* index_mask = "#[.#[#][#][#]]";
inline constexpr const char* parameter_mask = "[-]#[.#[#][#][#][#][#]]";
inline constexpr const char* ray_count_mask = "#[#][#][#]";

} // namespace ziv::frontend
