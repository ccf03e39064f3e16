// The benchmark's baseline: a C++ program that does nothing, built with the program's flags and
// holding the same kind of stream buffers, so that what the runtime itself costs can be told
// apart from what the program costs.
#include <streambuf>

namespace {
struct Buffer : std::streambuf {};
}  // namespace

int main() {
  static Buffer in;
  static Buffer out;
  return &in == &out;
}
