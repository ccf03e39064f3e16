#include "console/output.h"

#include <cstdint>
#include <cstring>

#include "console/cp932.h"
#include "console/platform.h"

namespace gt {

// The texts the program writes are short and nearly always fit the room left in the buffer: one
// copy then, instead of the general loop of the base class.
bool put_fast(OutputBuffer& buffer, const char* s, std::streamsize n) {
  if (buffer.room() < n) return false;
  std::memcpy(buffer.put_pointer(), s, static_cast<std::size_t>(n));
  buffer.advance(static_cast<int>(n));
  return true;
}

FdOutput::FdOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

bool FdOutput::drain() {
  const auto n = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_, buffer_ + sizeof buffer_);
  return n == 0 || platform::write(fd_, buffer_, n);
}

FdOutput::int_type FdOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int FdOutput::sync() { return drain() ? 0 : -1; }

std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
  return put_fast(*this, s, n) ? n : std::streambuf::xsputn(s, n);
}

Utf8Output::Utf8Output(std::streambuf* downstream) : downstream_(downstream) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

bool Utf8Output::convert_pending() {
  const char* p = pbase();
  const char* const end = pptr();
  setp(buffer_, buffer_ + sizeof buffer_);
  char* out = utf8_;
  for (; p != end; ++p) {
    // Runs of ASCII, most of the output, go eight bytes at a time.
    while (lead_ == 0 && end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080u) != 0) break;
      std::memcpy(out, p, 8);
      out += 8;
      p += 8;
    }
    if (p == end) break;
    const auto b = static_cast<unsigned char>(*p);
    if (lead_ != 0) {
      const unsigned char lead = lead_;
      lead_ = 0;
      if (is_trail_byte(b)) {
        const char32_t cp = decode_double(lead, b);
        out += put_utf8(cp != 0 ? cp : replacement_char, out);
        continue;
      }
      out += put_utf8(replacement_char, out);
    }
    if (b < 0x80)
      *out++ = static_cast<char>(b);
    else if (is_lead_byte(b))
      lead_ = b;
    else
      out += put_utf8(decode_single(b), out);
  }
  const auto n = static_cast<std::streamsize>(out - utf8_);
  return downstream_->sputn(utf8_, n) == n;
}

Utf8Output::int_type Utf8Output::overflow(int_type c) {
  if (!convert_pending()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize Utf8Output::xsputn(const char* s, std::streamsize n) {
  return put_fast(*this, s, n) ? n : std::streambuf::xsputn(s, n);
}

int Utf8Output::sync() { return convert_pending() && downstream_->pubsync() == 0 ? 0 : -1; }

bool Utf8Output::finish() {
  bool ok = convert_pending();
  if (lead_ != 0) {
    lead_ = 0;
    char out[4];
    const int n = put_utf8(replacement_char, out);
    ok = downstream_->sputn(out, n) == n && ok;
  }
  return downstream_->pubsync() == 0 && ok;
}

}  // namespace gt
