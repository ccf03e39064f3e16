#include "console/console.h"

#include <cstring>

#include "encoding/blanks.h"
#include "encoding/cp932.h"

namespace gt {

// ----------------------------------------------------------------------------------------------
// Console

int Console::wait_for_byte(int k) {
  if (k < 0 || k >= max_keystroke_bytes) return end_of_input;  // beyond what a keystroke holds
  // Nobody sees what is typed any more: the run ends as at the end of input.
  if (output_broken_) return end_of_input;
  while (ahead_end_ - ahead_begin_ <= k && !in_drained_) {
    if (ahead_end_ == static_cast<int>(sizeof ahead_)) {  // room at the end again
      ahead_end_ -= ahead_begin_;
      std::memmove(ahead_, ahead_ + ahead_begin_, static_cast<std::size_t>(ahead_end_));
      ahead_begin_ = 0;
    }
    if (in_->in_avail() <= 0) {
      flush();
      if (output_broken_) return end_of_input;
      // A keystroke's later bytes come with its first; in live practice the next key may be far
      // off, and a keystroke does not wait for it.
      if (keys_ != nullptr && k > 0 && !keys_->byte_within(key_gap_ms)) return end_of_input;
    }
    const int c = in_->sbumpc();
    if (c == std::streambuf::traits_type::eof()) {
      in_drained_ = true;
      break;
    }
    ahead_[ahead_end_++] = static_cast<unsigned char>(c);
  }
  return k < ahead_end_ - ahead_begin_ ? ahead_[ahead_begin_ + k] : end_of_input;
}

void Console::take(int n) {
  ahead_begin_ += n;
  if (ahead_begin_ >= ahead_end_) ahead_begin_ = ahead_end_ = 0;
}

bool Console::input_waiting() {
  return ahead_end_ > ahead_begin_ || (!in_drained_ && in_->in_avail() > 0);
}

void Console::drop_input() {
  ahead_begin_ = ahead_end_ = 0;
  // What the stream holds already is taken without a read: in_avail() counts only that.
  while (!in_drained_ && in_->in_avail() > 0) in_->sbumpc();
}

void Console::write(const char* bytes, std::size_t n) {
  const auto count = static_cast<std::streamsize>(n);
  if (!output_broken_ && out_->sputn(bytes, count) != count) output_broken_ = true;
}

void Console::flush() {
  if (!output_broken_ && out_->pubsync() == -1) output_broken_ = true;
}

namespace {

// The length of a valid character of more than one byte (or a half-width katakana in code page
// 932) starting k bytes ahead, with its code point; 0 when the byte there starts none.
int character_length(Console& con, int k, char32_t& cp) {
  const int b = con.wait_for_byte(k);
  if (b < 0x80) return 0;
  const auto lead = static_cast<unsigned char>(b);
  if (con.encoding() == ConsoleEncoding::cp932) {
    if (lead >= 0xA1 && lead <= 0xDF) {
      cp = decode_single(lead);
      return 1;
    }
    const int trail = con.wait_for_byte(k + 1);
    if (!is_lead_byte(lead) || trail < 0 || !is_trail_byte(static_cast<unsigned char>(trail))) {
      return 0;
    }
    cp = decode_double(lead, static_cast<unsigned char>(trail));
    return 2;
  }
  const int n = utf8_sequence_length(lead);
  unsigned char bytes[4] = {lead};
  for (int i = 1; i < n; ++i) {
    const int c = con.wait_for_byte(k + i);
    // Stops at the first byte that cannot go on: a lead byte at the line end never waits.
    if (c < 0 || !is_utf8_continuation(static_cast<unsigned char>(c))) return 0;
    bytes[i] = static_cast<unsigned char>(c);
  }
  const Utf8Char u = next_utf8(bytes, static_cast<std::size_t>(n));
  if (n == 0 || u.length != n) return 0;
  cp = u.cp;
  return n;
}

// The length of the blank that begins k bytes ahead, one of the six or U+3000; 0 for none.
int blank_length(Console& con, int k) {
  const int b = con.wait_for_byte(k);
  if (b == end_of_input) return 0;
  if (b < 0x80) return is_blank(static_cast<unsigned char>(b)) ? 1 : 0;
  char32_t cp = 0;
  const int length = character_length(con, k, cp);
  return is_wide_blank(cp) ? length : 0;
}

// Drops blanks and gives the byte after them, left waiting; end_of_input when nothing is left.
int skip_input_blanks(Console& con) {
  for (;;) {
    const int b = con.wait_for_byte(0);
    if (b == end_of_input) return end_of_input;
    const int n = blank_length(con, 0);
    if (n == 0) return b;
    con.take(n);
  }
}

// The length of what a terminal sent for one key, ESC first.
int escape_length(Console& con) {
  const int second = con.wait_for_byte(1);
  if (second == '[') {
    int n = 2;
    for (; n < max_keystroke_bytes; ++n) {
      const int b = con.wait_for_byte(n);
      if (b >= 0x40 && b <= 0x7E) return n + 1;
      if (b < 0x20 || b > 0x3F) break;  // the line end, or a byte no sequence holds
    }
    return n;
  }
  if (second == 'O') {
    const int third = con.wait_for_byte(2);
    return third > 0x20 && third < 0x7F ? 3 : 2;
  }
  if (second > 0x20 && second <= 0x7F) return 2;  // Alt with a key, DEL for Alt+Backspace
  char32_t ignored = 0;
  return 1 + (second > 0x7F ? character_length(con, 1, ignored) : 0);
}

// Where keystroke_text writes: a text of at most max_keystroke_text - 1 bytes.
struct KeyText {
  char (&text)[max_keystroke_text];
  int n = 0;

