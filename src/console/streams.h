// The byte streams behind the console and the lesson file: a file descriptor read in text mode
// or as it is, a buffered file descriptor to write to, and the conversion of output to UTF-8.
//
// Text-mode input, the same on every platform, for standard input:
//   0x0D 0x0A  a carriage return right before a line feed is dropped (CR LF arrives as LF);
//              any other carriage return is delivered as it is.
//   0x1A       ends the data: nothing from it on is delivered, and the stream stays at its end.
// A lesson file is read as it is stored: its encoding is judged first, and the same rules then
// apply to its text (corpus/lesson_parser.h), since in UTF-16 a 0x1A or 0x0D byte can be half of
// a character (会 is 4F 1A).
// After the end of the data or a read error the stream gives the end marker for ever.
#pragma once

#include <streambuf>

#include "console/platform.h"
#include "encoding/cp932.h"

namespace gt {

inline constexpr int stream_chunk = 4096;

// What a read gives past the last byte of its input (the console's, a file's); it differs from
// every byte value 0 to 255, so keep a byte read in an int until it has been compared with this.
inline constexpr int end_of_input = -1;

class FdInput : public std::streambuf {
 public:
  // How the bytes are read: platform::read, or in tests a source that fails.
  using ReadFunction = long (*)(int fd, char* buffer, std::size_t n);

  enum class Mode { text, raw };

  // Reads fd from now on, in text mode or every byte as it is; -1 reads nothing. Forgets whatever
  // was buffered before.
  void attach(int fd, ReadFunction read = platform::read, Mode mode = Mode::text);
  int fd() const { return fd_; }
  // A read error ended the data, rather than its end or 0x1A.
  bool read_error() const { return read_error_; }

 protected:
  int_type underflow() override;

 private:
  int fd_ = -1;
  ReadFunction read_ = platform::read;
  Mode mode_ = Mode::text;
  bool ended_ = true;  // end of data, 0x1A or a read error seen: nothing more is read
  bool read_error_ = false;
  bool pending_cr_ = false;  // a CR ended the last chunk; the next byte decides whether it stays
  // A chunk is read into buffer_ + 1 and filtered in place; buffer_[0] leaves room for a CR held
  // back from the chunk before.
  char buffer_[stream_chunk + 1];
};

// Buffers bytes and writes them to a file descriptor when the buffer is full and at every flush
// that has something pending.
class FdOutput : public std::streambuf {
 public:
  explicit FdOutput(int fd);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  char buffer_[stream_chunk];
};

// Converts code page 932 to UTF-8 on its way to another byte stream, so that the Japanese texts
// are legible on a UTF-8 terminal; everything the program keeps stays code page 932.
//
// Decoded as encoding/cp932.h's Cp932Decoder has it: a double-byte character written as two
// separate bytes comes out as one character, also across a flush; a lead byte without its trail
// byte and an unassigned pair are U+FFFD. Nothing is dropped or reordered.
class Utf8Output : public std::streambuf {
 public:
  explicit Utf8Output(std::streambuf* downstream);

  // Ends the output: a lead byte still waiting becomes U+FFFD, and everything is flushed.
  // False when the downstream stream refuses the bytes.
  bool finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool convert_pending();
  bool put(char32_t cp);

  std::streambuf* downstream_;
  Cp932Decoder decoder_;
  char buffer_[stream_chunk];
};

}  // namespace gt
