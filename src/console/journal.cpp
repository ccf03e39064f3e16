#include "console/journal.h"

#include <cstring>

#include "encoding/shown_name.h"

namespace gt {

const JournalTexts log_texts{
    cp932<96>(u8"grammar-typing: 記録ファイルを開けません"),
    u8"grammar-typing: 記録ファイルを開けません",
    "cannot open the log file",
    cp932<96>(u8"grammar-typing: 記録ファイルに書き込めませんでした"),
    u8"grammar-typing: 記録ファイルに書き込めませんでした",
    "could not write the log file",
};

namespace {

void put(const char* bytes, std::size_t n) { platform::write(platform::stderr_fd, bytes, n); }

}  // namespace

void say_about_file(const Cp932Text<96>& cp932, const char8_t* utf8, const char* english,
                    const char* name, ConsoleEncoding encoding) {
  const bool console_utf8 = encoding == ConsoleEncoding::utf8;
  const char* opening = console_utf8 ? reinterpret_cast<const char*>(utf8) : cp932.c_str();
  put(opening, std::strlen(opening));
  put(" (", 2);
  put(english, std::strlen(english));
  put("): ", 3);
  // An argument is in the terminal's own encoding, or in UTF-8 where the platform reads it so.
  const TextEncoding shown_in = console_utf8 ? TextEncoding::utf8 : TextEncoding::cp932;
  const TextEncoding given_in = platform::arguments_in_utf8 ? TextEncoding::utf8 : shown_in;
  static char shown[4 * platform::max_name_bytes + 1];
  const std::size_t n = shown_name(name, given_in, shown_in, shown, sizeof shown);
  put(shown, n);
  put("\n", 1);
}

// ----------------------------------------------------------------------------------------------
// Journal

Journal::~Journal() {
  if (fd_ >= 0) platform::close(fd_);
}

bool Journal::open(const char* name, const char* header, ConsoleEncoding encoding,
                   const JournalTexts& texts) {
  name_ = name;
  encoding_ = encoding;
  texts_ = &texts;
  bool written = true;
  fd_ = platform::open_journal(name, header, std::strlen(header), written);
  if (fd_ < 0) {
    say_about_file(texts.cannot_open_cp932, texts.cannot_open_utf8, texts.cannot_open_english, name,
                   encoding);
    return false;
  }
  if (!written) fail();
  return true;
}

void Journal::append(const char* line, std::size_t n) {
  if (fd_ < 0) return;
  const char* data = line;
  std::size_t size = n;
  if (line_end_owed_ && n < sizeof owed_line_) {
    owed_line_[0] = '\n';
    std::memcpy(owed_line_ + 1, line, n);
    data = owed_line_;
    size = n + 1;
  } else if (line_end_owed_) {
    line_end_owed_ = platform::append_whole(fd_, "\n", 1) != 1;
  }
  const long put = platform::append_whole(fd_, data, size);
  if (put > 0) line_end_owed_ = data[put - 1] != '\n';
  if (put < 0 || static_cast<std::size_t>(put) != size) fail();
}

void Journal::fail() {
  if (!failed_) {
    say_about_file(texts_->cannot_write_cp932, texts_->cannot_write_utf8,
                   texts_->cannot_write_english, name_, encoding_);
  }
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
  first_line_ = true;
  skipped_ = 0;
}

bool JournalReader::next(char* line, std::size_t capacity, JournalLine& got) {
  for (;;) {
    std::size_t n = 0;
    bool too_long = false;
    int c = input_.sbumpc();
    for (; c != std::streambuf::traits_type::eof() && c != '\n'; c = input_.sbumpc()) {
      if (n + 1 < capacity) {
        line[n++] = static_cast<char>(c);
      } else {
        too_long = true;
      }
    }
    if (c == std::streambuf::traits_type::eof()) {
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
    if (!is_text(line, n) || (!header && well_formed_ != nullptr && !well_formed_(line, n))) {
      ++skipped_;
      continue;
    }
    got = {n, header};
    return true;
  }
}

int field_count(const char* line, std::size_t n) {
  int fields = 1;
  for (std::size_t k = 0; k < n; ++k) fields += line[k] == '\t' ? 1 : 0;
  return fields;
}

}  // namespace gt
