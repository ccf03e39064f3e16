/*
 * Writes and reads the tab-separated lines of a learner's record. format_record_header and
 * format_record_line build the header and one sentence's line in the Line buffer, writing
 * controls, stray bytes and, inside slips, blanks and bars as \xNN. parse_record_header,
 * parse_record_line, next_slip and unescape take those lines apart again, so the order of fields
 * and the escaping must match on both sides. The sentence fingerprint is a 64-bit FNV-1a hash of
 * the same escaped UTF-8 text. The date helpers write and read a fixed 25-character local time
 * with its UTC offset.
 */
#include "record/record_line.h"

#include <cstring>

#include "console/text_buffer.h"
#include "corpus/catalogue.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

// Each column name is followed by a tab, so the format and learner cells come straight after them.
// parse_record_header takes this length as the shortest header it accepts.
constexpr char header_columns[] =
    "date\tpass_start\tpass\tpass_sentences\tpractice\tkeys_"
    "read\tsource\trow\tjapanese\tfingerprint\tmode\t"
    "romaji_misses\tenglish_misses\tkeys\tms\thints\tslips\tpath\t";
constexpr char format_cell[] = "record_format=";
constexpr char learner_cell[] = "learner=";
constexpr char arrow[] = "\xE2\x86\x92";  // →, between what was wanted and what was typed

// Writing indexes these by PassKind and Practice as integers, and reading casts the found index
// back, so their order must follow those enums.
constexpr const char* pass_names[] = {"whole", "missed", "review"};
constexpr const char* practice_names[] = {"copy", "recall"};

