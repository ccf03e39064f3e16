/*
 * Follows a learner's typing of an English row, taking either form of each table contraction the
 * row holds. The constructor folds blanks into text_, and find_choices records each span that may
 * be typed another way as a Choice. The typing is then held as a set of Ways, each a place in
 * text_ or in a choice's other form. feed moves every way that takes the byte and drops the rest,
 * and add_way completes each new way. rest, the hints and give_up follow the one way followed()
 * picks; given_ keeps the hinted words, and hint_ is rebuilt after each feed or hint.
 */
#include "drill/recall.h"

#include <cstring>
#include <iterator>

#include "encoding/blanks.h"

namespace gt {

namespace {

// ---- The table ---------------------------------------------------------------------------------
// Only forms that stand for one another wherever a row holds them, with the limits of their use.
// Left out: 'd (would or had), he's and the like as "has" typed short (He has a car is no He's a
// car), and can not (a verb after can, besides cannot).

constexpr Contraction table[] = {
    {"don't", "do not", ContractionUse::both, false},
    {"doesn't", "does not", ContractionUse::both, false},
    {"didn't", "did not", ContractionUse::both, false},
    {"isn't", "is not", ContractionUse::both, false},
    {"aren't", "are not", ContractionUse::both, false},
    {"wasn't", "was not", ContractionUse::both, false},
    {"weren't", "were not", ContractionUse::both, false},
    {"haven't", "have not", ContractionUse::both, false},
    {"hasn't", "has not", ContractionUse::both, false},
    {"hadn't", "had not", ContractionUse::both, false},
    {"won't", "will not", ContractionUse::both, false},
    {"wouldn't", "would not", ContractionUse::both, false},
    {"can't", "cannot", ContractionUse::both, false},
    {"couldn't", "could not", ContractionUse::both, false},
    {"shouldn't", "should not", ContractionUse::both, false},
    {"mustn't", "must not", ContractionUse::both, false},
    {"i'm", "i am", ContractionUse::both_before_a_word, false},
    {"you're", "you are", ContractionUse::both_before_a_word, false},
    {"we're", "we are", ContractionUse::both_before_a_word, false},
    {"they're", "they are", ContractionUse::both_before_a_word, false},
    {"he's", "he is", ContractionUse::both_before_a_word, true},
    {"she's", "she is", ContractionUse::both_before_a_word, true},
    {"it's", "it is", ContractionUse::both_before_a_word, true},
    {"that's", "that is", ContractionUse::both_before_a_word, true},
    {"there's", "there is", ContractionUse::both_before_a_word, true},
    {"what's", "what is", ContractionUse::both_before_a_word, true},
    {"i'll", "i will", ContractionUse::both_before_a_word, false},
    {"you'll", "you will", ContractionUse::both_before_a_word, false},
    {"he'll", "he will", ContractionUse::both_before_a_word, false},
    {"she'll", "she will", ContractionUse::both_before_a_word, false},
    {"it'll", "it will", ContractionUse::both_before_a_word, false},
    {"we'll", "we will", ContractionUse::both_before_a_word, false},
    {"they'll", "they will", ContractionUse::both_before_a_word, false},
    {"i've", "i have", ContractionUse::long_for_short, false},
    {"you've", "you have", ContractionUse::long_for_short, false},
    {"we've", "we have", ContractionUse::long_for_short, false},
    {"they've", "they have", ContractionUse::long_for_short, false},
    {"let's", "let us", ContractionUse::long_for_short, false},
};

// The words after which 's is has: He's been, she's got, it's had.
constexpr const char* has_words[] = {"been", "got", "gotten", "had"};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// The apostrophe counts as part of a word, so "don" in "don't" is no whole word for form_at.
bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
}

// The length of `form` when the text at `at` (`left` bytes) is that form as a whole word, its
// first letter in either case; else 0.
int form_at(const char* at, int left, const char* form) {
  const int n = static_cast<int>(std::strlen(form));
  // Only the first byte is compared in either case; the rest must match the table's lower case
  // exactly. For "Don't go" and "don't", 'D' lowers to 'd', "on't" matches, and the blank at 5
  // ends the word, giving 5.
  if (n > left || lower(at[0]) != form[0] || std::strncmp(at + 1, form + 1, n - 1) != 0) return 0;
  // Only the right end is checked here; find_choices checks the left one by starting only at word
  // starts.
  return n == left || !is_word_char(at[n]) ? n : 0;
}

}  // namespace

