/*
 * Reads a file descriptor in chunks and applies the CR LF and 0x1A rules. A chunk with neither
 * byte, and no CR held from before, is handed out straight from raw_; any other is filtered into
 * data_, with a CR at a chunk's end held in pending_cr_ until the next byte or the end decides it.
 */
#include "console/text_input.h"

#include <cstring>

#include "console/platform.h"

namespace gt {

void TextInput::attach(int fd) {
  fd_ = fd;
  ended_ = fd < 0;
  pending_cr_ = false;
  setg(data_, data_, data_);
}

TextInput::int_type TextInput::underflow() {
  while (!ended_) {
    const long got = platform::read(fd_, raw_, sizeof raw_);
    // Most chunks hold neither byte: they are delivered as they are, without a copy.
    if (got > 0 && !pending_cr_ &&
        std::memchr(raw_, '\r', static_cast<std::size_t>(got)) == nullptr &&
        std::memchr(raw_, '\x1a', static_cast<std::size_t>(got)) == nullptr) {
      setg(raw_, raw_, raw_ + got);
      return traits_type::to_int_type(raw_[0]);
    }
    int n = 0;
    // A failed read and an empty one alike end the data.
    if (got <= 0) {
      ended_ = true;
    } else {
      for (long k = 0; k < got; ++k) {
        const char b = raw_[k];
        if (b == '\x1a') {
          ended_ = true;
          break;
        }
        // A held CR not followed by LF is put back; since only such a CR adds a byte, a chunk of
        // got bytes fills at most got + 1 of data_.
        if (pending_cr_ && b != '\n') data_[n++] = '\r';
        pending_cr_ = b == '\r';
        if (!pending_cr_) data_[n++] = b;
      }
    }
    // At the end, a CR still held is delivered, also when this chunk ended at a 0x1A.
    if (ended_ && pending_cr_) {
      data_[n++] = '\r';
      pending_cr_ = false;
    }
    if (n > 0) {
      setg(data_, data_, data_ + n);
      return traits_type::to_int_type(data_[0]);
    }
  }
  return traits_type::eof();
}

}  // namespace gt