// Only uppercase hex digits make an escape, so \xab reads back as four literal bytes.
bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
int hex_value(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Whether `at` begins \xNN: how an escaped byte is written, so that a backslash before x and two
// digits is written escaped itself.
bool begins_escape(const char* at, std::size_t n) {
  return n >= 4 && at[0] == '\\' && at[1] == 'x' && is_hex(at[2]) && is_hex(at[3]);
}

// The record's line: its text fields escaped as well.
struct Line : TextBuffer {
  // A character of a text field: a control as \xNN, in a slip a blank and | too.
  void character(char32_t cp, const char* bytes, int length, bool slip) {
    // Covers C0 controls, DEL and the C1 range U+0080–U+009F. Each byte of the character is
    // escaped, so U+0085 becomes \xC2\x85. In slips, blanks and bars are escaped too, because a
    // blank separates slips and the first bar ends a slip's leading part.
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    if (control || (slip && (cp == ' ' || cp == '|'))) {
      for (int k = 0; k < length; ++k) escaped(static_cast<unsigned char>(bytes[k]));
    } else {
      for (int k = 0; k < length; ++k) put(bytes[k]);
    }
  }

  // A text in UTF-8 where it is: a byte that begins no character as \xNN.
  void text(const char* text, std::size_t length, bool slip = false) {
    for (std::size_t k = 0; k < length;) {
      // A literal "\x41" has its backslash escaped, so unescape gives back the backslash followed
      // by a plain "x41", not the byte 0x41.
      if (begins_escape(text + k, length - k)) {
        escaped('\\');
        ++k;
        continue;
      }
      const Utf8Char c = next_utf8(text + k, length - k);
      // A byte that starts no valid UTF-8 character is escaped on its own, and decoding resumes at
      // the next byte.
      if (c.length == 0) {
        escaped(static_cast<unsigned char>(text[k]));
        ++k;
        continue;
      }
      character(c.cp, text + k, c.length, slip);
      k += static_cast<std::size_t>(c.length);
    }
  }
  void text(const char* t) { text(t, std::strlen(t)); }

  // A code page 932 text as UTF-8: a lead byte without its trail as \xNN.
  void cp932_text(const char* text) {
    const std::size_t length = std::strlen(text);
    for (std::size_t k = 0; k < length;) {
      const int size = cp932_length(text + k, length - k);
      const auto b = static_cast<unsigned char>(text[k]);
      // A byte that cp932_length rejects is escaped as the raw code page 932 byte, not converted.
      if (size == 0) {
        escaped(b);
        ++k;
        continue;
      }
      const char32_t cp =
          size == 2 ? decode_double(b, static_cast<unsigned char>(text[k + 1])) : decode_single(b);
      // A single-byte backslash that begins \xNN is written escaped, as text() does, so it is not
      // read back as an escape.
      if (b == '\\' && begins_escape(text + k, length - k)) {
        escaped(b);
      } else {
        char utf8[4];
        character(cp, utf8, put_utf8(cp, utf8), false);
      }
      k += static_cast<std::size_t>(size);
    }
  }

  void tab() { put('\t'); }
};

// A typed key in a slip: a character as itself in UTF-8, a byte that is none and a control as
// \xNN; an escape sequence as ESC escaped and the rest as it is (\x1B[D).
void put_typed(Line& line, const Keystroke& key) {
  // A character key with a zero code point falls through to the byte cases below.
  if (key.kind == KeyKind::character && key.cp != 0) {
    char utf8[4];
    line.character(key.cp, utf8, put_utf8(key.cp, utf8), true);
    return;
  }
  // ESC [ D is written as \x1B[D: only ESC is escaped, and the rest goes through text() with slip
  // escaping.
  if (key.kind == KeyKind::sequence) {
    line.escaped(static_cast<unsigned char>(key.bytes[0]));
    line.text(key.bytes + 1, static_cast<std::size_t>(key.length - 1), true);
    return;
  }
  if (key.kind == KeyKind::single) {
    line.text(key.bytes, 1, true);
    return;
  }
  // Any other kind of key has every byte escaped.
  for (int k = 0; k < key.length; ++k) line.escaped(static_cast<unsigned char>(key.bytes[k]));
}

// A slip is written as before|expected→typed. With before "kon", expected 'n' and typed 'm', this
// gives kon|n→m.
void put_slip(Line& line, const RecordSlip& slip) {
  // before is scanned no further than its array, so a full array needs no NUL.
  std::size_t before = 0;
  while (before < sizeof slip.before && slip.before[before] != '\0') ++before;
  line.text(slip.before, before, true);
  line.put('|');
  line.text(&slip.expected, 1, true);
  line.put(arrow);
  put_typed(line, slip.typed);
}

void put_misses(Line& line, const RowOutcome& row) {
  // An untyped row leaves the field empty, which reads back as -1.
  if (row.typed) line.number(row.misses);
}

// ---- Reading

// Splits a line at its tabs in place: the fields, NUL-terminated.
int split(char* line, std::size_t n, char** fields, int most) {
  // There is always at least one field. At the tab after field number `most`, that field is ended
  // and scanning stops, so any later fields are dropped.
  int count = 0;
  fields[count++] = line;
  for (std::size_t k = 0; k < n; ++k) {
    if (line[k] != '\t') continue;
    line[k] = '\0';
    if (count == most) break;
    fields[count++] = line + k + 1;
  }
  return count;
}

// A whole decimal number, at most `most`; an empty field gives `empty`.
bool read_number(const char* text, long long most, long long empty, long long& value) {
  // Only unsigned digits are accepted, so a negative value can come only from `empty`.
  if (*text == '\0') {
    value = empty;
    return true;
  }
  value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    // The bound is checked after each digit, so value never passes most * 10 + 9 and cannot
    // overflow a long long for the bounds used here.
    value = value * 10 + (*text - '0');
    if (value > most) return false;
  }
  return true;
}

// What one sentence's line can hold, far beyond what practice gives (two rows of at most 100
// bytes; no gap between keys counted over 10 s): a line past them is no line the program wrote,
// and refusing it keeps every sum over a record of any length well inside a long long.
constexpr int most_per_sentence = 100'000;    // keys, misses, hints, sentences in a pass
constexpr long long most_ms = 1'000'000'000;  // about eleven days

