#include "drill/romaji.h"

#include <cstring>
#include <iterator>

#include "encoding/blanks.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

// ---- The table and the bytes of a row ------------------------------------------------------

constexpr KanaSpellings table[] = {
#include "drill/kana_spellings.inc"
};
constexpr int table_size = static_cast<int>(std::size(table));

// Byte classes. Rows and typing are lowercase: an uppercase letter begins no kana.
bool is_letter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
bool is_vowel(unsigned char b) { return b == 'a' || b == 'i' || b == 'u' || b == 'e' || b == 'o'; }
bool is_consonant(unsigned char b) { return b >= 'a' && b <= 'z' && !is_vowel(b); }
// The apostrophe is no mark: after an n it spells ん (n').
bool is_mark(unsigned char b) { return b > 0x20 && b < 0x7F && !is_letter(b) && b != '\''; }
// What may follow a single n that an input method turns into ん: the key then begins the next
// kana. Before a vowel, y or n the n begins a kana of its own (na, nya, nn). (How a typed single n
// is decided: RomajiMatcher::stands_before, below.)
bool ends_single_n(unsigned char b) {
  return (is_consonant(b) && b != 'n' && b != 'y') || is_mark(b);
}

// The first byte at or after `at` that is no blank, within the `length` bytes of the row read.
int skip_blanks(const char* row, int at, int length) {
  const int after = static_cast<int>(gt::skip_blanks(row + at) - row);
  return after < length ? after : length;
}

// The length of s when the `left` bytes at p begin with it, else 0.
int begins_with(const char* p, int left, const char* s) {
  int n = 0;
  for (; s[n] != '\0'; ++n) {
    if (n >= left || p[n] != s[n]) return 0;
  }
  return n;
}

// ---- What the table says, read once ---------------------------------------------------------
// A pair (きゃ, ティ) is also typed as its two kana one after the other (kixya, texi), which have
// lines of their own; the lines are found by name, katakana and hiragana naming the same kana.
// ん and っ have rules of their own. The table is a constant, but its names are UTF-8, so this
// is worked out once, at the first row.

struct TableLayout {
  int syllabic_n = -1;                // the line of ん
  int small_tsu = -1;                 // the line of っ
  short first_half[table_size] = {};  // for a pair, the lines of its two kana; -1 for one kana
  short second_half[table_size] = {};
};

// The first two kana of a name as hiragana code points, and how many kana it has (3 for more).
struct KanaName {
  char32_t kana[2];
  int count;
};

KanaName read_name(const char8_t* name) {
  KanaName out{{0, 0}, 0};
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(name));
  for (std::size_t k = 0; k < length && out.count < 3; ++out.count) {
    const Utf8Char c = next_utf8(name + k, length - k);
    k += c.length > 0 ? static_cast<std::size_t>(c.length) : 1;  // a stray byte names nothing
    char32_t kana = c.cp;
    if (kana >= U'ァ' && kana <= U'ヶ') kana -= U'ァ' - U'ぁ';  // katakana and hiragana alike
    if (out.count < 2) out.kana[out.count] = kana;
  }
  return out;
}

// The table's line of a single kana, or -1.
short line_of_kana(const KanaName (&names)[table_size], char32_t kana) {
  for (int k = 0; k < table_size; ++k) {
    if (names[k].count == 1 && names[k].kana[0] == kana) return static_cast<short>(k);
  }
  return -1;
}

TableLayout read_layout() {
  KanaName names[table_size];
  for (int k = 0; k < table_size; ++k) names[k] = read_name(table[k].kana);
  TableLayout layout;
  layout.syllabic_n = line_of_kana(names, U'ん');
  layout.small_tsu = line_of_kana(names, U'っ');
  for (int k = 0; k < table_size; ++k) {
    const short first = names[k].count == 2 ? line_of_kana(names, names[k].kana[0]) : -1;
    const short second = names[k].count == 2 ? line_of_kana(names, names[k].kana[1]) : -1;
    // A pair whose kana have no lines of their own is typed by its own spellings only.
    const bool pair = first >= 0 && second >= 0;
    layout.first_half[k] = pair ? first : -1;
    layout.second_half[k] = pair ? second : -1;
  }
  return layout;
}

const TableLayout& layout() {
  static const TableLayout read_once = read_layout();
  return read_once;
}

// ---- Reading a row as units -----------------------------------------------------------------

struct KanaMatch {
  int length;     // bytes of the row, 0 for none
  short kana[2];  // the lines they spell, the first two found; -1 for none
};

void keep_longest(KanaMatch& best, int k, int length) {
  if (length > best.length) {
    best = {length, {static_cast<short>(k), -1}};
  } else if (length == best.length && best.kana[0] != k && best.kana[1] < 0) {
    best.kana[1] = static_cast<short>(k);  // ち and ティ share thi
  }
}

