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

// The name as the learner meant it: one pair of quotes around it dropped (a name dragged into a
// terminal or copied from a file manager comes quoted), and on POSIX the backslash before a blank
// that macOS Terminal writes for a dragged name.
void unquote(char* name, ConsoleEncoding encoding) {
  std::size_t n = std::strlen(name);
  if (n >= 2 && (name[0] == '"' || name[0] == '\'') && name[n - 1] == name[0]) {
    std::memmove(name, name + 1, n - 2);
    n -= 2;
    name[n] = '\0';
  }
#ifndef _WIN32
  std::size_t out = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const auto b = static_cast<unsigned char>(name[k]);
    // A code page 932 trail byte can be 0x5C, the backslash: it is stepped over with its lead.
    if (encoding == ConsoleEncoding::cp932 && is_lead_byte(b) && k + 1 < n) {
      name[out++] = name[k++];
    } else if (b == '\\' && k + 1 < n && name[k + 1] == ' ') {
      continue;
    }
    name[out++] = name[k];
  }
  name[out] = '\0';
#else
  (void)encoding;  // Windows names hold backslashes as separators, never as escapes
#endif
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
  bool too_long = false;
  if (!read_line(con, buffers.name, name_capacity, too_long)) return false;
  // Until the whole file has proved sound, the category holds nothing.
  lessons.model[external_category][0][0] = '\0';
  LessonResult result{LessonFault::none, 0, 0};
  if (too_long) {
    result.fault = LessonFault::name_too_long;
  } else {
    unquote(buffers.name, con.encoding);
    result = load_file(lessons, buffers);
  }
  if (result.fault != LessonFault::none) report(con, buffers, result);
  return true;
}

}  // namespace gt
