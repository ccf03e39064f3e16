// The benchmark's baseline: a C++ program that does nothing but wait for one byte of input,
// built with the program's flags and holding the same kind of stream buffers, so that what the
// runtime itself costs can be told apart from what the program costs.
#include <streambuf>

#include <unistd.h>

namespace {
struct Buffer : std::streambuf {};
}  // namespace

int main() {
  static Buffer in;
  static Buffer out;
  char byte;
  return ::read(0, &byte, 1) < 0 || &in == &out;
}
