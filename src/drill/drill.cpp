#include "drill/drill.h"

#include <climits>

#include "dialogue/texts.h"

namespace gt {

namespace {

// Where the next character to type stands, passing over blanks in the row.
const char* next_expected(const char* at) {
  while (is_blank(static_cast<unsigned char>(*at))) ++at;
  return at;
}

void report_miss(Console& con, char typed, const char* rest, int& counter) {
  write_char(con, typed);
  write_text(con, texts::miss);
  write_text(con, rest);
  write_char(con, '\n');
  add_miss(counter);
}

// The learner's "si" or "ti" for the row's "shi" or "thi": the 's' or 't' has matched already
// and the typed 'i' meets the row's 'h'.
bool short_form(const char* row, const char* at, char typed) {
  return typed == 'i' && at[0] == 'h' && at[1] == 'i' && at != row &&
         (at[-1] == 's' || at[-1] == 't');
}

// From a typed character that differs from the one expected at `at` on: reports and counts each
// wrong character and reads the next, until one matches or an accepted spelling is complete.
// Gives where the next character is expected then, or nullptr when the input ends.
const char* settle_miss(Console& con, const char* row, const char* at, char ch, int& counter,
                        bool romaji) {
  for (;;) {
    if (ch == *at) return next_expected(at + 1);
    if (romaji && short_form(row, at, ch)) return next_expected(at + 2);
    if (romaji && ch == 'j' && at[0] == 'z' && at[1] == 'i') {
      // Only the next character tells "ji" from a wrong 'j'.
      char next = '\0';
      if (!read_nonblank(con, next)) return nullptr;
      if (next == 'i') return next_expected(at + 2);
      report_miss(con, ch, at, counter);
      ch = next;
      continue;
    }
    report_miss(con, ch, at, counter);
    if (!read_nonblank(con, ch)) return nullptr;
  }
}

}  // namespace

void add_miss(int& counter) {
  if (counter < INT_MAX) ++counter;
}

bool drill_row(Console& con, const char* row, int& counter, bool romaji) {
  write_text(con, row);
  write_char(con, '\n');
  const char* at = next_expected(row);
  while (*at != '\0') {
    char ch = '\0';
    if (!read_nonblank(con, ch)) return false;
    if (ch == *at) {
      at = next_expected(at + 1);
      continue;
    }
    at = settle_miss(con, row, at, ch, counter, romaji);
    if (at == nullptr) return false;
  }
  write_char(con, '\n');
  return true;
}

bool drill_sentence(Console& con, const Lessons& lessons, char way1, int a, int i, int& miss_j,
                    int& miss_e) {
  if (way1 == '0' || way1 == '2') {
    if (!drill_row(con, lessons.type[a][i], miss_j, true)) return false;
  }
  if (way1 == '1' || way1 == '2') {
    if (!drill_row(con, lessons.english[a][i], miss_e, false)) return false;
  }
  return true;
}

}  // namespace gt