// The bound is most_per_sentence, so the cast to int cannot overflow.
bool read_int(const char* text, int empty, int& value) {
  long long v = 0;
  if (!read_number(text, most_per_sentence, empty, v)) return false;
  value = static_cast<int>(v);
  return true;
}

// Gives -1 when the text matches no name.
template <std::size_t N>
int name_index(const char* text, const char* const (&names)[N]) {
  for (std::size_t k = 0; k < N; ++k) {
    if (std::strcmp(text, names[k]) == 0) return static_cast<int>(k);
  }
  return -1;
}

// A text field read back in place.
const char* unescaped(char* text) {
  // Decoding in place works because each \xNN shrinks four bytes to one, so the output never
  // overtakes the input.
  unescape(text, text, std::strlen(text) + 1);
  return text;
}

// One unit of a slip, n bytes left: a character (its UTF-8 bytes) or \xNN; its length in bytes,
// 0 at the end.
std::size_t unit_length(const char* at, std::size_t n) {
  // For "\x20a" the first unit is 4 bytes; for a stray 0xFF byte it is 1.
  if (n == 0) return 0;
  if (begins_escape(at, n)) return 4;
  const Utf8Char c = next_utf8(at, n);
  return c.length == 0 ? 1 : static_cast<std::size_t>(c.length);
}

template <std::size_t N>
bool copy_part(char (&out)[N], const char* from, std::size_t n) {
  // Gives false when the part does not fit with its NUL, leaving out unchanged.
  if (n >= N) return false;
  std::memcpy(out, from, n);
  out[n] = '\0';
  return true;
}

// Needs exactly `count` digits, with no sign.
bool digits(const char* text, int count, int& value) {
  value = 0;
  for (int k = 0; k < count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  return true;
}

}  // namespace

std::uint64_t sentence_fingerprint(const char* japanese, const char* english) {
  // The hash runs over the escaped UTF-8 of the Japanese (converted from code page 932), a newline
  // and the English. Any change to Line's escaping therefore changes the fingerprint of the same
  // sentence.
  char utf8[4 * row_bytes + 2];
  Line line{{utf8, sizeof utf8}};
  line.cp932_text(japanese);
  line.put('\n');
  line.text(english);
  // These are the 64-bit FNV-1a offset basis and prime.
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (std::size_t k = 0; k < line.n; ++k) {
    hash ^= static_cast<unsigned char>(utf8[k]);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

std::size_t format_record_header(const char* learner, char* out, std::size_t capacity) {
  Line line{{out, capacity}};
  // The header line reads "…path\trecord_format=N\tlearner=NAME" and ends with a newline; the
  // learner's name is escaped like any text.
  line.put(header_columns);
  line.put(format_cell);
  line.number(record_format);
  line.tab();
  line.put(learner_cell);
  line.text(learner);
  line.put('\n');
  return line.n;
}

const char* category_source(int category) {
  static constexpr struct {
    char key[2];
  } keys[] = {{'0'}, {'1'}, {'2'}, {'3'}, {'4'}, {'5'}, {'6'}, {'7'}, {'8'}, {'9'},
              {'a'}, {'b'}, {'c'}, {'d'}, {'e'}, {'f'}, {'g'}, {'h'}, {'i'}};
  // The table needs one entry for every category up to and including external_category, or this
  // fails to compile. A category out of range gives the empty string.
  static_assert(sizeof keys / sizeof keys[0] == external_category + 1);
  if (category < 0 || category > external_category) return "";
  return keys[category].key;
}

int category_of_source(const char* source) {
  // The loop stops before external_category, so that category's key, like an unknown source, gives
  // -1.
  for (int c = 0; c < external_category; ++c) {
    if (std::strcmp(source, category_source(c)) == 0) return c;
  }
  return -1;
}

const char* file_source(const char* path) {
  const char* name = path;
  // "/data/lessons/extra.txt" gives "extra.txt", a pointer into path itself.
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || (!platform::backslash_escapes_blank && *p == '\\')) name = p + 1;
  }
  return name;
}