  void put(char c) {
    if (n < max_keystroke_text - 1) text[n++] = c;
  }
  void put(const char* s) {
    for (; *s != '\0'; ++s) put(*s);
  }

  // A character typed in the console's encoding as code page 932, or 〓.
  void character(const char* bytes, int length, char32_t cp, ConsoleEncoding encoding) {
    if (encoding == ConsoleEncoding::cp932 && cp != 0) {
      for (int k = 0; k < length; ++k) put(bytes[k]);
      return;
    }
    // Code page 932 holds U+0080 as the byte 0x80, which a UTF-8 terminal would get as C1.
    const bool c1 = cp >= 0x80 && cp <= 0x9F;
    const int code = cp != 0 && !c1 ? encode_cp932(cp) : -1;
    if (code < 0) {
      put(geta.c_str());
      return;
    }
    if (code >= 0x100) put(static_cast<char>(code >> 8));
    put(static_cast<char>(code & 0xFF));
  }

  // A control byte in caret form, any other one-byte keystroke as itself.
  void single(unsigned char b) {
    if (b < 0x20 || b == 0x7F) {
      put('^');
      put(b == 0x7F ? '?' : static_cast<char>(b + 0x40));
    } else {
      put(static_cast<char>(b));
    }
  }
};

}  // namespace

void write_text(Console& con, const char* text) { con.write(text, std::strlen(text)); }

void write_char(Console& con, char c) { con.write(&c, 1); }

void write_number(Console& con, int value) {
  char digits[16];
  int n = 0;
  unsigned v = value > 0 ? static_cast<unsigned>(value) : 0u;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) write_char(con, digits[--n]);
}

void flush_output(Console& con) { con.flush(); }

bool wait_for_key_or_continue(Console& con) {
  if (!con.live() || con.input_waiting()) return true;
  con.flush();
  // Nobody sees what is typed any more: the read that follows ends the run at once.
  if (con.output_broken()) return true;
  return con.key_input()->wait_for_input();
}

bool wait_for_key(Console& con, Keystroke& key) {
  const int b = con.wait_for_byte(0);
  if (b == end_of_input) return false;
  key.kind = KeyKind::single;
  key.length = 1;
  key.cp = 0;
  if (b == 0x1B) {
    key.length = escape_length(con);
    if (key.length > 1) key.kind = KeyKind::sequence;
  } else if (b >= 0x80) {
    key.length = character_length(con, 0, key.cp);
    key.kind = key.length > 0 ? KeyKind::character : KeyKind::invalid;
    if (key.length == 0) key.length = 1;
  }
  for (int i = 0; i < key.length; ++i) key.bytes[i] = static_cast<char>(con.wait_for_byte(i));
  return true;
}

bool read_key(Console& con, Keystroke& key) {
  if (!wait_for_key(con, key)) return false;
  con.take(key.length);
  return true;
}

