#include "corpus/library.h"

#include <cstring>

namespace gt {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the n bytes at typed are `name` in any case.
bool same_name(const char* typed, std::size_t n, const char* name) {
  if (std::strlen(name) != n) return false;
  for (std::size_t k = 0; k < n; ++k) {
    if (lower(typed[k]) != name[k]) return false;
  }
  return true;
}

// The lesson a typed number names, from 1; -1 when typed is no number of a lesson. A number has
// at most three digits, so that a long run of them is no number rather than one that overflows.
int lesson_number(const char* typed) {
  const std::size_t n = std::strlen(typed);
  if (n == 0 || n > 3) return -1;
  int number = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (typed[k] < '0' || typed[k] > '9') return -1;
    number = number * 10 + (typed[k] - '0');
  }
  return number >= 1 && number <= static_cast<int>(std::size(library_lessons)) ? number : -1;
}

}  // namespace

const char* library_lesson(const char* typed) {
  if (const int number = lesson_number(typed); number > 0) return library_lessons[number - 1].name;
  std::size_t n = std::strlen(typed);
  if (n > 4 && same_name(typed + n - 4, 4, ".txt")) n -= 4;
  for (const LibraryLesson& lesson : library_lessons) {
    if (same_name(typed, n, lesson.name)) return lesson.name;
  }
  return nullptr;
}

}  // namespace gt