std::size_t format_record_line(const SentenceOutcome& o, char* out, std::size_t capacity) {
  Line line{{out, capacity}};
  // The fields' order is the order of the f[] indices in parse_record_line, so adding or moving a
  // column means changing both.
  line.date_time(o.at);
  line.tab();
  line.date_time(o.pass_start);
  line.tab();
  line.put(pass_names[static_cast<int>(o.pass)]);
  line.tab();
  line.number(o.pass_sentences);
  line.tab();
  line.put(practice_names[static_cast<int>(o.practice)]);
  line.tab();
  line.put(o.live ? "live" : "line");
  line.tab();
  line.text(o.source.source);
  line.tab();
  // Rows are written counting from 1; parse_record_line accepts 1 to 1000 and subtracts 1.
  line.number(o.source.row + 1);
  line.tab();
  line.cp932_text(o.japanese);
  line.tab();
  const std::uint64_t fingerprint = sentence_fingerprint(o.japanese, o.english);
  constexpr char hex[] = "0123456789abcdef";
  // Writes sixteen lowercase hex digits, highest nibble first, which is exactly the form
  // parse_record_line accepts.
  for (int shift = 60; shift >= 0; shift -= 4) line.put(hex[(fingerprint >> shift) & 0xF]);
  line.tab();
  const auto mode = static_cast<unsigned char>(o.mode);
  // A printable, non-blank ASCII mode is written as itself. A blank, a control or a byte above
  // 0x7E is escaped.
  if (mode > 0x20 && mode < 0x7F) {
    line.put(o.mode);
  } else {
    line.escaped(mode);
  }
  line.tab();
  put_misses(line, o.romaji);
  line.tab();
  put_misses(line, o.english_row);
  line.tab();
  line.number(o.keys);
  line.tab();
  // A negative ms or hints count means none and leaves the field empty, which reads back as -1.
  if (o.ms >= 0) line.number(o.ms);
  line.tab();
  if (o.hints >= 0) line.number(o.hints);
  line.tab();
  for (int k = 0; k < o.slip_count; ++k) {
    // Slips are separated by single blanks, which is why blanks inside a slip are escaped.
    if (k > 0) line.put(' ');
    put_slip(line, o.slips[k]);
  }
  line.tab();
  // The path, only when it fits whole with the line end: a line is never cut.
  const std::size_t before_path = line.n;
  line.text(o.source.path);
  // Dropping the path restores n and clears overflow so that the newline still fits; the +1
  // reserves its byte.
  if (line.overflow || line.n + 1 > capacity) {
    line.n = before_path;
    line.overflow = false;
  }
  line.put('\n');
  return line.n;
}

