// Shared by the fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <streambuf>
#include <string>

#include <unistd.h>

#include "platform_fuzz.h"

namespace gt::fuzz {

inline std::string sandbox_path() { return "/tmp/gt-fuzz-" + std::to_string(::getpid()) + ".txt"; }

// Discards everything written, through a small buffer so that writing stays cheap.
class Sink : public std::streambuf {
 public:
  Sink() { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type c) override {
    setp(buffer_, buffer_ + sizeof buffer_);
    return traits_type::not_eof(c);
  }

 private:
  char buffer_[256];
};

// Reads from a fixed byte range, without copying it.
class Source : public std::streambuf {
 public:
  Source(const unsigned char* data, std::size_t n) {
    char* p = reinterpret_cast<char*>(const_cast<unsigned char*>(data));
    setg(p, p, p + n);
  }
};

// Makes a file for the sandbox to open and points the platform layer at it; the file goes when
// the fuzzer ends.
inline const char* make_sandbox_file(const std::string& bytes) {
  static std::string path = [] {
    std::atexit([] { std::remove(sandbox_path().c_str()); });
    return sandbox_path();
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  platform::sandbox_file = path.c_str();
  return path.c_str();
}

}  // namespace gt::fuzz
