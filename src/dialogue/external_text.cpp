#include "dialogue/external_text.h"

#include <cstring>

#include "console/files.h"
#include "corpus/lesson_encoding.h"
#include "corpus/library.h"
#include "dialogue/texts.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

void report(Console& con, LessonLoader& loader, const LessonResult& result) {
  // A name the program does not take is not repeated: it is the fault.
  if (result.fault != LessonFault::name_too_long && result.fault != LessonFault::nul_in_name) {
    write_text(con, texts::file_open.c_str());
    write_typed_name(con, loader.name);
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
// terminal or copied from a file manager comes quoted), and where the platform's terminals write a
// dragged name so (platform.h), the backslash before a blank.
void unquote(char* name, ConsoleEncoding encoding) {
  std::size_t n = std::strlen(name);
  if (n >= 2 && (name[0] == '"' || name[0] == '\'') && name[n - 1] == name[0]) {
    std::memmove(name, name + 1, n - 2);
    n -= 2;
    name[n] = '\0';
  }
  if (!platform::backslash_escapes_blank) return;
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
}

// Whether a name is all decimal digits, as a lesson's number in the list is.
bool is_number(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

// Opens the named file, or else the library lesson of that name or number, then reads and parses
// it. A file or folder of the name that cannot be read is the learner's own, and is reported as
// such: never silently replaced by a lesson of the library.
// Opens a library lesson by its name; -1 when there is none.
int open_library_lesson(const LessonLibrary& library, const char* lesson) {
  char file_name[64] = {};
  std::strncat(file_name, lesson, sizeof file_name - 5);
  std::strcat(file_name, ".txt");
  platform::Refusal ignored = platform::Refusal::none;
  return library.found() ? library.open(file_name, ignored) : -1;
}

LessonResult load_file(Lessons& lessons, LessonLoader& loader) {
  File file;
  loader.library_name = "";
  loader.full_path[0] = '\0';
  const platform::Refusal refusal = file.open(loader.name);
  if (file.is_open()) {
    // Where it is, for the record: the name in the encoding the platform's names are in.
    const char* name = loader.name_in_utf8[0] != '\0' ? loader.name_in_utf8 : loader.name;
    if (!platform::full_path(name, loader.full_path, sizeof loader.full_path)) {
      loader.full_path[0] = '\0';
    }
  }
  if (refusal == platform::Refusal::not_found) {
    if (const char* lesson = library_lesson(loader.name); lesson != nullptr) {
      const int fd = open_library_lesson(loader.library, lesson);
      if (fd >= 0) file.adopt(fd);
      if (fd >= 0) loader.library_name = lesson;
      // A number says nothing once more lessons are added: the log names the lesson.
      if (fd >= 0 && is_number(loader.name)) {
        std::strcpy(loader.name, lesson);
        loader.name_in_utf8[0] = '\0';  // the lesson's name is ASCII, the same in every encoding
      }
    }
  }
  if (file.is_open()) return read_lesson(file, lessons, loader);
  switch (refusal) {  // as the name was given
    case platform::Refusal::not_a_file:
      return {LessonFault::not_a_file, 0, 0};
    case platform::Refusal::own_stream:
      return {LessonFault::own_stream, 0, 0};
    case platform::Refusal::none:
    case platform::Refusal::not_found:
    case platform::Refusal::cannot_open:
      break;
  }
  return {LessonFault::cannot_open, 0, 0};
}

void list_library(Console& con, const LessonLoader& loader) {
  if (loader.library.found()) write_lesson_list(con, library_lessons);
}

}  // namespace

// Each entry is " 5 passive 受動態": the number in two columns, the name, the label. The entries
// run down the first column, then down the second; the first column is filled out to 39 columns,
// so that the second starts in one place on every line.
void write_lesson_list(Console& con, std::span<const LibraryLesson> lessons) {
  constexpr int column_width = library_entry_columns + 1;
  write_text(con, texts::library_list.c_str());
  write_char(con, '\n');
  const std::size_t rows = (lessons.size() + 1) / 2;
  auto write_entry = [&con, &lessons](std::size_t k) {
    const std::size_t number = k + 1;
    write_char(con, number < 10 ? ' ' : static_cast<char>('0' + number / 10 % 10));
    write_char(con, static_cast<char>('0' + number % 10));
    write_char(con, ' ');
    write_text(con, lessons[k].name);
    write_char(con, ' ');
    write_text(con, lessons[k].label.c_str());
    // In code page 932 a character takes as many columns as it has bytes.
    return static_cast<int>(3 + std::strlen(lessons[k].name) + 1 +
                            std::strlen(lessons[k].label.c_str()));
  };
  for (std::size_t row = 0; row < rows; ++row) {
    int column = write_entry(row);
    if (row + rows < lessons.size()) {
      do {
        write_char(con, ' ');
      } while (++column < column_width);
      write_entry(row + rows);
    }
    write_char(con, '\n');
  }
}

// Reading stops after the most a lesson can hold, so that a file that never ends is refused
// rather than read for ever, unless its data has ended before (a 0x1A character: what follows is
// no part of it). A read error before the data's end is a fault of its own, never a shorter file.
LessonResult read_lesson(File& file, Lessons& lessons, LessonLoader& loader) {
  std::size_t n = 0;
  for (int c = file.read_byte(); c != end_of_input; c = file.read_byte()) {
    if (n == max_lesson_bytes) {
      if (lesson_data_end(loader.bytes, n) == n) return {LessonFault::too_large, 0, 0};
      return parse_lesson(loader.bytes, n, lessons);
    }
    loader.bytes[n++] = static_cast<char>(c);
  }
  if (file.read_error() && lesson_data_end(loader.bytes, n) == n) {
    return {LessonFault::read_error, line_of(loader.bytes, n), 0};
  }
  return parse_lesson(loader.bytes, n, lessons);
}

namespace {

enum class NameRead { named, empty, input_ended };

// The file name typed after the prompt; live, with the terminal's own line editing, and an empty
// line is an answer.
NameRead read_name(Console& con, LessonLoader& loader, int& length, bool& too_long) {
  KeyInput* keys = con.key_input();
  if (keys == nullptr) {
    return read_line(con, loader.name, name_capacity, length, too_long) ? NameRead::named
                                                                        : NameRead::input_ended;
  }
  // A key pressed before the prompt (an Enter after the ready key) is no part of the name.
  keys->drop_typed_ahead(0);
  con.drop_input();
  keys->edit_one_line(true);
  const bool named = read_line(con, loader.name, name_capacity, length, too_long, false);
  keys->edit_one_line(false);
  if (!named) return NameRead::input_ended;
  return length == 0 && !too_long ? NameRead::empty : NameRead::named;
}

// Loads the lesson the typed name gives: false, after its fault line, when it is refused.
bool load_named(Console& con, Lessons& lessons, LessonLoader& loader, int length, bool too_long) {
  // A NUL (Ctrl-@) would cut the name short: the name is refused, never another file opened.
  const bool nul = std::memchr(loader.name, '\0', static_cast<std::size_t>(length)) != nullptr;
  // Until the whole file has proved sound, the category holds nothing.
  lessons.model[external_category][0][0] = '\0';
  lessons.lesson_label[0] = '\0';
  if (!too_long && !nul) {
    unquote(loader.name, con.encoding());
    too_long = std::strlen(loader.name) > static_cast<std::size_t>(platform::max_name_bytes);
  }
  // Taken now, while the platform still knows the line the name was typed in.
  if (too_long || nul ||
      !platform::typed_name_in_utf8(loader.name, loader.name_in_utf8, sizeof loader.name_in_utf8)) {
    loader.name_in_utf8[0] = '\0';
  }
  LessonResult result{LessonFault::none, 0, 0};
  if (too_long) {
    result.fault = LessonFault::name_too_long;
  } else if (nul) {
    result.fault = LessonFault::nul_in_name;
  } else {
    result = load_file(lessons, loader);
  }
  if (result.fault == LessonFault::none) return true;
  report(con, loader, result);
  return false;
}

}  // namespace

LessonResult reload_lesson(const char* library_name, const char* path, Lessons& lessons,
                           LessonLoader& loader) {
  File file;
  const int fd = library_name[0] != '\0' ? open_library_lesson(loader.library, library_name)
                                         : platform::open_journal_for_reading(path);
  if (fd < 0) return {LessonFault::cannot_open, 0, 0};
  file.adopt(fd);
  return read_lesson(file, lessons, loader);
}

LoadEnd load_external_text(Console& con, Lessons& lessons, LessonLoader& loader) {
  list_library(con, loader);
  for (;;) {
    write_text(con, texts::file_prompt.c_str());
    int length = 0;
    bool too_long = false;
    const NameRead read = read_name(con, loader, length, too_long);
    if (read == NameRead::input_ended) return LoadEnd::input_ended;
    if (read == NameRead::empty) {
      lessons.model[external_category][0][0] = '\0';
      return LoadEnd::back;
    }
    if (load_named(con, lessons, loader, length, too_long) || !con.live()) return LoadEnd::done;
    write_text(con, texts::file_again.c_str());
  }
}

}  // namespace gt
