#include "drill/romaji.h"

#include <array>
#include <cstring>
#include <iterator>

namespace gt {

namespace {

constexpr KanaSpellings table[] = {
#include "drill/kana_spellings.inc"
};
constexpr int table_size = static_cast<int>(std::size(table));

// Byte classes. Rows and typing are lowercase: an uppercase letter begins no kana.
constexpr bool is_blank(unsigned char b) { return b == 0x20 || (b >= 0x09 && b <= 0x0D); }
constexpr bool is_letter(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}
constexpr bool is_vowel(unsigned char b) {
  return b == 'a' || b == 'i' || b == 'u' || b == 'e' || b == 'o';
}
constexpr bool is_consonant(unsigned char b) { return b >= 'a' && b <= 'z' && !is_vowel(b); }
// The apostrophe is no mark: after an n it spells ん (n').
constexpr bool is_mark(unsigned char b) {
  return b > 0x20 && b < 0x7F && !is_letter(b) && b != '\'';
}
// What may follow a single n that an input method turns into ん: the key then begins the next
// kana. Before a vowel, y or n the n begins a kana of its own (na, nya, nn).
constexpr bool ends_single_n(unsigned char b) {
  return (is_consonant(b) && b != 'n' && b != 'y') || is_mark(b);
}

// The table's pairs are found by their names: きゃ is き and ゃ, ティ is て and ぃ.

// One code point of UTF-8 text; p moves past it.
constexpr char32_t read_code_point(const char8_t*& p) {
  const unsigned char lead = *p++;
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t c = lead & (0x3Fu >> extra);
  for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) c = (c << 6) | (*p++ & 0x3Fu);
  return c;
}

// Katakana and hiragana name the same kana.
constexpr char32_t as_hiragana(char32_t c) { return c >= U'ァ' && c <= U'ヶ' ? c - 0x60 : c; }

struct KanaName {
  char32_t kana[2];
  int count;  // kana in the name; 3 stands for three or more
};

constexpr KanaName name_of(int k) {
  KanaName name{{0, 0}, 0};
  for (const char8_t* p = table[k].kana; *p != u8'\0' && name.count < 3; ++name.count) {
    const char32_t c = as_hiragana(read_code_point(p));
    if (name.count < 2) name.kana[name.count] = c;
  }
  return name;
}

// The line of a single kana, or -1.
constexpr int find_kana(char32_t kana) {
  for (int k = 0; k < table_size; ++k) {
    const KanaName name = name_of(k);
    if (name.count == 1 && name.kana[0] == kana) return k;
  }
  return -1;
}

struct Pair {
  short first;  // lines of the pair's two kana, -1 for a line that is no pair
  short second;
};

constexpr std::array<Pair, table_size> pairs = [] {
  std::array<Pair, table_size> out{};
  for (int k = 0; k < table_size; ++k) {
    const KanaName name = name_of(k);
    out[k] = name.count == 2 ? Pair{static_cast<short>(find_kana(name.kana[0])),
                                    static_cast<short>(find_kana(name.kana[1]))}
                             : Pair{-1, -1};
  }
  return out;
}();

constexpr bool table_is_sound() {
  for (int k = 0; k < table_size; ++k) {
    const KanaName name = name_of(k);
    if (name.count < 1 || name.count > 2 || table[k].spellings[0] == nullptr) return false;
    if (name.count == 2 && (pairs[k].first < 0 || pairs[k].second < 0)) return false;
    for (const char* s : table[k].spellings) {
      int length = 0;
      while (s != nullptr && s[length] != '\0') ++length;
      // A pair typed as two kana after っ's longest lead must fit a RomajiSpelling.
      if (length > 4) return false;
    }
  }
  return true;
}
static_assert(table_is_sound(), "each line: one or two kana with a line each, spellings of 1-4");
static_assert(3 * 4 < sizeof(RomajiSpelling::text));

constexpr int syllabic_n_kana = find_kana(U'ん');
constexpr int small_tsu_kana = find_kana(U'っ');
static_assert(syllabic_n_kana >= 0 && small_tsu_kana >= 0);

// Writes a, b and c one after another; false when they do not fit.
bool join(RomajiSpelling& out, const char* a, const char* b, const char* c = "") {
  int n = 0;
  for (const char* part : {a, b, c}) {
    for (; *part != '\0'; ++part) {
      if (n + 1 >= static_cast<int>(sizeof out.text)) return false;
      out.text[n++] = *part;
    }
  }
  out.text[n] = '\0';
  return true;
}

// Calls f with each spelling of line k: its own, and for a pair each spelling of its first kana
// followed by each of its second. Stops and gives true as soon as f gives true.
template <class F>
bool each_kana_spelling(int k, F& f) {
  for (const char* s : table[k].spellings) {
    if (s != nullptr && f(s)) return true;
  }
  const Pair pair = pairs[k];
  if (pair.first < 0) return false;
  RomajiSpelling both;
  for (const char* a : table[pair.first].spellings) {
    for (const char* b : table[pair.second].spellings) {
      if (a != nullptr && b != nullptr && join(both, a, b) && f(both.text)) return true;
    }
  }
  return false;
}

bool has_spelling(int k, const char* spelling) {
  auto same = [spelling](const char* s) { return std::strcmp(s, spelling) == 0; };
  return each_kana_spelling(k, same);
}

// Calls f with each spelling unit accepts, each once; stops and gives true as soon as f does.
template <class F>
bool each_unit_spelling(const char* row, const RomajiUnit& unit, F& f) {
  RomajiSpelling own{};
  for (int i = unit.begin; i < unit.end && i - unit.begin + 1 < static_cast<int>(sizeof own.text);
       ++i) {
    own.text[i - unit.begin] = row[i];
  }
  switch (unit.kind) {
    case RomajiUnitKind::literal:
      return f(own.text);
    case RomajiUnitKind::syllabic_n:
      if (each_kana_spelling(syllabic_n_kana, f)) return true;
      // A textbook row's m (shimbun) is the row's own; its single n is the rule's, not a spelling.
      return std::strcmp(own.text, "n") != 0 && !has_spelling(syllabic_n_kana, own.text) &&
             f(own.text);
    case RomajiUnitKind::kana:
    case RomajiUnitKind::small_tsu:
      break;
  }
  // っ before a kana: the kana's first consonant doubled, t before its ch, or xtu and the kana.
  auto after_small_tsu = [&f](const char* s) {
    RomajiSpelling with;
    const unsigned char first = static_cast<unsigned char>(s[0]);
    const char lead[2] = {s[0], '\0'};
    if (is_consonant(first) && first != 'n' && join(with, lead, s) && f(with.text)) return true;
    if (s[0] == 'c' && s[1] == 'h' && join(with, "t", s) && f(with.text)) return true;
    for (const char* tsu : table[small_tsu_kana].spellings) {
      if (tsu != nullptr && join(with, tsu, s) && f(with.text)) return true;
    }
    return false;
  };
  for (int i = 0; i < 2; ++i) {
    if (unit.kana[i] < 0) continue;
    // Spellings the two kana share are given once (thi).
    auto fresh = [&](const char* s) {
      if (i == 1 && unit.kana[0] >= 0 && has_spelling(unit.kana[0], s)) return false;
      return unit.kind == RomajiUnitKind::small_tsu ? after_small_tsu(s) : f(s);
    };
    if (each_kana_spelling(unit.kana[i], fresh)) return true;
  }
  return false;
}

// Every spelling of the table, the pairs' two-kana forms included, as a tree of letters: the
// longest spelling at a point of a row is one walk down from the root, however long the table.
struct TrieNode {
  char letter = '\0';
  short child = -1;          // the first node one letter further on
  short sibling = -1;        // the next node after the same letters
  short kana[2] = {-1, -1};  // the lines whose spelling ends here, in table order
};

constexpr int max_trie_nodes = 2048;

struct Trie {
  TrieNode nodes[max_trie_nodes];
  int count = 1;          // node 0 is the root, the empty spelling
  short first[128] = {};  // the node of each one-letter beginning, or 0 for none
};

constexpr Trie make_trie() {
  Trie trie;
  auto insert = [&trie](const char* a, const char* b, int k) {
    int node = 0;
    for (const char* part : {a, b}) {
      for (; *part != '\0'; ++part) {
        // Siblings stay in table order, so the letters of the common kana, which the table
        // lists first, are found first.
        short* link = &trie.nodes[node].child;
        while (*link >= 0 && trie.nodes[*link].letter != *part) link = &trie.nodes[*link].sibling;
        if (*link < 0) {
          if (trie.count == max_trie_nodes) throw "the kana table needs more trie nodes";
          trie.nodes[trie.count].letter = *part;
          *link = static_cast<short>(trie.count++);
        }
        node = *link;
      }
    }
    short* kana = trie.nodes[node].kana;
    if (kana[0] == k || kana[1] == k) return;
    if (kana[1] >= 0) throw "a spelling that stands for more than two kana";
    (kana[0] < 0 ? kana[0] : kana[1]) = static_cast<short>(k);
  };
  for (int k = 0; k < table_size; ++k) {
    for (const char* s : table[k].spellings) {
      if (s != nullptr) insert(s, "", k);
    }
    const Pair pair = pairs[k];
    if (pair.first < 0) continue;
    for (const char* a : table[pair.first].spellings) {
      for (const char* b : table[pair.second].spellings) {
        if (a != nullptr && b != nullptr) insert(a, b, k);
      }
    }
  }
  for (int child = trie.nodes[0].child; child >= 0; child = trie.nodes[child].sibling) {
    trie.first[static_cast<unsigned char>(trie.nodes[child].letter)] = static_cast<short>(child);
  }
  return trie;
}

constexpr Trie trie = make_trie();

struct KanaMatch {
  int length;
  short kana[2];
};

// The longest spelling in the table that the `left` bytes at p begin with, and the kana it spells.
// After っ neither ん nor another っ may follow.
KanaMatch longest_kana(const char* p, int left, bool after_small_tsu) {
  KanaMatch match{0, {-1, -1}};
  int node = 0;
  for (int depth = 0; depth < left; ++depth) {
    int child = -1;
    if (depth == 0) {  // the first letter picks from every spelling at once
      const auto letter = static_cast<unsigned char>(p[0]);
      child = letter < 128 && trie.first[letter] != 0 ? trie.first[letter] : -1;
    } else {
      child = trie.nodes[node].child;
      while (child >= 0 && trie.nodes[child].letter != p[depth]) child = trie.nodes[child].sibling;
    }
    if (child < 0) break;
    node = child;
    const short* kana = trie.nodes[node].kana;
    const bool barred =
        after_small_tsu && (kana[0] == syllabic_n_kana || kana[0] == small_tsu_kana);
    if (kana[0] >= 0 && !barred) match = {depth + 1, {kana[0], kana[1]}};
  }
  return match;
}

int skip_blanks(const char* row, int at, int length) {
  while (at < length && is_blank(static_cast<unsigned char>(row[at]))) ++at;
  return at;
}

RomajiUnit read_unit(const char* row, int at, int length) {
  const char* p = row + at;
  const int left = length - at;
  RomajiUnit unit{
      static_cast<short>(at), static_cast<short>(at + 1), RomajiUnitKind::literal, {-1, -1}};
  auto take = [&](int bytes, RomajiUnitKind kind, const short(&kana)[2]) {
    unit = {static_cast<short>(at), static_cast<short>(at + bytes), kind, {kana[0], kana[1]}};
  };

  const KanaMatch plain = longest_kana(p, left, false);
  if (plain.length > 0) {
    take(plain.length,
         plain.kana[0] == syllabic_n_kana ? RomajiUnitKind::syllabic_n : RomajiUnitKind::kana,
         plain.kana);
  }

  // っ and a kana: the leads that may stand before the kana, each tried for the longest unit.
  const unsigned char first = static_cast<unsigned char>(p[0]);
  const bool doubled = left >= 2 && is_consonant(first) && first != 'n' && p[1] == p[0];
  const bool tch = left >= 3 && p[0] == 't' && p[1] == 'c' && p[2] == 'h';
  int leads[2] = {};
  int lead_count = 0;
  if (doubled || tch) leads[lead_count++] = 1;
  if (plain.kana[0] == small_tsu_kana) leads[lead_count++] = plain.length;  // xtu, ltsu, ...
  for (int i = 0; i < lead_count; ++i) {
    const KanaMatch next = longest_kana(p + leads[i], left - leads[i], true);
    if (next.length > 0 && leads[i] + next.length > unit.end - unit.begin) {
      take(leads[i] + next.length, RomajiUnitKind::small_tsu, next.kana);
    }
  }

  // ん written as a single n (sensei, n at the end or before a mark), or as m before b, m, p
  // (shimbun). The single n follows the typing rule exactly, so that the row's own text types.
  if (unit.kind == RomajiUnitKind::literal && (first == 'n' || first == 'm')) {
    const int next = skip_blanks(row, at + 1, length);
    const unsigned char after = next < length ? static_cast<unsigned char>(row[next]) : 0;
    const bool is_n = first == 'n' ? next == length || ends_single_n(after)
                                   : after == 'b' || after == 'm' || after == 'p';
    const short n_kana[2] = {static_cast<short>(syllabic_n_kana), -1};
    if (is_n) take(1, RomajiUnitKind::syllabic_n, n_kana);
  }
  return unit;
}

}  // namespace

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
  int count = 0;
  auto put = [&](const char* s) {
    if (count < capacity) join(out[count], s, "");
    ++count;
    return false;
  };
  each_unit_spelling(row, unit, put);
  return count;
}