// The longest spelling in the table that the `left` bytes at p begin with, a pair's two kana
// among them, and the lines it spells: every line of the table is tried. After っ neither ん nor
// another っ may follow.
KanaMatch longest_kana(const char* p, int left, bool after_small_tsu) {
  const TableLayout& lines = layout();
  KanaMatch best{0, {-1, -1}};
  for (int k = 0; k < table_size; ++k) {
    if (after_small_tsu && (k == lines.syllabic_n || k == lines.small_tsu)) continue;
    for (const char* s : table[k].spellings) {
      if (s == nullptr) break;
      const int n = begins_with(p, left, s);
      if (n > 0) keep_longest(best, k, n);
    }
    if (lines.first_half[k] < 0) continue;
    for (const char* first : table[lines.first_half[k]].spellings) {
      if (first == nullptr) break;
      const int n = begins_with(p, left, first);
      if (n == 0) continue;
      for (const char* second : table[lines.second_half[k]].spellings) {
        if (second == nullptr) break;
        const int m = begins_with(p + n, left - n, second);
        if (m > 0) keep_longest(best, k, n + m);
      }
    }
  }
  return best;
}

RomajiUnit read_unit(const char* row, int at, int length) {
  const char* p = row + at;
  const int left = length - at;
  RomajiUnit unit{
      static_cast<short>(at), static_cast<short>(at + 1), RomajiUnitKind::literal, {-1, -1}};
  auto take = [&](int bytes, RomajiUnitKind kind, short kana0, short kana1) {
    unit = {static_cast<short>(at), static_cast<short>(at + bytes), kind, {kana0, kana1}};
  };

  const KanaMatch plain = longest_kana(p, left, false);
  if (plain.length > 0) {
    const bool n = plain.kana[0] == layout().syllabic_n;
    take(plain.length, n ? RomajiUnitKind::syllabic_n : RomajiUnitKind::kana, plain.kana[0],
         plain.kana[1]);
  }

  // っ and a kana: what may stand before the kana (its consonant doubled, the t of a kana that
  // begins with ch, or a spelling of っ), each tried for the longest unit.
  const unsigned char first = static_cast<unsigned char>(p[0]);
  const bool doubled = left >= 2 && is_consonant(first) && first != 'n' && p[1] == p[0];
  const bool tch = left >= 3 && p[0] == 't' && p[1] == 'c' && p[2] == 'h';
  struct Lead {
    int length;       // bytes of the lead
    int kana_length;  // bytes the kana after it needs at least
  } leads[2] = {};
  int lead_count = 0;
  if (doubled || tch) leads[lead_count++] = {1, tch ? 2 : 1};
  if (plain.kana[0] == layout().small_tsu) leads[lead_count++] = {plain.length, 1};
  for (int i = 0; i < lead_count; ++i) {
    const Lead lead = leads[i];
    const KanaMatch next = longest_kana(p + lead.length, left - lead.length, true);
    if (next.length >= lead.kana_length && lead.length + next.length > unit.end - unit.begin) {
      take(lead.length + next.length, RomajiUnitKind::small_tsu, next.kana[0], next.kana[1]);
    }
  }

  // ん written as a single n (sensei, n at the end or before a mark), or as m before b, m, p
  // (shimbun). The single n follows the typing rule exactly, so that the row's own text types.
  if (unit.kind == RomajiUnitKind::literal && (first == 'n' || first == 'm')) {
    const int next = skip_blanks(row, at + 1, length);
    const unsigned char after = next < length ? static_cast<unsigned char>(row[next]) : 0;
    const bool is_n = first == 'n' ? next == length || ends_single_n(after)
                                   : after == 'b' || after == 'm' || after == 'p';
    if (is_n) take(1, RomajiUnitKind::syllabic_n, static_cast<short>(layout().syllabic_n), -1);
  }
  return unit;
}

// ---- The spellings of a unit ----------------------------------------------------------------

// Writes a and then b to out; false, writing nothing, when they do not fit.
bool join(RomajiSpelling& out, const char* a, const char* b) {
  const std::size_t a_length = std::strlen(a);
  const std::size_t b_length = std::strlen(b);
  if (a_length + b_length >= sizeof out.text) return false;
  std::memcpy(out.text, a, a_length);
  std::memcpy(out.text + a_length, b, b_length + 1);
  return true;
}

// A list being written, each spelling once: only the first `capacity` are kept, but all are
// counted.
struct SpellingList {
  RomajiSpelling* out;
  int capacity;
  int count;

  // The next place is written first, and only counted when the spelling is new there.
  void add(const char* a, const char* b) {
    RomajiSpelling beyond_capacity;
    RomajiSpelling& next = count < capacity ? out[count] : beyond_capacity;
    if (!join(next, a, b)) return;
    for (int i = 0; i < count && i < capacity; ++i) {
      if (std::strcmp(out[i].text, next.text) == 0) return;
    }
    ++count;
  }
};

