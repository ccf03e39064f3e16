#include "console/utf16_console.h"

namespace gt {

namespace {

consteval bool stand_ins_are_unassigned() {
  for (int k = 0; k < stand_in_count; ++k) {
    const unsigned code = stand_in_code(k);
    const auto lead = static_cast<unsigned char>(code >> 8);
    const auto trail = static_cast<unsigned char>(code & 0xFF);
    if (!is_trail_byte(trail) || decode_double(lead, trail) != 0) return false;
    if (stand_in_index(lead, trail) != k) return false;
  }
  return true;
}
static_assert(stand_ins_are_unassigned(), "a stand-in would be taken for a real character");

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

int console_units(Cp932Decoder& decoder, unsigned char b, char16_t (&out)[max_units_per_byte]) {
  char32_t characters[2];
  const int count = decoder.feed(b, characters);
  int n = 0;
  for (int k = 0; k < count; ++k) {
    // Code page 932 holds only characters of the Basic Multilingual Plane: one unit each.
    if (characters[k] == U'\n') out[n++] = u'\r';
    out[n++] = static_cast<char16_t>(characters[k]);
  }
  return n;
}

int Utf16Input::give(char32_t cp, char* out) {
  const bool line_end = cp == U'\r' || cp == U'\n';
  if (line_ended_ && !line_end) stand_ins_ = 0;
  line_ended_ = line_end;
  const int code = encode_cp932(cp);
  if (code >= 0x100) {
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return 2;
  }
  if (code >= 0 && (code < 0x80 || (code >= 0xA1 && code <= 0xDF))) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  const int index = stand_ins_ < stand_in_count ? stand_ins_++ : stand_in_count - 1;
  stood_for_[index] = cp;
  const unsigned stand_in = stand_in_code(index);
  out[0] = static_cast<char>(stand_in >> 8);
  out[1] = static_cast<char>(stand_in & 0xFF);
  return 2;
}

int Utf16Input::convert(const char16_t* units, int n, char* out) {
  int written = 0;
  for (int k = 0; k < n; ++k) {
    const char16_t u = units[k];
    // A waiting high surrogate followed by a low one makes one code point: D842 DFB7 gives 0x10000
    // + (0x42 << 10) + 0x3B7 = U+20BB7.
    if (high_surrogate_ != 0) {
      const char16_t high = high_surrogate_;
      high_surrogate_ = 0;
      if (is_low_surrogate(u)) {
        const char32_t cp = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (u - 0xDC00);
        written += give(cp, out + written);
        continue;
      }
      // A high surrogate without its low one is given on its own; then u is handled as any unit.
      written += give(high, out + written);
    }
    if (is_high_surrogate(u)) {
      high_surrogate_ = u;
    } else {
      written += give(u, out + written);
    }
  }
  return written;
}

int Utf16Input::finish(char* out) {
  if (high_surrogate_ == 0) return 0;
  const char16_t high = high_surrogate_;
  high_surrogate_ = 0;
  return give(high, out);
}

bool Utf16Input::to_utf16(const char* typed, char16_t* out, std::size_t cap) const {
  std::size_t n = 0;
  // A NUL is no trail byte, so looking at two bytes never reads past the text's end.
  for (const char* p = typed; *p != '\0';) {
    const auto b = static_cast<unsigned char>(p[0]);
    const int index = stand_in_index(b, static_cast<unsigned char>(p[1]));
    char32_t cp = 0;
    if (index >= 0) {
      if (index >= stand_ins_ || index == stand_in_count - 1) return false;
      cp = stood_for_[index];
      p += 2;
    } else {
      // A length of 0 means the bytes start no character.
      const int length = cp932_length(p, 2);
      if (length == 0) return false;
      cp = length == 2 ? decode_double(b, static_cast<unsigned char>(p[1])) : decode_single(b);
      p += length;
    }
    // The reverse of the pairing: U+20BB7 gives D800 + 0x42 and DC00 + 0x3B7, that is D842 DFB7.
    if (cp >= 0x10000) {
      // The comparison keeps one unit free for the NUL, so a text of n units needs a cap of at
      // least n + 1.
      if (n + 2 >= cap) return false;
      out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      if (n + 1 >= cap) return false;
      out[n++] = static_cast<char16_t>(cp);
    }
  }
  // Reached with an empty text; a cap of 0 leaves no room for the NUL.
  if (cap == 0) return false;
  out[n] = u'\0';
  return true;
}

bool utf16_to_utf8(const char16_t* units, std::size_t n, char* out, std::size_t cap) {
  std::size_t used = 0;
  for (std::size_t k = 0; k < n; ++k) {
    char32_t cp = units[k];
    // Only a high surrogate directly followed by a low one is paired; the ++k consumes the low
    // one.
    if (is_high_surrogate(units[k]) && k + 1 < n && is_low_surrogate(units[k + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(units[++k]) - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = replacement_char;
    }
    char bytes[4];
    const auto length = static_cast<std::size_t>(put_utf8(cp, bytes));
    // As in to_utf16, one byte is kept free for the NUL.
    if (used + length >= cap) return false;
    for (std::size_t i = 0; i < length; ++i) out[used++] = bytes[i];
  }
  if (cap == 0) return false;
  out[used] = '\0';
  return true;
}

bool utf8_to_utf16(const char* text, char16_t* out, std::size_t cap) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  std::size_t used = 0;
  for (std::size_t k = 0; k < n;) {
    const Utf8Char c = next_utf8(text + k, n - k);
    const std::size_t units = c.cp >= 0x10000 ? 2 : 1;
    // next_utf8 gives length 0 for bytes that are no UTF-8, which ends the conversion with false.
    if (c.length == 0 || used + units >= cap) return false;
    if (units == 2) {
      out[used++] = static_cast<char16_t>(0xD800 + ((c.cp - 0x10000) >> 10));
      out[used++] = static_cast<char16_t>(0xDC00 + ((c.cp - 0x10000) & 0x3FF));
    } else {
      out[used++] = static_cast<char16_t>(c.cp);
    }
    k += static_cast<std::size_t>(c.length);
  }
  if (cap == 0) return false;
  out[used] = u'\0';
  return true;
}

}  // namespace gt