RomajiMatcher::RomajiMatcher(const char* row) : row_(row) { parse_romaji(row, parsed_); }

bool RomajiMatcher::feed(char typed) {
  if (complete() || typed == '\0') return false;
  const RomajiUnit& unit = parsed_.units[unit_];
  // Most of the time the learner follows the row's own spelling, which needs no table. (A single
  // n for ん is not a spelling but a rule, below.)
  const int own_length = unit.end - unit.begin;
  const bool own_n =
      unit.kind == RomajiUnitKind::syllabic_n && own_length == 1 && row_[unit.begin] == 'n';
  if (on_own_spelling_ && !own_n && row_[unit.begin + typed_length_] == typed) {
    spelling_count_ = -1;  // candidates made before no longer begin with what is typed
    typed_[typed_length_++] = typed;
    if (typed_length_ == own_length) next_unit();
    return true;
  }
  // Otherwise the candidates are the unit's spellings that begin with what is typed so far;
  // those that go on with this byte stay. No spelling of a unit begins another, so one that ends
  // here is the only one left.
  if (spelling_count_ < 0) make_candidates();
  int kept = 0;
  for (int i = 0; i < candidate_count_; ++i) {
    const RomajiSpelling& s = spellings_[candidates_[i]];
    if (s.text[typed_length_] == typed) candidates_[kept++] = candidates_[i];
  }
  if (kept > 0) {
    if (spellings_[candidates_[0]].text[typed_length_ + 1] == '\0') {
      next_unit();
      return true;
    }
    on_own_spelling_ = false;
    typed_[typed_length_++] = typed;
    candidate_count_ = kept;
    return true;
  }
  // A single n before a consonant or a mark is ん, and the key begins the next unit. The next
  // unit has nothing typed yet, so this goes no deeper.
  const bool single_n =
      unit.kind == RomajiUnitKind::syllabic_n && typed_length_ == 1 && typed_[0] == 'n';
  if (single_n && ends_single_n(static_cast<unsigned char>(typed)) && unit_ + 1 < parsed_.count) {
    next_unit();
    return feed(typed);
  }
  return false;
}

