#include "drill/drill.h"

#include <climits>

namespace gt {

namespace {

// The column of the next character to type, passing over blanks in the row.
int next_expected(const char* row, int j) {
  while (is_blank(static_cast<unsigned char>(row[j]))) ++j;
  return j;
}

void report_miss(Console& con, char typed, const char* rest, int& counter) {
  write_char(con, typed);
  write_text(con, " miss\n");
  write_text(con, rest);
  write_char(con, '\n');
  add_miss(counter);
}

// The learner's "si" or "ti" for the row's "shi" or "thi": the 's' or 't' has matched already
// and the typed 'i' meets the row's 'h'.
bool short_form(const char* row, int j, char typed) {
  return typed == 'i' && row[j] == 'h' && row[j + 1] == 'i' && j > 0 &&
         (row[j - 1] == 's' || row[j - 1] == 't');
}

}  // namespace

void add_miss(int& counter) {
  if (counter < INT_MAX) ++counter;
}

bool drill_row(Console& con, const char* row, int& counter, bool romaji) {
  write_text(con, row);
  write_char(con, '\n');
  int j = next_expected(row, 0);
  char ch = '\0';
  bool read_ahead = false;  // ch was read to decide on "ji" and still waits for its comparison
  while (row[j] != '\0') {
    if (!read_ahead && !read_nonblank(con, ch)) return false;
    read_ahead = false;
    if (ch == row[j]) {
      j = next_expected(row, j + 1);
      continue;
    }
    if (romaji && short_form(row, j, ch)) {
      j = next_expected(row, j + 2);
      continue;
    }
    if (romaji && ch == 'j' && row[j] == 'z' && row[j + 1] == 'i') {
      // Only the next character tells "ji" from a wrong 'j'.
      char next = '\0';
      if (!read_nonblank(con, next)) return false;
      if (next == 'i') {
        j = next_expected(row, j + 2);
        continue;
      }
      report_miss(con, ch, row + j, counter);
      ch = next;
      read_ahead = true;
      continue;
    }
    report_miss(con, ch, row + j, counter);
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