RecordHeader parse_record_header(const char* line, std::size_t n) {
  RecordHeader header;
  // A line shorter than the column names, or one not starting with record_header_start, gives a
  // default RecordHeader.
  if (n < sizeof header_columns - 1 || std::strncmp(line, record_header_start, 5) != 0) {
    return header;
  }
  // The cells after the columns, wherever a newer format puts them.
  for (std::size_t k = 0; k < n;) {
    // Every cell is checked by prefix, the column names included.
    std::size_t end = k;
    while (end < n && line[end] != '\t') ++end;
    const std::size_t format_length = sizeof format_cell - 1;
    const std::size_t learner_length = sizeof learner_cell - 1;
    // The format cell needs at least one digit, while the learner cell may be empty.
    if (end - k > format_length && std::strncmp(line + k, format_cell, format_length) == 0) {
      int format = 0;
      // Takes at most six digits. record_format=12 gives 12, while seven digits or any non-digit
      // leaves the default format.
      bool sound = end - k - format_length <= 6;
      for (std::size_t d = k + format_length; sound && d < end; ++d) {
        sound = line[d] >= '0' && line[d] <= '9';
        format = format * 10 + (line[d] - '0');
      }
      if (sound) header.format = format;
    } else if (end - k >= learner_length &&
               std::strncmp(line + k, learner_cell, learner_length) == 0) {
      char escaped[sizeof header.learner];
      const std::size_t length = end - k - learner_length;
      // The escaped learner is cut to the array before unescape, which can only shorten it.
      const std::size_t kept = length < sizeof escaped - 1 ? length : sizeof escaped - 1;
      std::memcpy(escaped, line + k + learner_length, kept);
      escaped[kept] = '\0';
      unescape(escaped, header.learner, sizeof header.learner);
    }
    // After the last cell, k can pass n, which ends the loop.
    k = end + 1;
  }
  return header;
}

bool has_record_fields(const char* line, std::size_t n) {
  int tabs = 0;
  for (std::size_t k = 0; k < n; ++k) tabs += line[k] == '\t' ? 1 : 0;
  // Counts tabs only and does not check what the fields hold.
  return tabs >= record_fields - 1;
}

bool parse_record_line(char* line, std::size_t n, RecordEntry& e) {
  char* f[record_fields + 1];
  // One field beyond record_fields is allowed so that a newer column does not run into the last
  // field. Fewer than record_fields fails. The text fields are unescaped in place, so this call
  // changes `line`.
  if (split(line, n, f, record_fields + 1) < record_fields) return false;
  if (!parse_record_date(f[0], e.at)) return false;
  // pass_start must be a valid date, but it is kept as its text.
  if (platform::LocalTime start{}; !parse_record_date(f[1], start)) return false;
  e.pass_start = f[1];
  const int pass = name_index(f[2], pass_names);
  // A pass has at least one sentence, so an empty field, read as -1, fails.
  if (!read_int(f[3], -1, e.pass_sentences) || e.pass_sentences < 1) return false;
  const int practice = name_index(f[4], practice_names);
  const bool live = std::strcmp(f[5], "live") == 0;
  if (pass < 0 || practice < 0 || (!live && std::strcmp(f[5], "line") != 0)) return false;
  e.pass = static_cast<PassKind>(pass);
  e.practice = static_cast<Practice>(practice);
  e.live = live;
  e.source = unescaped(f[6]);
  int row = 0;
  if (!read_int(f[7], -1, row) || row < 1 || row > 1000) return false;
  e.row = row - 1;
  e.japanese = unescaped(f[8]);
  if (std::strlen(f[9]) != 16) return false;
  e.fingerprint = 0;
  for (const char* c = f[9]; *c != '\0'; ++c) {
    const int digit = *c >= '0' && *c <= '9'   ? *c - '0'
                      : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10
                                               : -1;
    if (digit < 0) return false;
    e.fingerprint = e.fingerprint << 4 | static_cast<std::uint64_t>(digit);
  }
  // The mode field must be exactly one byte.
  if (f[10][0] == '\0' || f[10][1] != '\0') return false;
  e.mode = f[10][0];
  long long ms = 0;
  // Empty misses and hints read as -1 and pass, but keys must be present and not negative. ms may
  // go up to most_ms.
  if (!read_int(f[11], -1, e.romaji_misses) || !read_int(f[12], -1, e.english_misses) ||
      !read_int(f[13], -1, e.keys) || e.keys < 0 || !read_number(f[14], most_ms, -1, ms) ||
      !read_int(f[15], -1, e.hints)) {
    return false;
  }
  e.ms = ms;
  // Slips stay escaped, so an escaped blank or bar inside a slip cannot be taken for a separator;
  // next_slip splits them later.
  e.slips = f[16];
  e.path = unescaped(f[17]);
  return true;
}