void RomajiMatcher::accept_final_n() {
  if (final_n_pending()) next_unit();
}

const char* RomajiMatcher::rest() const {
  if (complete()) return row_ + parsed_.length;
  const RomajiUnit& unit = parsed_.units[unit_];
  if (typed_length_ <= unit.end - unit.begin &&
      std::memcmp(row_ + unit.begin, typed_, static_cast<std::size_t>(typed_length_)) == 0) {
    return row_ + skip_blanks(row_, unit.begin + typed_length_, parsed_.length);
  }
  return row_ + unit.begin;
}

void RomajiMatcher::next_unit() {
  ++unit_;
  typed_length_ = 0;
  on_own_spelling_ = true;
  spelling_count_ = -1;
}

void RomajiMatcher::make_candidates() {
  spelling_count_ = unit_spellings(row_, parsed_.units[unit_], spellings_, max_unit_spellings);
  if (spelling_count_ > max_unit_spellings) spelling_count_ = max_unit_spellings;
  candidate_count_ = 0;
  for (int i = 0; i < spelling_count_; ++i) {
    if (std::memcmp(spellings_[i].text, typed_, static_cast<std::size_t>(typed_length_)) == 0) {
      candidates_[candidate_count_++] = static_cast<unsigned char>(i);
    }
  }
}

}  // namespace gt
