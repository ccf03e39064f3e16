// Fakes and helpers shared by the tests.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "encoding/cp932.h"

namespace gt::test {

// No test writes to the learner's own home: the learner's record (XDG_DATA_HOME, on Windows
// APPDATA) is kept in a folder of the test run's own, for the tests in this process and for every
// program they start, and removed at the end.
class TestDataHome {
 public:
  TestDataHome() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("gt-test-data-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
#ifdef _WIN32
    _putenv_s("APPDATA", path_.string().c_str());
#else
    setenv("XDG_DATA_HOME", path_.string().c_str(), 1);
#endif
  }
  ~TestDataHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestDataHome(const TestDataHome&) = delete;
  TestDataHome& operator=(const TestDataHome&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};
inline const TestDataHome data_home;
// What a file the program keeps (a log) starts with: a byte-order mark on Windows, where
// spreadsheets read UTF-8 without one as code page 932; nothing elsewhere.
#ifdef _WIN32
inline const std::string kept_file_mark = "\xEF\xBB\xBF";
#else
inline const std::string kept_file_mark;
#endif

// The code page 932 form of a UTF-8 text, for expected output.
inline std::string sjis(const std::u8string& utf8) {
  std::string out(utf8.size(), '\0');
  const Utf8Result r = utf8_to_cp932(utf8.data(), utf8.size(), out.data(), out.size());
  if (r.status != Utf8Status::ok) throw std::runtime_error("test text not code page 932");
  out.resize(r.written);
  return out;
}

// The UTF-16 form of a UTF-8 text, in either byte order, with its byte-order mark or without.
inline std::string utf16(const std::string& utf8, bool big_endian, bool mark = true) {
  std::string out;
  auto put = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += big_endian ? std::string{high, low} : std::string{low, high};
  };
  if (mark) put(0xFEFF);
  for (std::size_t k = 0; k < utf8.size();) {
    const Utf8Char c = next_utf8(utf8.data() + k, utf8.size() - k);
    if (c.length == 0) throw std::runtime_error("test text not UTF-8");
    if (c.cp >= 0x10000) {
      put(0xD800 + ((c.cp - 0x10000) >> 10));
      put(0xDC00 + ((c.cp - 0x10000) & 0x3FF));
    } else {
      put(c.cp);
    }
    k += static_cast<std::size_t>(c.length);
  }
  return out;
}

// The opening of every pass as the learner sees it, written out here once and independently of
// the program's own texts, so that a change to any of them shows.
inline const std::u8string opening_utf8 =
    u8"タイピングをはじめます。\n"
    u8"日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力\n";
inline const std::u8string category_prompt_utf8 =
    u8"文法の分野を選択してください？\n"
    u8"主語(0),代名詞(1),動詞(2),比較文(3),不定詞(4),時間文(5),譲歩文(6),条件文(7),述語(8),"
    u8"関係詞(9)結果文(a),目的文(b),目的語(c),特殊文(d),補語(e),分詞文(f),動名詞(g),否定文(h),"
    u8"外部文章(i)\n";
inline const std::u8string ready_prompt_utf8 = u8"準備がよければ何かにキーを押してください\n";

// Delivers its bytes a line at a time, as a terminal does: once a line is used up, the next read
// has to wait for the learner. Each wait is checked: everything written must be on the screen.
class LineInput : public std::streambuf {
 public:
  LineInput(const std::string& bytes, const std::stringbuf& screen, const std::size_t& flushed)
      : bytes_(bytes), screen_(screen), flushed_(flushed) {
    setg(bytes_.data(), bytes_.data(), bytes_.data());
  }
  int waits = 0;
  int waits_with_output_unflushed = 0;

 protected:
  int_type underflow() override {
    ++waits;
    if (screen_.str().size() != flushed_) ++waits_with_output_unflushed;
    char* const end = bytes_.data() + bytes_.size();
    char* const next = egptr();
    if (next == end) return traits_type::eof();
    char* line_end = std::find(next, end, '\n');
    if (line_end != end) ++line_end;
    setg(next, next, line_end);
    return traits_type::to_int_type(*next);
  }

 private:
  std::string bytes_;
  const std::stringbuf& screen_;
  const std::size_t& flushed_;
};

// Every output byte kept, and the flushes counted.
struct ScreenOutput : std::stringbuf {
  ScreenOutput() : std::stringbuf(std::ios::out) {}
  int flushes = 0;
  std::size_t flushed = 0;
  int sync() override {
    ++flushes;
    flushed = str().size();
    return 0;
  }
};

// A console over in-memory streams: scripted input bytes, delivered a line at a time, and every
// output byte kept. Counts the flushes.
class FakeConsole {
 public:
  explicit FakeConsole(const std::string& input) : in_(input, out_, out_.flushed) {}
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  Console con{&in_, &out_};
  std::string output() const { return out_.str(); }
  int flushes() const { return out_.flushes; }
  int waits() const { return in_.waits; }
  // Reads that waited while something written was not yet handed to the screen.
  int unseen_waits() const { return in_.waits_with_output_unflushed; }

