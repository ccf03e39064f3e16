// Text-mode reading of a file descriptor, the same on every platform.
//
// Two input rules of a text-mode stream are applied here, for standard input and lesson files
// alike:
//   0x0D 0x0A  a carriage return right before a line feed is dropped (CR LF arrives as LF);
//              any other carriage return is delivered as it is.
//   0x1A       ends the data: nothing from it on is delivered, and the stream stays at its end.
// After the end of the data or a read error the stream gives the end marker for ever.
#pragma once

#include <streambuf>

namespace gt {

class TextInput : public std::streambuf {
 public:
  // Reads fd from now on; -1 reads nothing. Forgets whatever was buffered before.
  void attach(int fd);
  int fd() const { return fd_; }

 protected:
  int_type underflow() override;

 private:
  static constexpr int chunk_bytes = 4096;

  int fd_ = -1;
  bool ended_ = true;        // end of data, 0x1A or a read error seen: nothing more is read
  bool pending_cr_ = false;  // a CR ended the last chunk; the next byte decides whether it stays
  char raw_[chunk_bytes];
  char data_[chunk_bytes + 1];  // the filtered bytes; one more for a held-back CR
};

}  // namespace gt
