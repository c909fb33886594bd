#pragma once

// The one-character texts the keys without a printed character reach the
// key handlers as (Control::KeyText), the control codes the program's
// handlers were written against. Every other key arrives as the text it
// types.
namespace KeyCode {

inline constexpr char16_t Home = 1;
inline constexpr char16_t Enter = 3; // the keypad's
inline constexpr char16_t End = 4;
inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Tab = 9;
inline constexpr char16_t PageUp = 11;
inline constexpr char16_t PageDown = 12;
inline constexpr char16_t Return = 13;
inline constexpr char16_t Escape = 27;
inline constexpr char16_t LeftArrow = 28;
inline constexpr char16_t RightArrow = 29;
inline constexpr char16_t UpArrow = 30;
inline constexpr char16_t DownArrow = 31;
inline constexpr char16_t Delete = 127;

} // namespace KeyCode