 private:
  ScreenOutput out_;
  LineInput in_;
};

// One key pressed in live practice: its bytes, which come together, and when, in milliseconds;
// or, with `resumed`, a stop (Ctrl-Z) and a continue in the foreground at that time.
struct Press {
  std::string bytes;
  long long ms;
  bool resumed = false;
};

inline Press stop_and_continue(long long ms) { return {"", ms, true}; }

// Each byte of `typed` a key of its own, one every `step_ms`, from `start_ms` on.
inline std::vector<Press> presses(const std::string& typed, long long start_ms = 0,
                                  long long step_ms = 1000) {
  std::vector<Press> out;
  for (char c : typed) {
    out.push_back({std::string(1, c), start_ms});
    start_ms += step_ms;
  }
  return out;
}

// Keys as a terminal in live practice delivers them: one press at a time, each at its time, none
// following another within the key gap. Lines edited (a file name) are recorded. A terminal
// `columns` wide redraws in place; 0, the default, is one that cannot. Keys dropped as typed
// ahead are those pressed up to that many milliseconds after the last key read.
class LiveKeys : public std::streambuf, public KeyInput {
 public:
  LiveKeys(std::vector<Press> presses, const ScreenOutput& screen)
      : presses_(std::move(presses)), screen_(screen) {}
  int waits_with_output_unflushed = 0;
  int lines_edited = 0;
  bool editing = false;
  int columns = 0;
  std::string dropped;  // the bytes of the keys dropped as typed ahead

  bool byte_within(int) override { return false; }
  long long now_ms() override { return now_; }
  void edit_one_line(bool on) override {
    lines_edited += on ? 1 : 0;
    editing = on;
  }
  int redraw_columns() override { return columns; }
  bool wait_for_input() override {
    if (screen_.str().size() != screen_.flushed) ++waits_with_output_unflushed;
    if (next_ == presses_.size() || !presses_[next_].resumed || gptr() != egptr()) return true;
    now_ = presses_[next_++].ms;
    return false;
  }
  void drop_typed_ahead(int milliseconds) override {
    while (next_ < presses_.size() && presses_[next_].ms <= now_ + milliseconds) {
      dropped += presses_[next_++].bytes;
    }
  }

 protected:
  int_type underflow() override {
    if (screen_.str().size() != screen_.flushed) ++waits_with_output_unflushed;
    if (next_ == presses_.size()) return traits_type::eof();
    Press& press = presses_[next_++];
    now_ = press.ms;
    if (press.bytes.empty()) return underflow();
    setg(press.bytes.data(), press.bytes.data(), press.bytes.data() + press.bytes.size());
    return traits_type::to_int_type(press.bytes[0]);
  }

 private:
  std::vector<Press> presses_;
  std::size_t next_ = 0;
  long long now_ = 0;
  const ScreenOutput& screen_;
};

// A console in live practice over scripted key presses; every output byte kept.
class LiveConsole {
 public:
  explicit LiveConsole(std::vector<Press> presses) : keys_(std::move(presses), out_) {
    con.set_key_input(&keys_);
  }
  LiveConsole(const LiveConsole&) = delete;
  LiveConsole& operator=(const LiveConsole&) = delete;

  Console con{&keys_, &out_};
  std::string output() const { return out_.str(); }
  const LiveKeys& keys() const { return keys_; }
  LiveKeys& keys() { return keys_; }

 private:
  ScreenOutput out_;
  LiveKeys keys_;
};

// The screen of a terminal `columns` wide, as far as live practice draws on it: code page 932
// text (a double-byte character two columns), CR, LF, ESC [ J, ESC [ K, ESC [ n G, ESC [ n m.
// Each cell keeps how it looks: ' ' plain, 'b' bold, 'r' reverse video, 'd' dim, 'u' underlined.
// A line written past the last column is not wrapped but noted in `widest`, so that a test can
// tell.
class VtScreen {
 public:
  explicit VtScreen(int columns) : columns_(columns) { lines_.emplace_back(); }

