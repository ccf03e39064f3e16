// Fakes and helpers shared by the tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/cp932.h"

namespace gt::test {

// A console over in-memory streams: scripted input bytes, and every output byte kept.
// Counts the flushes, so a test can tell that output was handed on before a read.
class FakeConsole {
 public:
  explicit FakeConsole(const std::string& input) : in_(input, std::ios::in) {}
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  Console con{&in_, &out_};
  std::string output() const { return out_.str(); }
  int flushes() const { return out_.flushes; }

 private:
  struct Output : std::stringbuf {
    Output() : std::stringbuf(std::ios::out) {}
    int flushes = 0;
    int sync() override {
      ++flushes;
      return 0;
    }
  };
  std::stringbuf in_;
  Output out_;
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

// The code page 932 form of a UTF-8 text, for expected output.
inline std::string sjis(const std::u8string& utf8) {
  std::string out(utf8.size(), '\0');
  const Utf8Result r = utf8_to_cp932(utf8.data(), utf8.size(), out.data(), out.size());
  if (r.status != Utf8Status::ok) throw std::runtime_error("test text not code page 932");
  out.resize(r.written);
  return out;
}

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
