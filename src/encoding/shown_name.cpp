/*
 * Rewrites a name so a terminal shows it without acting on it: each printable character of the
 * source encoding is re-encoded for the target, and any other byte becomes a four-byte \xNN
 * escape. Output goes through a buffer that refuses a piece that would not fit, which also ends
 * the walk, so no character or escape is ever cut in half.
 */
#include "encoding/shown_name.h"

#include <cstring>

#include "encoding/cp932.h"

namespace gt {

namespace {

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// A fixed buffer that takes whole pieces only, and none once one did not fit.
struct Shown {
  char* out;
  std::size_t capacity;
  std::size_t n = 0;
  bool full = false;

  void put(const char* bytes, std::size_t k) {
    // Using >= keeps one byte back for the NUL: with capacity 10 and n 6, a 4-byte escape is
    // refused.
    if (full || n + k >= capacity) {
      full = true;
      return;
    }
    std::memcpy(out + n, bytes, k);
    n += k;
  }
};

// The printable character at the front of the k bytes at p, or a length of 0.
Utf8Char printable_at(const char* p, std::size_t k, TextEncoding from) {
  if (from == TextEncoding::utf8) {
    const Utf8Char c = next_utf8(p, k);
    return c.length > 0 && !is_control(c.cp) ? c : Utf8Char{0, 0};
  }
  const auto b = static_cast<unsigned char>(p[0]);
  const int length = cp932_length(p, k);
  if (length == 2) return {decode_double(b, static_cast<unsigned char>(p[1])), 2};
  // A lead byte without an assigned pair gives length 0 and is escaped byte by byte.
  if (length == 1 && b != 0x80 && b != 0xA0 && b < 0xFD && !is_control(b)) {
    return {decode_single(b), 1};
  }
  return {0, 0};
}

}  // namespace

std::size_t shown_name(const char* name, TextEncoding from, TextEncoding to, char* out,
                       std::size_t capacity) {
  Shown shown{out, capacity};
  const std::size_t length = std::strlen(name);
  for (std::size_t k = 0; k < length && !shown.full;) {
    const Utf8Char c = printable_at(name + k, length - k, from);
    if (c.length == 0) {
      shown.put(escaped_byte(static_cast<unsigned char>(name[k])).text, 4);
      ++k;
      continue;
    }
    char bytes[4];
    if (to == TextEncoding::utf8) {
      shown.put(bytes, static_cast<std::size_t>(put_utf8(c.cp, bytes)));
    } else {
      const int geta = 0x81AC;  // 〓
      const int code = encode_cp932(c.cp) >= 0 ? encode_cp932(c.cp) : geta;
      bytes[0] = static_cast<char>(code >> 8);
      bytes[1] = static_cast<char>(code & 0xFF);
      // A code below 0x100 writes only its low byte, bytes + 1.
      shown.put(code >= 0x100 ? bytes : bytes + 1, code >= 0x100 ? 2 : 1);
    }
    k += static_cast<std::size_t>(c.length);
  }
  if (capacity > 0) out[shown.n] = '\0';
  return shown.n;
}

}  // namespace gt
