// Romaji rows read as kana, and the learner's typing followed against every spelling that the
// common Japanese input methods accept for each kana. No console and no input or output here: the
// drill feeds the typed bytes and shows what the matcher gives.
#pragma once

#include <span>

namespace gt {

inline constexpr int max_kana_spellings = 5;

// One line of the kana table: a kana, or a pair of kana making one syllable (きゃ), in UTF-8,
// and the spellings a learner may type for it; the places after the last spelling are null.
struct KanaSpellings {
  const char8_t* kana;
  const char* spellings[max_kana_spellings];
};

// The kana table (src/drill/kana_spellings.inc), in its order.
std::span<const KanaSpellings> kana_table();

enum class RomajiUnitKind : unsigned char {
  kana,        // one kana or pair from the table
  small_tsu,   // っ and the kana after it: a doubled consonant ("tte"), "tch", or "xtu" and a kana
  syllabic_n,  // ん: nn, n', xn, or a single n or m where a textbook or input method writes one
  literal,     // a byte that begins no kana, typed exactly
};

// One unit of a romaji row: its own spelling is row[begin, end).
struct RomajiUnit {
  short begin;
  short end;
  RomajiUnitKind kind;
  // Index in kana_table() of the kana the spelling stands for, or -1; a spelling may stand for
  // two ("thi" is ティ, or ち as rows once wrote it). For small_tsu the kana after っ; for
  // syllabic_n ん.
  short kana[2];
};

// Bytes of a row that are read: a romaji row holds at most 99.
inline constexpr int romaji_row_capacity = 99;

struct RomajiRow {
  RomajiUnit units[romaji_row_capacity];
  int count;   // units in use
  int length;  // bytes of the row read: up to its NUL, at most romaji_row_capacity
};

// Reads a NUL-terminated row of any bytes as units, in row order. Blanks (0x09-0x0D, 0x20)
// separate units and belong to none. At each point the longest spelling wins, so "nna" is ん and
// あ, as house style writes it. Bytes after the first romaji_row_capacity are not read.
void parse_romaji(const char* row, RomajiRow& parsed);

// One spelling accepted for a unit.
struct RomajiSpelling {
  char text[16];
};

// The most spellings a unit accepts: っ before a pair of kana (cche, ttye) has about 80.
inline constexpr int max_unit_spellings = 128;

// The spellings accepted for unit of row, each once, the row's own among them; for ん also a
// single n, which stands only before a key that ends it (see RomajiMatcher). Writes the first
// `capacity` of them to out and gives how many there are.
int unit_spellings(const char* row, const RomajiUnit& unit, RomajiSpelling* out, int capacity);

// What is left of a row to type, as the learner can type it from here: the rest of the spelling
// begun for the current unit (the row's own, or the learner's when it differs), then the row.
struct RowRest {
  const char* spelling;  // NUL-terminated; "" when nothing of the unit is typed in another spelling
  const char* row;       // the row from here on; never at a blank when spelling is ""
};

// The most bytes that may go on with a last unit typed whole (n and ' after a single n).
inline constexpr int max_going_on = 4;

// Follows typed bytes against a romaji row, unit by unit: each unit takes any of its spellings,
// in any mix within the row.
//
// A unit is complete once what is typed of it is one of its spellings and no longer spelling
// begins with it. When a longer one does (a single n, before nn and n'), the next key decides:
// it goes on in the unit while it follows the row's own spelling, or goes on with a longer
// spelling and is not the next unit's first byte in the row; otherwise the unit is complete and
// the key begins the next unit. A single n stands only before a consonant other than n and y, or
// a mark; at the row's end, before anything but n and '. So the row's own text, typed as shown,
// never misses.
class RomajiMatcher {
 public:
  // Reads the row, which must outlive the matcher (it is kept by pointer).
  explicit RomajiMatcher(const char* row);

  // Takes one typed byte, any of 0x00-0xFF (the drill passes over blanks). Gives true when it is
  // part of an accepted spelling: it may complete a unit, or complete a waiting unit and go on
  // into the next. Gives false for a miss: the byte is dropped and what was typed of the unit
  // before it stands, except that a waiting unit the byte ends stays complete. A complete row
  // takes no more bytes.
  bool feed(char typed);

  // Every unit is matched.
  bool complete() const { return current_ >= parsed_.count; }

  // Whether the row is typed to its end before `next`, the key typed after what is typed so far
  // (a byte 0-255, a line feed for Enter; any other value when nothing more comes, as at the end
  // of the input), which then belongs to whatever is read after the row. True once complete();
  // and when all that is left is a last unit typed in a spelling that a longer one begins with (a
  // single n for ん), which nothing after it in the row can decide, it is complete unless next
  // goes on with it (n or ' after a single n), as an input method turns a last n into ん at Enter.
  // A blank that is no line feed decides nothing.
  bool ends_before(int next);

  // Live practice, where nothing waits for Enter: when all that is left is a last unit typed in a
  // spelling that a longer one begins with (a single n), the row is complete at once, and the
  // bytes that would have gone on with it (n and ') are given in going_on, NUL-terminated, for
  // the key right after to be taken as part of it. False, changing nothing, otherwise.
  bool complete_last_unit(char (&going_on)[max_going_on + 1]);

  // What is left to type after what is typed so far, a miss or not: the rest of the current
  // unit's spelling, then the row. While what is typed of the unit follows the row's own spelling
  // that is just the row from the next byte on, never at a blank; otherwise the rest of a
  // spelling the typed bytes begin (ts gives u for the row's tu), then the row after the unit.
  // The row's end when the row is complete. Valid until the next feed.
  RowRest rest() const;

  // How far the row is typed: the end of the last complete unit (blanks after it not included),
  // or the row's start.
  const char* typed_to() const;

  // Where the unit that took the last byte taken begins in the row; the row's start before any.
  const char* last_taken_at() const { return row_ + last_taken_at_; }

 private:
  void start_unit(int unit);
  bool typed_follows_own_spelling() const;
  // What is typed of the current unit, a whole spelling, stands for the unit before the key next.
  bool stands_before(int next) const;
  // The key next (0-255; anything else is none) goes on with a longer spelling of what is typed.
  bool goes_on_with(int next) const;

  const char* row_;
  RomajiRow parsed_;
  int current_ = 0;                                // the unit being typed
  char typed_[sizeof(RomajiSpelling::text)] = {};  // typed so far of it
  int typed_length_ = 0;
  bool typed_is_whole_ = false;  // typed_ is one of its spellings, and a longer one begins with it
  int last_taken_at_ = 0;
  RomajiSpelling candidates_[max_unit_spellings];  // its spellings that begin with typed_
  int candidate_count_ = 0;
};

}  // namespace gt
