// A text for standard error, which is not converted on its way as standard output may be: it is
// written in the console's own encoding (build_console_encoding), UTF-8 where the console types
// UTF-8 and code page 932 where it shows that. Made at compile time from one UTF-8 literal.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "encoding/cp932.h"

namespace gt {

template <std::size_t N>
struct ErrorText {
  Cp932Text<N> bytes;  // in build_console_encoding
  constexpr const char* c_str() const { return bytes.c_str(); }
};

template <std::size_t N>
consteval ErrorText<N> error_text(const char8_t (&utf8)[N]) {
  if (build_console_encoding == ConsoleEncoding::cp932) return {cp932(utf8)};
  ErrorText<N> text;
  for (std::size_t k = 0; k < N; ++k) text.bytes.bytes[k] = static_cast<char>(utf8[k]);
  return text;
}

}  // namespace gt