  void feed(const std::string& bytes) {
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      const auto b = static_cast<unsigned char>(bytes[k]);
      if (b == '\r') {
        column = 0;
      } else if (b == '\n') {
        ++row;
        column = 0;
        if (row == static_cast<int>(lines_.size())) lines_.emplace_back();
      } else if (b == 0x1B && k + 1 < bytes.size() && bytes[k + 1] == '[') {
        std::size_t end = k + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        if (end == bytes.size()) throw std::runtime_error("a control sequence cut off");
        const std::string parameter = bytes.substr(k + 2, end - k - 2);
        const int n = parameter.empty() ? 0 : std::stoi(parameter);
        switch (bytes[end]) {
          case 'J':  // to the screen's end
            lines_.resize(static_cast<std::size_t>(row) + 1);
            [[fallthrough]];
          case 'K':
            if (static_cast<int>(line().size()) > column) line().resize(column);
            break;
          case 'G':
            column = n > 0 ? n - 1 : 0;
            break;
          case 'm':
            look_ = n == 1 ? 'b' : n == 7 ? 'r' : n == 2 ? 'd' : n == 4 ? 'u' : ' ';
            break;
          default:
            throw std::runtime_error("a control sequence live practice does not use");
        }
        k = end;
      } else if (b < 0x20 || b == 0x7F) {
        throw std::runtime_error("a control byte on the screen");
      } else {
        const bool pair = is_lead_byte(b) && k + 1 < bytes.size();
        put(bytes.substr(k, pair ? 2 : 1), pair ? 2 : 1);
        if (pair) ++k;
      }
    }
  }

  // The text of a line, each cell's bytes, blanks at its end dropped.
  std::string text(int line_number) const {
    std::string out;
    for (const Cell& cell : lines_.at(static_cast<std::size_t>(line_number))) out += cell.bytes;
    return out.substr(0, out.find_last_not_of(' ') + 1);
  }
  // How each column of a line looks.
  std::string looks(int line_number) const {
    std::string out;
    for (const Cell& cell : lines_.at(static_cast<std::size_t>(line_number))) out += cell.look;
    return out;
  }
  int line_count() const { return static_cast<int>(lines_.size()); }
  int columns() const { return columns_; }
  // The line the cursor is on, from the cursor to its end.
  std::string from_cursor() const {
    const std::string whole = text(row);
    const std::size_t offset = text_offset(row, column);
    return offset < whole.size() ? whole.substr(offset) : "";
  }

  int row = 0;
  int column = 0;
  int widest = 0;  // the most columns any line took

 private:
  struct Cell {
    std::string bytes;  // empty for the second column of a wide character
    char look;
  };

  std::vector<Cell>& line() { return lines_[static_cast<std::size_t>(row)]; }
  void put(const std::string& bytes, int width) {
    std::vector<Cell>& cells = line();
    if (static_cast<int>(cells.size()) < column + width) cells.resize(column + width, {" ", ' '});
    cells[column] = {bytes, look_};
    if (width == 2) cells[column + 1] = {"", look_};
    column += width;
    if (column > widest) widest = column;
  }
  std::size_t text_offset(int line_number, int column_number) const {
    std::size_t offset = 0;
    const auto& cells = lines_.at(static_cast<std::size_t>(line_number));
    for (int c = 0; c < column_number && c < static_cast<int>(cells.size()); ++c) {
      offset += cells[c].bytes.size();
    }
    return offset;
  }

  int columns_;
  char look_ = ' ';
  std::vector<std::vector<Cell>> lines_;
};

// A stream that takes `limit` bytes and refuses every byte after them, like a pipe whose reader
// has gone.
class RefusingOutput : public std::streambuf {
 public:
  explicit RefusingOutput(std::size_t limit) : limit_(limit) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (taken.size() >= limit_) return traits_type::eof();
    taken.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t limit_;
};

// Hex bytes, so that a failing code page 932 comparison can be read.
inline std::string hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

// The whole content of a file; empty when it cannot be read.
// A sentence's fingerprint in the record, FNV-1a 64 over the UTF-8 text it names, written out
// here apart from the program's, as 16 hexadecimal digits.
inline std::string fnv1a(const std::string& text) {
  unsigned long long hash = 0xCBF29CE484222325ULL;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", hash);
  return hex;
}

// A path made from UTF-8 (a u8 literal) names the file on Windows too, where a std::string does so
// only in the ANSI code page.
inline std::string read_whole_at(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
inline std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The sample lessons: the same three sentences in UTF-8 and in code page 932 with CR LF.
inline const std::string good_utf8 = read_whole(GT_EXAMPLES_DIR "/lesson-utf8.txt");
inline const std::string good_cp932 = read_whole(GT_EXAMPLES_DIR "/lesson-cp932.txt");

// A file in a fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("gt-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path() const { return path_.string(); }
  // Writes bytes to a file in the folder and gives its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace gt::test