// Adds a spelling of a unit's kana: as it is, or for っ before the kana in each way: its first
// consonant doubled, t before its ch, or xtu and its kin.
void add_kana_spelling(SpellingList& list, RomajiUnitKind kind, const char* s) {
  if (kind != RomajiUnitKind::small_tsu) {
    list.add(s, "");
    return;
  }
  const char doubled[2] = {s[0], '\0'};
  if (is_consonant(static_cast<unsigned char>(s[0])) && s[0] != 'n') list.add(doubled, s);
  if (s[0] == 'c' && s[1] == 'h') list.add("t", s);
  for (const char* tsu : table[layout().small_tsu].spellings) {
    if (tsu != nullptr) list.add(tsu, s);
  }
}

}  // namespace

// ---- The table and its rows ---------------------------------------------------------------

std::span<const KanaSpellings> kana_table() { return table; }

void parse_romaji(const char* row, RomajiRow& parsed) {
  int length = 0;
  while (length < romaji_row_capacity && row[length] != '\0') ++length;
  parsed.length = length;
  parsed.count = 0;
  // Each unit takes at least one byte, so the row's units fit.
  for (int at = skip_blanks(row, 0, length); at < length;) {
    const RomajiUnit unit = read_unit(row, at, length);
    parsed.units[parsed.count++] = unit;
    at = skip_blanks(row, unit.end, length);
  }
}

int unit_spellings(const char* row, const RomajiUnit& unit, RomajiSpelling* out, int capacity) {
  SpellingList list{out, capacity, 0};
  RomajiSpelling own{};
  const int own_length = unit.end - unit.begin;
  if (own_length < static_cast<int>(sizeof own.text)) {
    std::memcpy(own.text, row + unit.begin, static_cast<std::size_t>(own_length));
  }
  switch (unit.kind) {
    case RomajiUnitKind::literal:
      list.add(own.text, "");
      return list.count;
    case RomajiUnitKind::syllabic_n:
      // The row's own among them: m before b, m or p in a textbook row (shimbun).
      for (const char* s : table[layout().syllabic_n].spellings) {
        if (s != nullptr) list.add(s, "");
      }
      list.add("n", "");
      list.add(own.text, "");
      return list.count;
    case RomajiUnitKind::kana:
    case RomajiUnitKind::small_tsu:
      break;
  }
  for (const int k : unit.kana) {
    if (k < 0) continue;
    for (const char* s : table[k].spellings) {
      if (s != nullptr) add_kana_spelling(list, unit.kind, s);
    }
    const int first = layout().first_half[k];
    const int second = layout().second_half[k];
    if (first < 0) continue;
    for (const char* a : table[first].spellings) {
      for (const char* b : table[second].spellings) {
        RomajiSpelling both;
        if (a != nullptr && b != nullptr && join(both, a, b)) {
          add_kana_spelling(list, unit.kind, both.text);
        }
      }
    }
  }
  return list.count;
}

// ---- Following the typing -------------------------------------------------------------------

RomajiMatcher::RomajiMatcher(const char* row) : row_(row) {
  parse_romaji(row, parsed_);
  start_unit(0);
}

bool RomajiMatcher::feed(char typed) {
  // A NUL ends every spelling, so it goes on with none; nor may the typed bytes outgrow typed_.
  if (complete() || typed == '\0') return false;
  if (typed_length_ + 1 >= static_cast<int>(sizeof typed_)) return false;
  const auto key = static_cast<unsigned char>(typed);
  if (current_ + 1 < parsed_.count && stands_before(key)) {
    start_unit(current_ + 1);
    return feed(typed);  // the next unit has nothing typed, so this goes no deeper
  }

  // The candidates that go on with the key stay; none is a miss, which leaves them as they were.
  int kept = 0;
  bool whole = false;
  bool longer = false;
  for (int i = 0; i < candidate_count_; ++i) {
    const RomajiSpelling& candidate = candidates_[i];
    if (candidate.text[typed_length_] != typed) continue;
    if (candidate.text[typed_length_ + 1] == '\0') {
      whole = true;
    } else {
      longer = true;
    }
    candidates_[kept++] = candidate;
  }
  if (kept == 0) return false;
  candidate_count_ = kept;
  last_taken_at_ = parsed_.units[current_].begin;
  typed_[typed_length_++] = typed;
  typed_is_whole_ = whole;
  if (whole && !longer) start_unit(current_ + 1);
  return true;
}