bool read_nonblank_key(Console& con, Keystroke& key) {
  return skip_input_blanks(con) != end_of_input && read_key(con, key);
}

bool is_blank_key(const Keystroke& key) {
  return (key.kind == KeyKind::single && is_blank(static_cast<unsigned char>(key.bytes[0]))) ||
         (key.kind == KeyKind::character && is_wide_blank(key.cp));
}

char answer_of(const Keystroke& key) {
  const char32_t cp = key.kind == KeyKind::character ? key.cp : 0;
  const bool fullwidth =
      (cp >= U'０' && cp <= U'９') || (cp >= U'Ａ' && cp <= U'Ｚ') || (cp >= U'ａ' && cp <= U'ｚ');
  return fullwidth ? static_cast<char>(cp - (U'Ａ' - U'A')) : key.bytes[0];
}

bool read_nonblank(Console& con, char& v) {
  Keystroke key;
  if (!read_nonblank_key(con, key)) return false;
  v = answer_of(key);
  return true;
}

bool read_line(Console& con, char* buffer, int capacity, int& length, bool& too_long,
               bool skip_empty_lines) {
  buffer[0] = '\0';
  length = 0;
  too_long = false;
  if (skip_empty_lines) {
    if (skip_input_blanks(con) == end_of_input) return false;
  } else {
    // Blanks before the line end are skipped; the line end itself ends an empty line.
    while (con.wait_for_byte(0) != '\n') {
      const int blank = blank_length(con, 0);
      if (blank == 0) break;
      con.take(blank);
    }
    if (con.wait_for_byte(0) == end_of_input) return false;
  }
  int n = 0;
  for (int b = con.wait_for_byte(0); b != end_of_input && b != '\n'; b = con.wait_for_byte(0)) {
    con.take(1);
    if (n < capacity - 1) {
      buffer[n++] = static_cast<char>(b);
    } else {
      too_long = true;
    }
  }
  if (con.wait_for_byte(0) == '\n') con.take(1);
  // The line ends after its last character that is not a blank; in code page 932 a trail byte
  // can look like a blank's byte, so characters are stepped over whole from the start.
  int end = 0;
  for (int k = 0; k < n;) {
    const NameChar c = next_name_char(buffer + k, static_cast<std::size_t>(n - k), con.encoding());
    const bool blank =
        c.length == 1 ? is_blank(static_cast<unsigned char>(buffer[k])) : is_wide_blank(c.cp);
    k += c.length;
    if (!blank) end = k;
  }
  buffer[end] = '\0';
  length = end;
  return true;
}

int keystroke_text(const Keystroke& key, ConsoleEncoding encoding,
                   char (&text)[max_keystroke_text]) {
  KeyText out{text};
  const auto first = static_cast<unsigned char>(key.bytes[0]);
  switch (key.kind) {
    case KeyKind::single:
      out.single(first);
      break;
    case KeyKind::character:
      out.character(key.bytes, key.length, key.cp, encoding);
      break;
    case KeyKind::invalid:
      out.put(escaped_byte(first).text);
      break;
    case KeyKind::sequence:
      out.single(first);
      if (static_cast<unsigned char>(key.bytes[1]) > 0x7F) {  // Alt with a character
        char32_t cp = 0;
        if (encoding == ConsoleEncoding::utf8) {
          cp = next_utf8(key.bytes + 1, static_cast<std::size_t>(key.length - 1)).cp;
        } else {
          const auto lead = static_cast<unsigned char>(key.bytes[1]);
          cp = key.length == 2 ? decode_single(lead)
                               : decode_double(lead, static_cast<unsigned char>(key.bytes[2]));
        }
        out.character(key.bytes + 1, key.length - 1, cp, encoding);
        break;
      }
      for (int k = 1; k < key.length; ++k) out.single(static_cast<unsigned char>(key.bytes[k]));
      break;
  }
  text[out.n] = '\0';
  return out.n;
}

void write_keystroke(Console& con, const Keystroke& key) {
  char text[max_keystroke_text];
  con.write(text, static_cast<std::size_t>(keystroke_text(key, con.encoding(), text)));
}

int text_columns(const char* text, int length) {
  int columns = 0;
  for (int k = 0; k < length;) {
    const int bytes = is_lead_byte(static_cast<unsigned char>(text[k])) && k + 1 < length ? 2 : 1;
    columns += bytes;  // a double-byte character is a wide one
    k += bytes;
  }
  return columns;
}

