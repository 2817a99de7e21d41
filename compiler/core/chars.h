// Character classes of the whole compiler. Sources are read as 8-bit bytes and identifiers are
// ASCII: every class is tested on the byte value, so a byte above 127 (or a negative char) is
// in none of them.
#pragma once

namespace lumo {

inline bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_alnum(int c) { return is_letter(c) || is_digit(c); }
// A NUL byte in a source counts as a blank, so that no reader stops on it for ever.
inline bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; }
inline bool is_space(int c) { return is_blank(c) || c == '\n'; }

}  // namespace lumo