// ---- ん typed as a single n ------------------------------------------------------------------
// What is typed of a unit may be a whole spelling that a longer one begins with (a single n,
// before nn and n'): the key after it decides, and the rule is all here. The row's own spelling
// goes first and the next unit's first byte second, so that the row as shown always types; a key
// that goes on with no longer spelling leaves the unit, as an input method does. Within a row a
// single n stands for ん only before a consonant other than n and y, or a mark (ends_single_n, the
// rule read_unit reads a row's own single n by); at the row's end, where nothing in the row
// decides, before whatever does not go on with it, as an input method turns a last n into ん at
// Enter.

bool RomajiMatcher::ends_before(int next) {
  if (complete()) return true;
  // Blanks between the n and the key that decides are passed over, as everywhere in a row; a
  // line feed is Enter, which decides.
  const bool blank =
      next >= 0 && next <= 0xFF && next != '\n' && is_blank(static_cast<unsigned char>(next));
  if (current_ + 1 < parsed_.count || blank || !stands_before(next)) return false;
  start_unit(current_ + 1);
  return true;
}

bool RomajiMatcher::stands_before(int next) const {
  if (!typed_is_whole_) return false;
  const RomajiUnit& unit = parsed_.units[current_];
  const bool on_own_spelling = typed_follows_own_spelling() &&
                               typed_length_ < unit.end - unit.begin &&
                               static_cast<unsigned char>(row_[unit.begin + typed_length_]) == next;
  if (on_own_spelling) return false;
  if (current_ + 1 == parsed_.count) return !goes_on_with(next);
  const bool single_n =
      unit.kind == RomajiUnitKind::syllabic_n && typed_length_ == 1 && typed_[0] == 'n';
  if (single_n && !ends_single_n(static_cast<unsigned char>(next))) return false;
  const bool begins_next_unit =
      static_cast<unsigned char>(row_[parsed_.units[current_ + 1].begin]) == next;
  return begins_next_unit || !goes_on_with(next);
}

bool RomajiMatcher::goes_on_with(int next) const {
  if (next <= 0 || next > 0xFF) return false;
  for (int i = 0; i < candidate_count_; ++i) {
    if (static_cast<unsigned char>(candidates_[i].text[typed_length_]) == next) return true;
  }
  return false;
}

bool RomajiMatcher::complete_last_unit(char (&going_on)[max_going_on + 1]) {
  if (complete() || current_ + 1 < parsed_.count || !typed_is_whole_) return false;
  int n = 0;
  for (int i = 0; i < candidate_count_ && n < max_going_on; ++i) {
    const char next = candidates_[i].text[typed_length_];
    if (next != '\0' && std::memchr(going_on, next, static_cast<std::size_t>(n)) == nullptr) {
      going_on[n++] = next;
    }
  }
  going_on[n] = '\0';
  start_unit(current_ + 1);
  return true;
}

RowRest RomajiMatcher::rest() const {
  if (complete()) return {"", row_ + parsed_.length};
  const RomajiUnit& unit = parsed_.units[current_];
  if (typed_follows_own_spelling()) {
    return {"", row_ + skip_blanks(row_, unit.begin + typed_length_, parsed_.length)};
  }
  // Another spelling is begun. Typed whole (a single n), it stands when the row goes on as
  // written; otherwise it goes on as the first of its candidates that is longer than what is
  // typed, so that the key after it is never left to decide a single n before a vowel.
  if (current_ + 1 < parsed_.count &&
      stands_before(static_cast<unsigned char>(row_[parsed_.units[current_ + 1].begin]))) {
    return {"", row_ + skip_blanks(row_, unit.end, parsed_.length)};
  }
  const char* spelling = candidates_[0].text + typed_length_;
  for (int i = 0; i < candidate_count_; ++i) {
    if (candidates_[i].text[typed_length_] != '\0') {
      spelling = candidates_[i].text + typed_length_;
      break;
    }
  }
  if (*spelling == '\0') return {"", row_ + skip_blanks(row_, unit.end, parsed_.length)};
  return {spelling, row_ + unit.end};
}

const char* RomajiMatcher::typed_to() const {
  return current_ > 0 ? row_ + parsed_.units[current_ - 1].end : row_;
}

void RomajiMatcher::start_unit(int unit) {
  current_ = unit;
  typed_length_ = 0;
  typed_is_whole_ = false;
  candidate_count_ = 0;
  if (complete()) return;
  const int count = unit_spellings(row_, parsed_.units[unit], candidates_, max_unit_spellings);
  candidate_count_ = count < max_unit_spellings ? count : max_unit_spellings;
}

bool RomajiMatcher::typed_follows_own_spelling() const {
  const RomajiUnit& unit = parsed_.units[current_];
  return typed_length_ <= unit.end - unit.begin &&
         std::memcmp(row_ + unit.begin, typed_, static_cast<std::size_t>(typed_length_)) == 0;
}

}  // namespace gt
