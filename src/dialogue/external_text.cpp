#include "dialogue/external_text.h"

#include <cstring>

#include "console/files.h"
#include "dialogue/texts.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

// The name as typed goes out through the code page 932 output like every text. A name typed on
// a UTF-8 terminal is therefore converted first, told apart by the rule for lesson files (valid
// UTF-8 with bytes from 0x80 up); any other name is written as it is.
void write_name(Console& con, const char* name, char (&shown)[name_capacity]) {
  const std::size_t n = std::strlen(name);
  bool bom = false;
  if (is_utf8_text(name, n, bom) && !bom) {
    const Utf8Result r = utf8_to_cp932(name, n, shown, sizeof shown - 1);
    if (r.status == Utf8Status::ok) {
      shown[r.written] = '\0';
      write_text(con, shown);
      return;
    }
  }
  write_text(con, name);
}

void report(Console& con, LessonBuffers& buffers, const LessonResult& result) {
  if (result.fault != LessonFault::name_too_long) {
    write_text(con, texts::file_open.c_str());
    write_name(con, buffers.name, buffers.shown);
    write_text(con, texts::file_close.c_str());
    if (result.line > 0) {
      write_text(con, texts::line_open.c_str());
      write_number(con, result.line);
      write_text(con, texts::line_close.c_str());
    }
    write_text(con, texts::colon.c_str());
  }
  write_text(con, texts::fault_text(result.fault));
  write_char(con, '\n');
}

// Reads the named file whole and parses it. Reading stops after the most a lesson can hold, so a
// device that never ends (/dev/zero) is refused rather than read for ever.
LessonResult load_file(Lessons& lessons, LessonBuffers& buffers) {
  File file;
  File* fp = open_file(file, buffers.name);
  if (fp == nullptr) return {LessonFault::cannot_open, 0, 0};
  std::size_t n = 0;
  for (int c = read_byte(fp); c != end_marker; c = read_byte(fp)) {
    if (n == max_lesson_bytes) return {LessonFault::too_large, 0, 0};
    buffers.bytes[n++] = static_cast<char>(c);
  }
  return parse_lesson(buffers.bytes, n, lessons);
}

}  // namespace

bool load_external_text(Console& con, Lessons& lessons, LessonBuffers& buffers) {
  write_text(con, texts::file_prompt.c_str());
  if (!read_word(con, buffers.name, name_capacity)) return false;
  // Until the whole file has proved sound, the category holds nothing.
  lessons.model[external_category][0][0] = '\0';
  LessonResult result{LessonFault::none, 0, 0};
  if (std::strlen(buffers.name) == name_capacity - 1 && drop_rest_of_word(con)) {
    result.fault = LessonFault::name_too_long;
  } else {
    result = load_file(lessons, buffers);
  }
  if (result.fault != LessonFault::none) report(con, buffers, result);
  return true;
}

}  // namespace gt
