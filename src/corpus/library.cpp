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

}  // namespace

const char* library_lesson(const char* typed) {
  std::size_t n = std::strlen(typed);
  if (n > 4 && same_name(typed + n - 4, 4, ".txt")) n -= 4;
  for (const char* lesson : library_lessons) {
    if (same_name(typed, n, lesson)) return lesson;
  }
  return nullptr;
}

}  // namespace gt
