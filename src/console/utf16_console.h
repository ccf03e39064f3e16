// A console that is read and written in UTF-16, as a Windows console is (ReadConsoleW,
// WriteConsoleW): the program's code page 932 turned into the units the console shows, and the
// units it types turned into code page 932. Plain conversions, no console calls: the Windows
// platform layer does the calls, and the tests run these everywhere.
//
// Code page 932 cannot hold every character a console types (é, 𠮷, a lone surrogate; U+0080
// and the like, which it holds only as bytes that start no character). Such a character comes as
// a stand-in: one of the double-byte codes with lead byte 0x85 or 0x86, which code page 932 leaves
// unassigned, so that it is one keystroke, shown as 〓 like any unassigned pair. The stand-ins of
// a line are numbered in order and the characters they stand for kept, so that a file name typed
// with them opens by its own UTF-16 form.
#pragma once

#include <cstddef>

#include "encoding/cp932.h"

namespace gt {

// ---- Output

// The most UTF-16 units one byte of code page 932 gives: U+FFFD for a lead byte it cuts short,
// then a line feed as CR LF.
inline constexpr int max_units_per_byte = 3;

// Writes the units that the byte b of code page 932 text gives to out and gives how many, as
// decoder decodes it (a lead byte waits in it for the next byte, which may come with a later
// write). A line feed goes out as CR LF, as the C runtime's text mode writes it.
int console_units(Cp932Decoder& decoder, unsigned char b, char16_t (&out)[max_units_per_byte]);

// ---- Input

inline constexpr int stand_in_count = 2 * 188;  // two lead bytes, each with every trail byte

// The double-byte code of the stand-in numbered index (0 to stand_in_count - 1).
constexpr unsigned stand_in_code(int index) {
  const int trail = 0x40 + index % 188;
  return static_cast<unsigned>((0x85 + index / 188) << 8 | (trail < 0x7F ? trail : trail + 1));
}

// The number of the stand-in a lead byte and a trail byte are, or -1 for any other pair.
constexpr int stand_in_index(unsigned char lead, unsigned char trail) {
  if ((lead != 0x85 && lead != 0x86) || !is_trail_byte(trail)) return -1;
  return (lead - 0x85) * 188 + trail - 0x40 - (trail > 0x7F ? 1 : 0);
}

// The most code page 932 bytes one UTF-16 unit gives: a character of two bytes, after a high
// surrogate whose low surrogate never came, which is a stand-in of two.
inline constexpr int max_bytes_per_unit = 4;

// What a console has typed, as the program reads it: code page 932, with stand-ins.
class Utf16Input {
 public:
  // Writes the code page 932 bytes of the units the console gave to out, max_bytes_per_unit a
  // unit at the most, and gives how many. A high surrogate at the end waits for the next call,
  // where its low surrogate may come. A line end (CR or LF) ends the line: the first character
  // after it starts the stand-ins of a new line.
  int convert(const char16_t* units, int n, char* out);

  // The console gave nothing more: a high surrogate still waiting, which never got its low
  // surrogate, is written to out as a stand-in (max_bytes_per_unit at the most); gives how many
  // bytes.
  int finish(char* out);

  // The UTF-16 form of a text typed in the line read last (a file name), with a NUL, in out,
  // which holds cap units: its code page 932 characters, and each stand-in as the character it
  // stood for. False when a byte is no character, a stand-in stands for none, or out is too
  // small.
  bool to_utf16(const char* typed, char16_t* out, std::size_t cap) const;

 private:
  int give(char32_t cp, char* out);

  char16_t high_surrogate_ = 0;  // waiting for its low surrogate
  bool line_ended_ = false;  // a CR or LF was given last: the next other character starts a line
  int stand_ins_ = 0;        // the stand-ins given in the current line
  // What each stood for; a line with more of them than there are codes gives the rest the last
  // code, which stands for none.
  char32_t stood_for_[stand_in_count] = {};
};

// ---- Names in UTF-16 and in UTF-8: the command line, which Windows keeps in UTF-16, and the
// names of the files the program keeps, which it takes in UTF-8 and opens by their UTF-16 form.

// n UTF-16 units as UTF-8 with a NUL in out, which holds cap bytes; a surrogate without its
// partner as U+FFFD. False when out is too small.
bool utf16_to_utf8(const char16_t* units, std::size_t n, char* out, std::size_t cap);

// A NUL-terminated UTF-8 text as UTF-16 with a NUL in out, which holds cap units. False when a
// byte is no UTF-8 or out is too small.
bool utf8_to_utf16(const char* text, char16_t* out, std::size_t cap);

}  // namespace gt
