// Code page 932 (Microsoft's Shift_JIS) and UTF-8, in both directions, and UTF-16 read; usable at
// compile time.
//
// Everything the program keeps and compares is code page 932: the lesson tables, the dialogue
// texts, every byte read from the console or a lesson file. UTF-8 and UTF-16 appear only at the
// edges: the readable catalogue source and the dialogue texts are written in UTF-8 and converted
// at compile time, UTF-8 and UTF-16 lesson files are converted while loading, and standard output
// may be converted to UTF-8 on its way to a terminal.
//
// Bytes of code page 932:
//   0x00-0x7F  ASCII, one byte each.
//   0x81-0x9F, 0xE0-0xFC  lead byte of a double-byte character.
//   0x40-0x7E, 0x80-0xFC  trail byte. A trail byte can be an ASCII byte (表 = 95 5C), so text
//              must never be scanned for ASCII characters without tracking lead bytes.
//   0xA1-0xDF  half-width katakana, one byte each.
//   0x80, 0xA0, 0xFD-0xFF  single bytes the codec maps to U+0080 and private-use code points.
#pragma once

#include <cstddef>

namespace gt {

#include "encoding/cp932_table.inc"

inline constexpr char32_t replacement_char = 0xFFFD;

constexpr bool is_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool is_trail_byte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The code point of a single byte that is not a lead byte.
constexpr char32_t decode_single(unsigned char b) { return cp932_single_table[b]; }

// The code point of a lead byte and a trail byte (both checked by the caller); 0 when code page 932
// assigns nothing to the pair.
constexpr char32_t decode_double(unsigned char lead, unsigned char trail) {
  const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
  return cp932_double_table[row * cp932_trail_count + (trail - 0x40)];
}

// Code page 932 decoded a byte at a time, as an output stream meets it: where standard output is
// converted for a UTF-8 terminal, and where a Windows console is written in UTF-16. Nothing is
// dropped or reordered.
class Cp932Decoder {
 public:
  // Writes the characters the byte b completes to out and gives how many, 0 to 2. A lead byte
  // waits for the next byte, which may come with a later call (a flush can fall between the two
  // bytes of a character). A lead byte followed by a byte that cannot be a trail byte is U+FFFD,
  // and that byte is decoded on its own; an unassigned pair is one U+FFFD.
  constexpr int feed(unsigned char b, char32_t (&out)[2]) {
    int n = 0;
    if (lead_ != 0) {
      const unsigned char lead = lead_;
      lead_ = 0;
      if (is_trail_byte(b)) {
        const char32_t cp = decode_double(lead, b);
        out[0] = cp != 0 ? cp : replacement_char;
        return 1;
      }
      out[n++] = replacement_char;
    }
    if (is_lead_byte(b)) {
      lead_ = b;
    } else {
      out[n++] = decode_single(b);
    }
    return n;
  }

  // A lead byte waits for its trail byte.
  constexpr bool waiting() const { return lead_ != 0; }

  // The end of the output: true, with U+FFFD in out, when a lead byte was still waiting.
  constexpr bool finish(char32_t& out) {
    if (lead_ == 0) return false;
    lead_ = 0;
    out = replacement_char;
    return true;
  }

 private:
  unsigned char lead_ = 0;  // a lead byte waiting for its trail byte, or 0
};

// The length of the code page 932 character at p, which has n bytes left: 1 for a byte that is no
// lead byte, 2 for a lead byte and a trail byte to which code page 932 assigns a character, 0 for
// a lead byte without one.
template <class Byte>
constexpr int cp932_length(const Byte* p, std::size_t n) {
  const auto b = static_cast<unsigned char>(p[0]);
  if (!is_lead_byte(b)) return 1;
  if (n < 2) return 0;
  const auto trail = static_cast<unsigned char>(p[1]);
  return is_trail_byte(trail) && decode_double(b, trail) != 0 ? 2 : 0;
}

// The code page 932 code of a code point: a value below 0x100 is one byte, a larger one a lead
// byte (high eight bits) and a trail byte. -1 when code page 932 cannot hold the code point.
constexpr int encode_cp932(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  int low = 0;
  int high = cp932_encode_count;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (cp932_encode_unicode[mid] < cp)
      low = mid + 1;
    else
      high = mid;
  }
  if (low < cp932_encode_count && cp932_encode_unicode[low] == cp) return cp932_encode_code[low];
  return -1;
}

// One UTF-8 sequence taken from the front of a byte range: its code point and its length in
// bytes. A length of 0 means the bytes there are no valid UTF-8 (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF, or a sequence cut off by the end).
struct Utf8Char {
  char32_t cp;
  int length;
};

// The length of the UTF-8 sequence that a byte from 0x80 up begins: 2, 3 or 4, or 0 for a byte
// that begins none (a continuation byte, C0, C1, F5-FF).
constexpr int utf8_sequence_length(unsigned char lead) {
  return lead >= 0xC2 && lead <= 0xDF   ? 2
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                        : 0;
}

constexpr bool is_utf8_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

template <class Byte>
constexpr Utf8Char next_utf8(const Byte* p, std::size_t n) {
  if (n == 0) return {0, 0};
  const auto lead = static_cast<unsigned char>(p[0]);
  if (lead < 0x80) return {lead, 1};
  const int length = utf8_sequence_length(lead);
  if (length == 0 || n < static_cast<std::size_t>(length)) return {0, 0};
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};  // below it, a form is overlong
  char32_t cp = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(p[k]);
    if (!is_utf8_continuation(b)) return {0, 0};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {cp, length};
}