std::span<const Contraction> contraction_table() { return table; }

RecallMatcher::RecallMatcher(const char* row) {
  // Blank runs as one blank, none at either end.
  for (const char* p = skip_blanks(row); *p != '\0' && p - row < recall_row_capacity;) {
    if (is_blank(static_cast<unsigned char>(*p))) {
      p = skip_blanks(p);
      if (*p != '\0' && p - row < recall_row_capacity) text_[length_++] = ' ';
      continue;
    }
    text_[length_++] = *p++;
  }
  text_[length_] = '\0';
  find_choices();
  // The typing starts at the row's first byte; add_way also opens every choice that begins there.
  add_way({-1, 0});
}

void RecallMatcher::find_choices() {
  for (int at = 0; at < length_; ++at) {
    // Forms are looked for only at word starts.
    if (at > 0 && is_word_char(text_[at - 1])) continue;
    const char* here = text_ + at;
    const int left = length_ - at;
    for (const Contraction& c : table) {
      // Each form is tried as the row's own: the short one found offers the long one for typing,
      // and the long one found offers the short one.
      for (const bool short_in_row : {true, false}) {
        const int n = form_at(here, left, short_in_row ? c.short_form : c.long_form);
        if (n == 0) continue;
        const char* next = here + n;  // what follows the form in the row
        const bool word_follows = *next == ' ' && is_word_char(next[1]);
        const char* other = short_in_row ? c.long_form : c.short_form;
        char has_form[sizeof Choice::other];
        if (short_in_row) {
          if (c.use == ContractionUse::both) {
            // A question's negative comes before its subject: Didn't you …? is Did you not …?
            const char* end = std::strpbrk(next, ".!?");
            if (end != nullptr && *end == '?') continue;
          }
          if (c.may_be_has && word_follows) {
            bool has = false;
            for (const char* word : has_words) has |= form_at(next + 1, left - n - 1, word) > 0;
            if (has) {
              // he's been: he has been
              const int stem = static_cast<int>(std::strlen(c.short_form)) - 2;
              std::memcpy(has_form, c.short_form, static_cast<std::size_t>(stem));
              std::memcpy(has_form + stem, " has", 5);
              other = has_form;
            }
          }
        } else {
          if (c.use == ContractionUse::long_for_short) continue;
          if (c.use == ContractionUse::both_before_a_word && !word_follows) continue;
        }
        // Past max_choices the rest of the row gets no choices at all.
        if (choice_count_ == max_choices) return;
        Choice& choice = choices_[choice_count_++];
        choice.begin = at;
        choice.end = at + n;
        std::size_t k = 0;
        // The other form is cut to 15 bytes so its NUL fits.
        for (; other[k] != '\0' && k + 1 < sizeof choice.other; ++k) choice.other[k] = other[k];
        choice.other[k] = '\0';
        // The row's case of the first letter carries over: "Don't" offers "Do not".
        if (here[0] != lower(here[0])) choice.other[0] = upper(choice.other[0]);
      }
    }
  }
}

char RecallMatcher::next_of(const Way& way) const {
  return way.choice < 0 ? text_[way.at] : choices_[way.choice].other[way.at];
}

void RecallMatcher::add_way(Way way) {
  if (way.choice >= 0 && choices_[way.choice].other[way.at] == '\0') {
    // The other form is typed whole, so the typing goes on in text_ after the span it stands for.
    way = {-1, choices_[way.choice].end};  // the other form typed whole: the row goes on
  }
  for (int k = 0; k < way_count_; ++k) {
    // A way already held is not added twice, so two routes to one place stay one way.
    if (ways_[k].choice == way.choice && ways_[k].at == way.at) return;
  }
  // Past max_ways a new way is dropped.
  if (way_count_ == max_ways) return;
  ways_[way_count_++] = way;
  if (way.choice >= 0) return;
  for (int c = 0; c < choice_count_; ++c) {
    // A way in text_ at a choice's begin may also go on in that choice's other form.
    if (choices_[c].begin == way.at) add_way({c, 0});
  }
}

bool RecallMatcher::complete() const {
  for (int k = 0; k < way_count_; ++k) {
    // Only a way in text_ at its end completes the row; a way inside an other form does not.
    if (ways_[k].choice < 0 && ways_[k].at == length_) return true;
  }
  return false;
}

