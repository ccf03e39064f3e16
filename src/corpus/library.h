// The lesson library: lessons that come with the program, for the grammar the built-in catalogue
// leaves out. Their names and labels are fixed when the program is built, from the files in
// lessons/; where their files are is the platform's to find (platform.h).
#pragma once

#include <iterator>
#include <string_view>

#include "corpus/lessons.h"
#include "encoding/cp932.h"

namespace gt {

// A lesson as the list above the file-name prompt shows it: its number (its place here, from 1),
// its name and its label, " 5 passive 受動態", each entry within library_entry_columns.
struct LibraryLesson {
  const char* name;            // the file's name without ".txt": what the learner types
  Cp932Text<row_bytes> label;  // the ';' line after its Japanese rows, up to " ("
};

inline constexpr int max_label_characters = 10;
inline constexpr int library_entry_columns = 38;  // two columns of them fit 78, with a blank

// Whether a character takes two columns wherever a terminal shows it (East Asian Wide or
// Fullwidth, and never ambiguous): the kana, the kanji, CJK marks and full-width forms.
constexpr bool full_width(char32_t c) {
  return (c >= U'\u3000' && c <= U'\u303E') || (c >= U'\u3041' && c <= U'\u3096') ||
         (c >= U'\u309B' && c <= U'\u30FF') || (c >= U'\u4E00' && c <= U'\u9FFF') ||
         (c >= U'\uF900' && c <= U'\uFAFF') || (c >= U'\uFF01' && c <= U'\uFF60') ||
         (c >= U'\uFFE0' && c <= U'\uFFE6');
}

// Whether a lesson's label fits its entry in the list: 1 to 10 full-width characters that code
// page 932 holds, and the entry (a number of two digits, a blank, the name, a blank, the label)
// within library_entry_columns, so that the name's length plus twice the label's is at most 34.
constexpr bool label_fits(std::string_view name, std::u8string_view label) {
  int characters = 0;
  for (std::size_t k = 0; k < label.size(); ++characters) {
    const Utf8Char c = next_utf8(label.data() + k, label.size() - k);
    if (c.length == 0 || !full_width(c.cp) || encode_cp932(c.cp) < 0) return false;
    k += static_cast<std::size_t>(c.length);
  }
  return characters >= 1 && characters <= max_label_characters &&
         2 + 1 + static_cast<int>(name.size()) + 1 + 2 * characters <= library_entry_columns;
}

#include "corpus/library_lessons.h"

static_assert(std::size(library_lessons) <= 99, "a lesson's number has at most two digits");

// The library lesson a typed name names: a lesson's name, with or without ".txt", in any case, or
// its number in the list (1 for the first, in decimal digits); nullptr for any other name (a
// library name holds no folder, so a path never names one). Gives the lesson's name.
const char* library_lesson(const char* typed);

}  // namespace gt