void write_escaped(Console& con, unsigned char b) { write_text(con, escaped_byte(b).text); }

bool is_wide(const Keystroke& key) {
  if (key.kind != KeyKind::character) return false;
  // In code page 932 a pair with no character assigned is still a double-byte character. From
  // U+2E80 on (CJK, kana, full-width and half-width forms) everything is what an input method
  // types, whether or not code page 932 holds it.
  const int code = key.cp != 0 ? encode_cp932(key.cp) : 0x100;
  return code >= 0x100 || key.cp >= 0x2E80;
}

// ----------------------------------------------------------------------------------------------
// Names

NameChar next_name_char(const char* p, std::size_t n, ConsoleEncoding encoding) {
  const auto b = static_cast<unsigned char>(p[0]);
  if (encoding == ConsoleEncoding::utf8) {
    const Utf8Char c = next_utf8(p, n);
    if (c.length == 0) return {0, 1, false};  // a stray or cut-off byte
    return {c.cp, c.length, !is_control(c.cp)};
  }
  if (is_lead_byte(b)) {
    const auto trail = static_cast<unsigned char>(n >= 2 ? p[1] : 0);
    if (!is_trail_byte(trail)) return {0, 1, false};  // a lead byte alone
    return {decode_double(b, trail), 2, true};
  }
  // 0x80 is U+0080, a control; 0xA0 and 0xFD-0xFF are mapped to private characters.
  const char32_t cp = decode_single(b);
  return {cp, 1, !is_control(cp) && !(cp >= 0xE000 && cp <= 0xF8FF)};
}

void write_typed_name(Console& con, const char* name) {
  const std::size_t n = std::strlen(name);
  for (std::size_t k = 0; k < n;) {
    const NameChar c = next_name_char(name + k, n - k, con.encoding());
    const int code = c.cp != 0 ? encode_cp932(c.cp) : 0;
    const bool holds =
        code >= 0x100 || (code >= 0x20 && code < 0x7F) || (code >= 0xA1 && code <= 0xDF);
    if (c.shown && c.cp == 0) {
      write_text(con, geta.c_str());
    } else if (!c.shown || !holds) {
      for (int i = 0; i < c.length; ++i)
        write_escaped(con, static_cast<unsigned char>(name[k + i]));
    } else {
      if (code >= 0x100) write_char(con, static_cast<char>(code >> 8));
      write_char(con, static_cast<char>(code & 0xFF));
    }
    k += static_cast<std::size_t>(c.length);
  }
}

std::size_t name_for_error(const char* name, char* out, std::size_t capacity) {
  constexpr ConsoleEncoding given =
      platform::arguments_in_utf8 ? ConsoleEncoding::utf8 : build_console_encoding;
  const std::size_t n = std::strlen(name);
  std::size_t written = 0;
  for (std::size_t k = 0; k < n;) {
    const NameChar c = next_name_char(name + k, n - k, given);
    const auto length = static_cast<std::size_t>(c.length);
    // A character shown as it is, or in the console's encoding when the name is in another.
    char shown[4];
    std::size_t shown_length = length;
    if (c.shown && given != build_console_encoding) {
      const int code = encode_cp932(c.cp);
      if (code < 0) {
        shown_length = std::strlen(geta.c_str());
        std::memcpy(shown, geta.c_str(), shown_length);
      } else {
        shown_length = code >= 0x100 ? 2 : 1;
        if (code >= 0x100) shown[0] = static_cast<char>(code >> 8);
        shown[shown_length - 1] = static_cast<char>(code & 0xFF);
      }
    } else if (c.shown) {
      std::memcpy(shown, name + k, length);
    }
    const std::size_t bytes = c.shown ? shown_length : 4 * length;
    if (capacity - written < bytes) break;
    if (c.shown) {
      std::memcpy(out + written, shown, shown_length);
      written += shown_length;
    }
    for (std::size_t i = 0; !c.shown && i < length; ++i) {
      std::memcpy(out + written, escaped_byte(static_cast<unsigned char>(name[k + i])).text, 4);
      written += 4;
    }
    k += length;
  }
  return written;
}

}  // namespace gt
