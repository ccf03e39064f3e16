// Recall practice (瞬間英作文): the English row typed from memory, the row never shown before it is
// typed. The learner's typing followed against the row with its word breaks and both forms of its
// contractions, and the words the learner was given as hints. No console and no input or output
// here: the drill feeds the typed bytes and shows what the matcher gives.
#pragma once

#include <span>

#include "drill/romaji.h"

namespace gt {

// How the two forms of a contraction stand for each other in a row.
enum class ContractionUse : unsigned char {
  // Either form for the other (a negative: didn't, did not). Not the long form for the short one
  // before the sentence's question mark: "Don't you know?" is no "Do not you know?".
  both,
  // Either form for the other (a subject and its verb: I'm, I am), but the short form for the long
  // one only where a word follows: a clause never ends in one ("Yes, I am." is no "Yes, I'm.").
  both_before_a_word,
  // The long form for the short one only: the long form in a row stays as it is ("let us go" may
  // mean "allow us to go"; "I have a car" is no "I've a car").
  long_for_short,
};

// One line of the contraction table: the short and the long form, lower case (the pronoun I
// too); a row's form takes the case of the row's first letter.
struct Contraction {
  const char* short_form;
  const char* long_form;
  ContractionUse use;
  bool may_be_has;  // 's: before been, got or had it is has, not is, and no long form is taken
};

// The contraction table (recall.cpp), in its order.
std::span<const Contraction> contraction_table();

// The bytes of an English row that are read.
inline constexpr int recall_row_capacity = 99;

// Follows the learner's typing of an English row from memory, and keeps the words given as hints.
//
// The row is read with each run of blanks (a tab among them) as one blank and none at either end.
// A blank of the row must be typed before the next word: two words without their blank is a miss.
// A blank typed where the row has none is not taken (the drill passes over it: feed gives false,
// and nothing changes). Upper and lower case are the row's. Where the row holds a form of a
// contraction of the table, the other form is taken too, each word for word, in any mix within
// the row; whichever form the typing follows is what rest() and the hints show, the row's own
// while the typing is in both.
class RecallMatcher {
 public:
  // Reads the row, which need not outlive the matcher.
  explicit RecallMatcher(const char* row);

  // Takes one typed byte (a blank typed as ' '). True when the row takes it here; false for a
  // miss, or a blank the row does not hold here, and nothing changes. A complete row takes no more.
  bool feed(char typed);

  bool complete() const;

  // What is left to type, as it can be typed from here: the rest of a contraction's other form
  // begun, then the row (never "", "" unless complete). Valid until the next feed.
  RowRest rest() const;

  // The row as it is read: blank runs as one blank, none at either end.
  const char* text() const { return text_; }

  // The hint: the rest of the current word (at a blank, the blank and the next word), which is
  // marked as given. It then shrinks as it is typed, and goes when the typing leaves it. Nothing
  // once the row is complete or given up.
  void give_hint();
  // The whole rest of the row is given: every word from the current one on is marked.
  void give_up();
  bool given_up() const { return given_up_; }

  // What the hint still shows, NUL-terminated: the first characters of rest(); "" when there is
  // none. Valid until the next feed or hint.
  const char* hint() const { return hint_; }

  // Whether the character at `at` of text() belongs to a run of words given: a word given, or a
  // blank between two.
  bool given_at(int at) const;
  // How many of the row's words were given.
  int words_given() const;

 private:
  // A place the typing may be at: in the row's text, or in the other form of a choice.
  struct Way {
    int choice;  // -1: in text_; otherwise in choices_[choice].other
    int at;      // the next character to type there
  };
  // A span of text_ that may also be typed as `other`.
  struct Choice {
    int begin;
    int end;
    char other[16];
  };
  static constexpr int max_choices = recall_row_capacity / 2;
  static constexpr int max_ways = 8;

  void find_choices();
  char next_of(const Way& way) const;
  void add_way(Way way);
  // The way rest() and the hints follow: the row's own form where the typing is in it.
  const Way* followed() const;
  // Marks the words of text_ that touch [begin, end).
  void mark_words(int begin, int end);
  void update_hint();

  char text_[recall_row_capacity + 1] = {};
  int length_ = 0;
  Choice choices_[max_choices];
  int choice_count_ = 0;
  Way ways_[max_ways];
  int way_count_ = 0;
  bool given_[recall_row_capacity] = {};  // words given, a byte at a time (blanks never)
  bool given_up_ = false;
  int hint_left_ = 0;  // characters of rest() the hint still shows
  char hint_[recall_row_capacity + sizeof(Choice::other) + 1] = {};  // the rest may be longer
};

}  // namespace gt
