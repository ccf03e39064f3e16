// The lesson tables: every sentence the drill can show or ask for.
//
// Three parallel tables, indexed by category slot, row and byte. Row r of slot a in `type`
// (romaji) and in `english` renders the Japanese sentence in row r of slot a in `model`.
// Slots 0-17 hold the built-in categories, slot 18 the lesson file, slot 19 is never used.
#pragma once

namespace gt {

inline constexpr int category_slots = 20;
inline constexpr int builtin_categories = 18;
inline constexpr int external_category = 18;
inline constexpr int model_rows = 24;  // the capacity of a category
// `type` and `english` have room to spare: their rows 24-29 stay unused.
inline constexpr int text_rows = 30;
inline constexpr int row_bytes = 100;  // a text of at most 99 bytes and its NUL
inline constexpr int max_text_bytes = row_bytes - 1;

using Row = char[row_bytes];

// A value-initialised Lessons (all zero) is the state before start-up: every category is empty.
struct Lessons {
  Row model[category_slots][model_rows];   // Japanese, code page 932
  Row type[category_slots][text_rows];     // romaji, ASCII
  Row english[category_slots][text_rows];  // English, ASCII
};

// Fills slots 0-17 of all three tables, all 100 bytes of rows 0-23, from the built-in source
// tables; leaves rows 24-29 and slots 18 and 19 as they are. Runs once, before any output.
void startup_copy(Lessons& lessons);

// The number of sentences of category a: its rows up to the first empty `model` row, or all 24
// when none is empty. Only `model` decides; empty `type` or `english` rows end nothing.
int category_size(const Lessons& lessons, int a);

}  // namespace gt
