#include "corpus/external_text.h"

namespace gt {

// Lesson files are not read yet: the external category stays as it is (empty from the start).
bool load_external_text(Console&, Lessons&) { return true; }

}  // namespace gt
