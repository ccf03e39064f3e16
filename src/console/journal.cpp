/*
 * Writes journal lines with append_whole, remembering whether the last line was torn, and reads
 * them back byte by byte through a raw FdInput, filtering out what is not a sound line.
 * say_about_file builds the one-line error report that both Journal failures use.
 */
#include "console/journal.h"

#include <cstring>
#include <initializer_list>

#include "console/console.h"
#include "console/error_text.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

constexpr auto log_cannot_open = error_text(u8"grammar-typing: 記録ファイルを開けません");
constexpr auto log_cannot_write =
    error_text(u8"grammar-typing: 記録ファイルに書き込めませんでした");

}  // namespace

void say_about_file(const char* text, const char* english, const char* name) {
  char line[256 + 4 * platform::max_name_bytes];
  std::size_t n = 0;
  for (const char* part : {text, " (", english, "): "}) {
    const std::size_t length = std::strlen(part);
    std::memcpy(line + n, part, length);
    n += length;
  }
  // One byte is kept back for the line end written next.
  n += name_for_error(name, line + n, sizeof line - n - 1);
  line[n++] = '\n';
  platform::write(platform::stderr_fd, line, n);
}

const JournalTexts log_texts{log_cannot_open.c_str(), "cannot open the log file",
                             log_cannot_write.c_str(), "could not write the log file"};

// ----------------------------------------------------------------------------------------------
// Journal

Journal::~Journal() {
  if (fd_ >= 0) platform::close(fd_);
}

bool Journal::open(const char* name, const char* header, const JournalTexts& texts) {
  name_ = name;
  texts_ = &texts;
  bool written = true;
  fd_ = platform::open_journal(name, header, std::strlen(header), written);
  if (fd_ < 0) {
    say_about_file(texts.cannot_open, texts.cannot_open_english, name);
    return false;
  }
  // A refused header is reported as a failed write, yet open still succeeds and later appends are
  // tried.
  if (!written) fail();
  return true;
}

void Journal::append(const char* line, std::size_t n) {
  if (fd_ < 0) return;
  const char* data = line;
  std::size_t size = n;
  // A torn previous line's line end goes in the same write as this line, so no other program
  // appending can slip between them; n < sizeof owed_line_ ensures the n + 1 bytes fit (a 10-byte
  // line becomes 11).
  if (line_end_owed_ && n < sizeof owed_line_) {
    owed_line_[0] = '\n';
    std::memcpy(owed_line_ + 1, line, n);
    data = owed_line_;
    size = n + 1;
  } else if (line_end_owed_) {
    line_end_owed_ = platform::append_whole(fd_, "\n", 1) != 1;
  }
  const long put = platform::append_whole(fd_, data, size);
  // Only the last byte that landed decides: a write cut short before the final '\n' leaves a line
  // end owed.
  if (put > 0) line_end_owed_ = data[put - 1] != '\n';
  if (put < 0 || static_cast<std::size_t>(put) != size) fail();
}

void Journal::fail() {
  // Reported once only; failed_ then stays set for the run.
  if (!failed_) say_about_file(texts_->cannot_write, texts_->cannot_write_english, name_);
  failed_ = true;
}

// ----------------------------------------------------------------------------------------------
// JournalReader

namespace {

constexpr char byte_order_mark[] = "\xEF\xBB\xBF";

// UTF-8 text with no control character but the tab.
bool is_text(const char* line, std::size_t n) {
  for (std::size_t k = 0; k < n;) {
    const Utf8Char c = next_utf8(line + k, n - k);
    // Length 0 marks bytes that are not valid UTF-8; C0 controls other than tab, DEL and the C1
    // range 0x80 to 0x9F are refused.
    if (c.length == 0 || (c.cp < 0x20 && c.cp != '\t') || (c.cp >= 0x7F && c.cp <= 0x9F)) {
      return false;
    }
    k += static_cast<std::size_t>(c.length);
  }
  return true;
}

}  // namespace

JournalReader::~JournalReader() {
  if (fd_ >= 0) platform::close(fd_);
}

bool JournalReader::open(const char* name) {
  const int fd = platform::open_journal_for_reading(name);
  if (fd >= 0) adopt(fd);
  return fd >= 0;
}

void JournalReader::adopt(int fd, FdInput::ReadFunction read) {
  if (fd_ >= 0) platform::close(fd_);
  fd_ = fd;
  input_.attach(fd, read, FdInput::Mode::raw);
  // Each adopted file is judged from its own first line, with its own count.
  first_line_ = true;
  skipped_ = 0;
}

bool JournalReader::next(char* line, std::size_t capacity, JournalLine& got) {
  for (;;) {
    std::size_t n = 0;
    bool too_long = false;
    int c = input_.sbumpc();
    for (; c != std::streambuf::traits_type::eof() && c != '\n'; c = input_.sbumpc()) {
      // One byte is kept for the NUL: with capacity 5 at most 4 bytes are stored, and the rest are
      // read only to find the line end.
      if (n + 1 < capacity) {
        line[n++] = static_cast<char>(c);
      } else {
        too_long = true;
      }
    }
    if (c == std::streambuf::traits_type::eof()) {
      // Data ending right after a line end counts nothing.
      if (n > 0 || too_long) ++skipped_;  // torn off: its line end never came
      return false;
    }
    if (n > 0 && line[n - 1] == '\r') --n;
    // A byte-order mark begins a file made on Windows, and a line where two were put together.
    std::size_t begin = n >= 3 && std::memcmp(line, byte_order_mark, 3) == 0 ? 3 : 0;
    if (begin > 0) {
      std::memmove(line, line + begin, n - begin);
      n -= begin;
    }
    line[n] = '\0';
    // Cleared for every line, even an empty or overlong one, so a header after it counts as a
    // second header.
    const bool first = first_line_;
    first_line_ = false;
    if (too_long) {
      ++skipped_;
      continue;
    }
    if (n == 0) continue;
    const std::size_t start = std::strlen(header_start_);
    const bool header = n >= start && std::memcmp(line, header_start_, start) == 0;
    if (header && !first) continue;
    // The header is checked only for being text; well_formed_ judges entries.
    if (!is_text(line, n) || (!header && well_formed_ != nullptr && !well_formed_(line, n))) {
      ++skipped_;
      continue;
    }
    got = {n, header};
    return true;
  }
}

// n tabs give n + 1 fields; an empty line gives 1.
int field_count(const char* line, std::size_t n) {
  int fields = 1;
  for (std::size_t k = 0; k < n; ++k) fields += line[k] == '\t' ? 1 : 0;
  return fields;
}

}  // namespace gt