bool next_slip(const char*& at, SlipText& slip) {
  // Each blank-separated token is tried in turn, and one that is not a well-formed slip is
  // skipped. at is left past the token, so the next call resumes there. Returns false only at the
  // end of the text.
  for (;;) {
    while (*at == ' ') ++at;
    if (*at == '\0') return false;
    const char* end = at;
    while (*end != '\0' && *end != ' ') ++end;
    const char* token = at;
    at = end;
    // The first bar ends the leading part, because bars inside a slip are escaped.
    const char* bar = token;
    while (bar < end && *bar != '|') ++bar;
    if (bar == end) continue;
    // expected is one unit, either a character or \xNN, and typed is everything after the arrow;
    // both stay escaped. kon|n→m gives "kon", "n" and "m", and |n→m gives an empty leading part.
    const char* expected = bar + 1;
    const std::size_t expected_length =
        expected < end ? unit_length(expected, static_cast<std::size_t>(end - expected)) : 0;
    const char* typed = expected + expected_length;
    const std::size_t arrow_length = sizeof arrow - 1;
    if (expected_length == 0 || static_cast<std::size_t>(end - typed) < arrow_length ||
        std::strncmp(typed, arrow, arrow_length) != 0) {
      continue;
    }
    typed += arrow_length;
    if (typed >= end) continue;
    // A part too long for its array skips the whole slip.
    if (!copy_part(slip.before, token, static_cast<std::size_t>(bar - token)) ||
        !copy_part(slip.expected, expected, expected_length) ||
        !copy_part(slip.typed, typed, static_cast<std::size_t>(end - typed))) {
      continue;
    }
    return true;
  }
}

// Returns the number of bytes written, not counting the NUL. Copying stops when out is full, which
// cuts the text. out may be text itself.
std::size_t unescape(const char* text, char* out, std::size_t capacity) {
  if (capacity == 0) return 0;
  std::size_t n = 0;
  const std::size_t length = std::strlen(text);
  for (std::size_t k = 0; k < length && n + 1 < capacity;) {
    if (begins_escape(text + k, length - k)) {
      // \x1B becomes the single byte 0x1B.
      out[n++] = static_cast<char>(hex_value(text[k + 2]) << 4 | hex_value(text[k + 3]));
      k += 4;
    } else {
      out[n++] = text[k++];
    }
  }
  out[n] = '\0';
  return n;
}

void format_record_date(const platform::LocalTime& t, char (&out)[26]) {
  // The date is 25 characters plus a NUL, so Line gets one byte less than the array.
  Line line{{out, sizeof out - 1}};
  line.date_time(t);
  out[line.n] = '\0';
}

// Needs exactly 25 characters, with the separators in fixed places and every number field made
// only of digits.
bool parse_record_date(const char* text, platform::LocalTime& t) {
  // 2026-12-13T18:47:29+09:00
  if (std::strlen(text) != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':' || (text[19] != '+' && text[19] != '-') ||
      text[22] != ':') {
    return false;
  }
  int offset_hours = 0;
  int offset_minutes = 0;
  if (!digits(text, 4, t.year) || !digits(text + 5, 2, t.month) || !digits(text + 8, 2, t.day) ||
      !digits(text + 11, 2, t.hour) || !digits(text + 14, 2, t.minute) ||
      !digits(text + 17, 2, t.second) || !digits(text + 20, 2, offset_hours) ||
      !digits(text + 23, 2, offset_minutes)) {
    return false;
  }
  // The day is checked only against 1–31, not against the month, and a second of 60 is allowed.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 60) {
    return false;
  }
  const int offset = offset_hours * 60 + offset_minutes;
  // The sign applies to the whole offset: -03:30 gives -210 minutes and +09:00 gives 540.
  t.utc_offset_minutes = text[19] == '-' ? -offset : offset;
  return true;
}

}  // namespace gt
