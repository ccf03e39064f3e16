// The files the program keeps, as append-only journals: the practice log now, the learner's
// record next. Each is UTF-8 text, one line per event under a header line that names its format;
// lines are appended whole, one write each, and never rewritten. One writer and one reader serve
// them all, so that every such file is kept, and read back, the same way.
//
// A journal as it is kept, and what the reader makes of it:
//   EF BB BF     a byte-order mark, at the start of a file made on Windows: skipped
//   header LF    the first line, written exactly once (platform::open_journal): given as the
//                header
//   line LF      one line per event, each appended in one write that no other program
//                appending at once can split: given as an entry, when well formed
// and what may come into it all the same:
//   a line without its line end at the end of the file: a line torn off (a full disk, the
//                file-size limit, a program ended part way): skipped; the next program to open
//                the file gives it its line end first, so that no line is glued to it
//   a torn line in the middle, a line a hand or another program wrote: skipped unless well formed
//   a second header (two journals put together by hand): skipped
//   CR LF, as an editor on Windows saves it: the CR is dropped
//   an empty line: skipped
// A file on a network file system (NFS) may not keep the promise of one append per line.
#pragma once

#include <cstddef>

#include "console/platform.h"
#include "console/streams.h"

namespace gt {

// The longest line a journal writes or reads whole, its line end included.
inline constexpr std::size_t max_journal_line = 32768;

// What standard error says of a journal that cannot be opened or written: "grammar-typing:
// <text> (<english>): <name>", the texts in the console's own encoding (error_text.h).
struct JournalTexts {
  const char* cannot_open;
  const char* cannot_open_english;
  const char* cannot_write;
  const char* cannot_write_english;
};

// The practice log's.
extern const JournalTexts log_texts;

// One line on standard error about a file: "grammar-typing: <text> (<english>): <name>" and a
// line end, in one write; the text in the console's own encoding (error_text.h), the name as
// name_for_error shows it (console.h), a very long one cut.
void say_about_file(const char* text, const char* english, const char* name);

class Journal {
 public:
  Journal() = default;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  ~Journal();

  // Opens (or creates) the file `name`, in the encoding platform::arguments() gives, for
  // appending, with `header` (its line end included) as its first line, made sound for the lines
  // to come as platform::open_journal says. False when it cannot be opened, after one line on
  // standard error that names it (console.h: name_for_error). A header or a line end that could
  // not be written is said as a failed write is.
  bool open(const char* name, const char* header, const JournalTexts& texts = log_texts);

  // Appends one line, its line end included (at most max_journal_line bytes), in one write. A
  // write that fails is said on standard error the first time only; the file is kept, later
  // lines are tried again, and one that the file took in part is followed by a line end before
  // the next line, so that no line is glued to it.
  void append(const char* line, std::size_t n);

  // A write has failed: the run ends with status 1.
  bool failed() const { return failed_; }

 private:
  void fail();

  int fd_ = -1;
  bool failed_ = false;
  bool line_end_owed_ = false;  // the last line written was torn: the next one needs a line end
  const char* name_ = nullptr;
  const JournalTexts* texts_ = &log_texts;
  char owed_line_[max_journal_line + 1];  // a line with the line end owed before it
};

// What a journal's line is.
struct JournalLine {
  std::size_t length;  // in bytes, its line end not included
  bool header;         // the first line, which begins as a header does
};

class JournalReader {
 public:
  // Whether a line (without its line end, NUL-terminated) is one of the journal's entries.
  using LineCheck = bool (*)(const char* line, std::size_t n);

  // `header_start`: what the journal's header begins with (the log's "date\t"); `well_formed`
  // checks each entry (nullptr takes any line of UTF-8 text).
  JournalReader(const char* header_start, LineCheck well_formed)
      : header_start_(header_start), well_formed_(well_formed) {}
  JournalReader(const JournalReader&) = delete;
  JournalReader& operator=(const JournalReader&) = delete;
  ~JournalReader();

  // Opens the file `name`, in the encoding platform::arguments() gives, for reading; false when
  // it cannot (no such file among them: a journal not begun yet).
  bool open(const char* name);
  // Reads fd instead, which the reader then owns; tests read it through a source that fails.
  void adopt(int fd, FdInput::ReadFunction read = platform::read);

  // The next sound line: the header when it is the first line, then each entry that is whole (its
  // line end read), UTF-8 text without a control character but the tab, not longer than
  // capacity - 1 bytes, and well formed; everything else is skipped. Stores it in `line` without
  // its line end, with a NUL. False at the end of the file, or of what could be read of it.
  bool next(char* line, std::size_t capacity, JournalLine& got);

  // Lines skipped so far as torn or malformed (an empty line or a second header not counted).
  int skipped() const { return skipped_; }
  // A read error ended the file early.
  bool read_error() const { return input_.read_error(); }

 private:
  int fd_ = -1;
  FdInput input_;
  const char* header_start_;
  LineCheck well_formed_;
  bool first_line_ = true;
  int skipped_ = 0;
};

// The number of tab-separated fields in a line.
int field_count(const char* line, std::size_t n);

}  // namespace gt
