#include "console/streams.h"

#include "encoding/cp932.h"

namespace gt {

// ----------------------------------------------------------------------------------------------
// FdInput

void FdInput::attach(int fd, ReadFunction read, Mode mode) {
  fd_ = fd;
  read_ = read;
  mode_ = mode;
  ended_ = fd < 0;
  read_error_ = false;
  pending_cr_ = false;
  setg(buffer_, buffer_, buffer_);
}

FdInput::int_type FdInput::underflow() {
  while (!ended_) {
    const long got = read_(fd_, buffer_ + 1, stream_chunk);
    if (got <= 0) {
      ended_ = true;
      read_error_ = got < 0;
      break;
    }
    if (mode_ == Mode::raw) {
      setg(buffer_ + 1, buffer_ + 1, buffer_ + 1 + got);
      return traits_type::to_int_type(buffer_[1]);
    }
    // Each byte is written at or before the place it was read from, so filtering in place is
    // safe: a held-back CR goes into buffer_[0], and a byte that adds one drops one before it.
    int n = 0;
    for (long k = 1; k <= got; ++k) {
      const char b = buffer_[k];
      if (b == '\x1a') {
        ended_ = true;
        break;
      }
      if (pending_cr_ && b != '\n') buffer_[n++] = '\r';
      pending_cr_ = b == '\r';
      if (!pending_cr_) buffer_[n++] = b;
    }
    if (n > 0) {
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(buffer_[0]);
    }
  }
  if (pending_cr_) {  // the data ended right after a CR: it stays
    pending_cr_ = false;
    buffer_[0] = '\r';
    setg(buffer_, buffer_, buffer_ + 1);
    return traits_type::to_int_type('\r');
  }
  return traits_type::eof();
}

// ----------------------------------------------------------------------------------------------
// FdOutput

FdOutput::FdOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

bool FdOutput::drain() {
  const auto n = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_, buffer_ + sizeof buffer_);
  return n == 0 || platform::write(fd_, buffer_, n);
}

FdOutput::int_type FdOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return sputc(traits_type::to_char_type(c));
}

int FdOutput::sync() { return drain() ? 0 : -1; }

// ----------------------------------------------------------------------------------------------
// Utf8Output

Utf8Output::Utf8Output(std::streambuf* downstream) : downstream_(downstream) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

bool Utf8Output::put(char32_t cp) {
  char utf8[4];
  const int n = put_utf8(cp, utf8);
  for (int k = 0; k < n; ++k) {
    if (traits_type::eq_int_type(downstream_->sputc(utf8[k]), traits_type::eof())) return false;
  }
  return true;
}

namespace {

constexpr bool ascii_decodes_as_itself() {
  for (int b = 0; b < 0x80; ++b) {
    if (decode_single(static_cast<unsigned char>(b)) != static_cast<char32_t>(b)) return false;
  }
  return true;
}
static_assert(ascii_decodes_as_itself(), "a run of ASCII would go out other than it decodes");

}  // namespace

// Stops at the first byte the downstream stream refuses: the output is broken from then on.
bool Utf8Output::convert_pending() {
  const char* const end = pptr();
  const char* p = pbase();
  setp(buffer_, buffer_ + sizeof buffer_);
  while (p != end) {
    // ASCII, most of what is written (a live row drawn again is nothing else), is the same bytes
    // in UTF-8: a run of it goes on whole.
    if (!decoder_.waiting() && static_cast<unsigned char>(*p) < 0x80) {
      const char* const run = p;
      while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
      const auto n = static_cast<std::streamsize>(p - run);
      if (downstream_->sputn(run, n) != n) return false;
      continue;
    }
    char32_t characters[2];
    const int n = decoder_.feed(static_cast<unsigned char>(*p++), characters);
    for (int k = 0; k < n; ++k) {
      if (!put(characters[k])) return false;
    }
  }
  return true;
}

Utf8Output::int_type Utf8Output::overflow(int_type c) {
  if (!convert_pending()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return sputc(traits_type::to_char_type(c));
}

int Utf8Output::sync() { return convert_pending() && downstream_->pubsync() == 0 ? 0 : -1; }

bool Utf8Output::finish() {
  bool ok = convert_pending();
  char32_t cut_short = 0;
  if (decoder_.finish(cut_short)) ok = put(cut_short) && ok;
  return downstream_->pubsync() == 0 && ok;
}

}  // namespace gt
