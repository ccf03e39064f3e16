#include "console/output.h"

#include "console/cp932.h"
#include "console/platform.h"

namespace gt {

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

Utf8Output::Utf8Output(std::streambuf* downstream) : downstream_(downstream) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

bool Utf8Output::convert_pending() {
  const char* p = pbase();
  const char* const end = pptr();
  setp(buffer_, buffer_ + sizeof buffer_);
  char* out = utf8_;
  for (; p != end; ++p) {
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
