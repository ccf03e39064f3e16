#include "console/output.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "console/cp932.h"
#include "console/platform.h"

namespace gt {

namespace {

// The UTF-8 form of every double-byte code, made at compile time from the decoding table: up to
// three bytes and, in the fourth, their number. U+FFFD where code page 932 assigns nothing.
struct Utf8Form {
  char bytes[4];
};

constexpr int double_codes = (0x9F - 0x81 + 1 + 0xFC - 0xE0 + 1) * cp932_trail_count;

consteval std::array<Utf8Form, double_codes> make_utf8_forms() {
  std::array<Utf8Form, double_codes> forms{};
  for (int k = 0; k < double_codes; ++k) {
    const char32_t cp = cp932_double_table[k] != 0 ? cp932_double_table[k] : replacement_char;
    forms[k].bytes[3] = static_cast<char>(put_utf8(cp, forms[k].bytes));
  }
  return forms;
}

constexpr std::array<Utf8Form, double_codes> utf8_forms = make_utf8_forms();

// For each lead byte, where its codes start in utf8_forms, less the first trail byte: the form of
// a lead and a trail byte is then one addition away.
constexpr auto lead_bases = [] {
  std::array<int, 256> bases{};
  for (int b = 0; b < 256; ++b) {
    if (is_lead_byte(static_cast<unsigned char>(b)))
      bases[b] = double_index(static_cast<unsigned char>(b), 0x40) - 0x40;
  }
  return bases;
}();

// Writes the UTF-8 form of a lead and a trail byte; out has room for four bytes.
char* put_double(unsigned char lead, unsigned char trail, char* out) {
  const Utf8Form& form = utf8_forms[lead_bases[lead] + trail];
  std::memcpy(out, form.bytes, 4);
  return out + form.bytes[3];
}

}  // namespace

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

FdSink::int_type FdSink::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char b = traits_type::to_char_type(c);
  return platform::write(fd_, &b, 1) ? c : traits_type::eof();
}

std::streamsize FdSink::xsputn(const char* s, std::streamsize n) {
  return platform::write(fd_, s, static_cast<std::size_t>(n)) ? n : 0;
}

Utf8Output::Utf8Output(std::streambuf* downstream) : downstream_(downstream) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

bool Utf8Output::convert_pending() {
  const auto* p = reinterpret_cast<const unsigned char*>(pbase());
  const auto* const end = reinterpret_cast<const unsigned char*>(pptr());
  setp(buffer_, buffer_ + sizeof buffer_);
  char* out = utf8_;
  if (lead_ != 0 && p != end) {
    // The lead byte of the last flush meets its next byte.
    const unsigned char lead = lead_;
    lead_ = 0;
    if (is_trail_byte(*p)) {
      out = put_double(lead, *p++, out);
    } else {
      out += put_utf8(replacement_char, out);
    }
  }
  while (p != end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      // Runs of ASCII, most of the output, go sixteen or eight bytes at a time.
      constexpr std::uint64_t high = 0x8080808080808080u;
      std::uint64_t w[2];
      while (end - p >= 16 && (std::memcpy(w, p, 16), ((w[0] | w[1]) & high) == 0)) {
        std::memcpy(out, w, 16);
        out += 16;
        p += 16;
      }
      if (end - p >= 8 && (std::memcpy(w, p, 8), (w[0] & high) == 0)) {
        std::memcpy(out, w, 8);
        out += 8;
        p += 8;
      }
      std::uint32_t w4;
      if (end - p >= 4 && (std::memcpy(&w4, p, 4), (w4 & 0x80808080u) == 0)) {
        std::memcpy(out, &w4, 4);
        out += 4;
        p += 4;
      }
      while (p != end && *p < 0x80) *out++ = static_cast<char>(*p++);
    } else if (!is_lead_byte(b)) {
      out += put_utf8(decode_single(b), out);
      ++p;
    } else if (p + 1 == end) {
      lead_ = b;  // waits for the next write
      ++p;
    } else if (is_trail_byte(p[1])) {
      // Japanese comes a sentence at a time: stay here while the characters last.
      do {
        out = put_double(p[0], p[1], out);
        p += 2;
      } while (end - p >= 2 && is_lead_byte(p[0]) && is_trail_byte(p[1]));
    } else {
      out += put_utf8(replacement_char, out);  // the next byte is converted on its own
      ++p;
    }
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
