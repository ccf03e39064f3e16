// The lesson tables: every sentence the drill can show or ask for.
//
// Three parallel tables, indexed by category slot, row and byte. Row r of slot c in `romaji` and
// in `english` renders the Japanese sentence in row r of slot c in `model`. Slots 0-17 hold the
// built-in categories, slot 18 the lesson file, slot 19 the sentences a review brings back.
#pragma once

namespace gt {

inline constexpr int builtin_categories = 18;
inline constexpr int external_category = 18;
// The sentences --review brings back, from any category or lesson: a slot no key selects.
inline constexpr int review_category = 19;
inline constexpr int category_slots = review_category + 1;
inline constexpr int model_rows = 24;  // the capacity of a category
inline constexpr int row_bytes = 100;  // a text of at most 99 bytes and its NUL
inline constexpr int max_text_bytes = row_bytes - 1;

using Row = char[row_bytes];

// A value-initialised Lessons (all zero) is the state before start-up: every category is empty.
struct Lessons {
  Row model[category_slots][model_rows];    // Japanese, code page 932
  Row romaji[category_slots][model_rows];   // what is typed for it in romaji, ASCII
  Row english[category_slots][model_rows];  // its English, ASCII
  // The lesson file's label, code page 932: its ';' line after the Japanese rows, without the ';'
  // and the blanks after it, up to " (" (an English gloss may follow); empty when there is none.
  Row lesson_label;
};

// Fills slots 0-17 of all three tables, all 100 bytes of every row, from the built-in source
// tables; leaves slot 18 as it is. Runs once, before any output.
void startup_copy(Lessons& lessons);

// The number of sentences of a category: its rows up to the first empty `model` row, or all 24
// when none is empty. Only `model` decides; empty `romaji` or `english` rows end nothing.
int category_size(const Lessons& lessons, int category);

}  // namespace gt
