// Byte streams behind standard output.
#pragma once

#include <streambuf>

namespace gt {

// A stream buffer with a put area of its own, whose bulk writes copy straight into that area.
class OutputBuffer : public std::streambuf {
 public:
  std::streamsize room() const { return epptr() - pptr(); }
  char* put_pointer() const { return pptr(); }
  void advance(int n) { pbump(n); }
};

bool put_fast(OutputBuffer& buffer, const char* s, std::streamsize n);

// Buffers bytes and writes them to a file descriptor when full and at every flush: one write
// call per flush that has something pending, none when nothing is.
class FdOutput : public OutputBuffer {
 public:
  explicit FdOutput(int fd);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  bool drain();

  int fd_;
  char buffer_[4096];
};

// Writes every byte straight to a file descriptor, unbuffered: the stream for a buffer of its own
// to write into (Utf8Output writes each flush's converted bytes in one call).
class FdSink : public std::streambuf {
 public:
  explicit FdSink(int fd) : fd_(fd) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  int fd_;
};

// Converts code page 932 to UTF-8 on its way to another byte stream, so that the Japanese texts
// are legible on a UTF-8 terminal; everything the program keeps stays code page 932.
//
// The conversion is stateful: a lead byte waits for the next byte written, so a double-byte
// character written as two separate bytes comes out as one character, and a flush in between
// keeps the lead byte waiting rather than cut the character in two. A lead byte followed by a
// byte that cannot be a trail byte becomes U+FFFD and the byte after it is converted on its own;
// an unassigned double-byte code becomes one U+FFFD. Nothing is dropped or reordered.
class Utf8Output : public OutputBuffer {
 public:
  explicit Utf8Output(std::streambuf* downstream);

  // Ends the output: a lead byte still waiting becomes U+FFFD, and everything is flushed.
  // False when the downstream stream refuses the bytes.
  bool finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  static constexpr int chunk_bytes = 4096;

  bool convert_pending();

  std::streambuf* downstream_;
  unsigned char lead_ = 0;  // a lead byte waiting for its trail byte, or 0
  char buffer_[chunk_bytes];
  char utf8_[chunk_bytes * 3 + 4];  // no code page 932 byte takes more than 3 UTF-8 bytes
};

}  // namespace gt