const RecallMatcher::Way* RecallMatcher::followed() const {
  for (int k = 0; k < way_count_; ++k) {
    // The row's own text is preferred; otherwise the first way, in the order they were added.
    if (ways_[k].choice < 0) return &ways_[k];
  }
  return way_count_ > 0 ? &ways_[0] : nullptr;
}

RowRest RecallMatcher::rest() const {
  const Way* way = followed();
  if (way == nullptr) return {"", text_ + length_};
  if (way->choice < 0) return {"", text_ + way->at};
  const Choice& choice = choices_[way->choice];
  // Inside an other form, what is left is the rest of that form and then the row after the span it
  // stands for.
  return {choice.other + way->at, text_ + choice.end};
}

bool RecallMatcher::feed(char typed) {
  if (complete() || typed == '\0') return false;
  const RowRest before = rest();
  // The byte the followed way expects, taken before the ways change, so the hint can tell if the
  // typing stayed on it.
  const char wanted = *before.spelling != '\0' ? *before.spelling : *before.row;
  Way taken[max_ways];
  int taken_count = 0;
  for (int k = 0; k < way_count_; ++k) {
    // The moved ways are gathered apart first, because add_way appends to ways_ and would
    // otherwise meet ways this loop has just moved.
    if (next_of(ways_[k]) == typed) taken[taken_count++] = {ways_[k].choice, ways_[k].at + 1};
  }
  if (taken_count == 0) return false;
  way_count_ = 0;
  for (int k = 0; k < taken_count; ++k) add_way(taken[k]);
  // The hint shrinks while it is typed, and goes when the typing leaves it.
  hint_left_ = typed == wanted && hint_left_ > 0 ? hint_left_ - 1 : 0;
  update_hint();
  return true;
}

void RecallMatcher::mark_words(int begin, int end) {
  while (begin > 0 && text_[begin - 1] != ' ') --begin;
  for (int at = begin; at < length_; ++at) {
    if (text_[at] != ' ') {
      given_[at] = true;
    } else if (at >= end) {
      break;
    }
  }
}

void RecallMatcher::give_hint() {
  const Way* way = followed();
  if (way == nullptr || complete() || given_up_) return;
  // The rest of the word: its two parts read as one.
  const RowRest left = rest();
  const int spelling = static_cast<int>(std::strlen(left.spelling));
  // The two parts of rest() are read as one string.
  auto at = [&](int k) { return k < spelling ? left.spelling[k] : left.row[k - spelling]; };
  // At a blank the hint takes the blank and the next word: for " am here" n ends at 3.
  int n = at(0) == ' ' ? 1 : 0;
  while (at(n) != ' ' && at(n) != '\0') ++n;
  hint_left_ = n;
  if (way->choice < 0) {
    // At a blank, the word after it is the one marked.
    const int word = text_[way->at] == ' ' ? way->at + 1 : way->at;
    mark_words(word, word + 1);
  } else {
    mark_words(choices_[way->choice].begin, choices_[way->choice].end);
  }
  update_hint();
}

void RecallMatcher::give_up() {
  const Way* way = followed();
  if (way == nullptr || complete()) return;
  int from = 0;
  if (way->choice >= 0) {
    from = choices_[way->choice].begin;
  } else {
    // As in give_hint, a blank at the way's place gives the word after it.
    from = text_[way->at] == ' ' ? way->at + 1 : way->at;
  }
  mark_words(from, length_);
  given_up_ = true;
  hint_left_ = 0;
  update_hint();
}

void RecallMatcher::update_hint() {
  const RowRest left = rest();
  int n = 0;
  const int most = static_cast<int>(sizeof hint_) - 1;
  for (const char* part : {left.spelling, left.row}) {
    // Copies hint_left_ bytes across both parts, no more than hint_ holds.
    for (; *part != '\0' && n < hint_left_ && n < most; ++part) hint_[n++] = *part;
  }
  hint_[n] = '\0';
}

bool RecallMatcher::given_at(int at) const {
  if (at < 0 || at >= length_) return false;
  if (text_[at] != ' ') return given_[at];
  // A blank counts as given only between two given bytes, so runs of given words read as one.
  return at > 0 && at + 1 < length_ && given_[at - 1] && given_[at + 1];
}

int RecallMatcher::words_given() const {
  int words = 0;
  for (int at = 0; at < length_; ++at) {
    // Each marked byte that begins a word counts that word once.
    if ((at == 0 || text_[at - 1] == ' ') && given_[at]) ++words;
  }
  return words;
}

}  // namespace gt