// One UTF-16 character taken from the front of a byte range, in the byte order given: its code
// point and its length in bytes, 2, or 4 for a surrogate pair. A length of 0 means the bytes there
// are no UTF-16 character: a surrogate without its partner, or fewer than two bytes left.
struct Utf16Char {
  char32_t cp;
  int length;
};

template <class Byte>
constexpr Utf16Char next_utf16(const Byte* p, std::size_t n, bool big_endian) {
  auto unit = [p, big_endian](std::size_t k) {
    const auto first = static_cast<unsigned char>(p[k]);
    const auto second = static_cast<unsigned char>(p[k + 1]);
    return static_cast<char32_t>(big_endian ? first << 8 | second : second << 8 | first);
  };
  if (n < 2) return {0, 0};
  const char32_t high = unit(0);
  if (high < 0xD800 || high > 0xDFFF) return {high, 2};
  if (high > 0xDBFF || n < 4) return {0, 0};
  const char32_t low = unit(2);
  if (low < 0xDC00 || low > 0xDFFF) return {0, 0};
  return {0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00), 4};
}

// Writes the UTF-8 form of a code point (at most U+10FFFF) to out, which has room for 4 bytes;
// gives the number of bytes written.
constexpr int put_utf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

enum class Utf8Status {
  ok,
  invalid_utf8,  // the input is not UTF-8
  unmappable,    // a character code page 932 cannot hold
  too_long,      // the code page 932 form does not fit the output
};

// The outcome of a conversion: the status, the bytes written, and the offset of the input byte
// where a failure was found.
struct Utf8Result {
  Utf8Status status;
  std::size_t written;
  std::size_t at;
};

// Converts n bytes of UTF-8 to code page 932 into out, which holds cap bytes. Writes no NUL and
// never writes past cap; on failure out holds the bytes converted before the fault.
template <class Byte>
constexpr Utf8Result utf8_to_cp932(const Byte* in, std::size_t n, char* out, std::size_t cap) {
  std::size_t pos = 0;
  std::size_t written = 0;
  while (pos < n) {
    const Utf8Char c = next_utf8(in + pos, n - pos);
    if (c.length == 0) return {Utf8Status::invalid_utf8, written, pos};
    const int code = encode_cp932(c.cp);
    if (code < 0) return {Utf8Status::unmappable, written, pos};
    const std::size_t bytes = code < 0x100 ? 1 : 2;
    if (cap - written < bytes) return {Utf8Status::too_long, written, pos};
    if (bytes == 2) out[written++] = static_cast<char>(code >> 8);
    out[written++] = static_cast<char>(code & 0xFF);
    pos += static_cast<std::size_t>(c.length);
  }
  return {Utf8Status::ok, written, pos};
}

// Converts a NUL-terminated code page 932 text to UTF-16 with a NUL in out, which holds cap units:
// the form the wide-character file functions of Windows take, whatever the system's own code page.
// False when a byte is no code page 932 character or out is too small.
constexpr bool cp932_to_utf16(const char* text, char16_t* out, std::size_t cap) {
  std::size_t n = 0;
  // A NUL is no trail byte, so looking at two bytes never reads past the text's end.
  for (const char* p = text; *p != '\0';) {
    const int length = cp932_length(p, 2);
    if (length == 0 || n + 1 >= cap) return false;
    const auto b = static_cast<unsigned char>(p[0]);
    out[n++] = static_cast<char16_t>(
        length == 2 ? decode_double(b, static_cast<unsigned char>(p[1])) : decode_single(b));
    p += length;
  }
  if (cap == 0) return false;
  out[n] = u'\0';
  return true;
}

// A control character: C0, DEL or C1. A terminal acts on it rather than showing it.
constexpr bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// How a byte that is no character, or a control, is shown wherever the program writes one: \xNN,
// two uppercase hexadecimal digits, as a NUL-terminated text.
struct EscapedByte {
  char text[5];
};

constexpr EscapedByte escaped_byte(unsigned char b) {
  constexpr char hex[] = "0123456789ABCDEF";
  return {{'\\', 'x', hex[b >> 4], hex[b & 0xF], '\0'}};
}

// A NUL-terminated code page 932 text made at compile time from a UTF-8 literal.
template <std::size_t N>
struct Cp932Text {
  char bytes[N] = {};
  constexpr const char* c_str() const { return bytes; }
};

// The code page 932 form of a UTF-8 literal, in a text of Capacity bytes (by default the
// literal's own size: no character takes more bytes in code page 932 than in UTF-8). A character
// code page 932 cannot hold, or a text that does not fit, stops the build here.
template <std::size_t Capacity = 0, std::size_t N>
consteval auto cp932(const char8_t (&utf8)[N]) {
  Cp932Text<Capacity != 0 ? Capacity : N> text;
  const Utf8Result r = utf8_to_cp932(utf8, N - 1, text.bytes, sizeof text.bytes - 1);
  if (r.status != Utf8Status::ok) throw "text that code page 932 cannot hold";
  return text;
}

// 〓 (geta), shown for a character the program cannot show: a character typed that code page 932
// cannot hold, or a code page 932 pair that has no character assigned.
inline constexpr auto geta = cp932(u8"〓");

}  // namespace gt
