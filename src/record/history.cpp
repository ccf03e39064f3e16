/*
 * Folds a record into RecordHistory one line at a time, so no per-line data is kept. Each line
 * updates its sentence's schedules and miss counts, its day's tally and the total tally, its
 * lesson's counts, and the slip and suggestion counters. Passes are rebuilt from runs of lines
 * that share a key made of pass start, source, mode, practice, pass kind and liveness. A changed
 * key, or a sentence coming again, closes the open pass, and only then is that pass credited to
 * its lesson. read_record checks the header, feeds the lines to add in order, and closes the last
 * pass, since no later line would.
 */
#include "record/history.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/journal.h"
#include "corpus/lessons.h"
#include "record/figures.h"

namespace gt {

namespace {

// False for texts shorter than two bytes; otherwise true when the last two bytes are t then s, in
// either case.
bool ends_with_ts(const char* before) {
  const std::size_t n = std::strlen(before);
  return n >= 2 && (before[n - 2] == 't' || before[n - 2] == 'T') &&
         (before[n - 1] == 's' || before[n - 1] == 'S');
}

// True only for a one-character text that is `lower` or its capital (lower - 'a' + 'A' turns 'r'
// into 'R').
bool is_r_or_l(const char* text, char lower) {
  return text[1] == '\0' && (text[0] == lower || text[0] == lower - 'a' + 'A');
}

// The four checks are independent, so one slip may count toward more than one suggestion.
void count_suggestions(const SlipText& slip, int (&suggestions)[suggestion_count]) {
  if ((is_r_or_l(slip.expected, 'r') && is_r_or_l(slip.typed, 'l')) ||
      (is_r_or_l(slip.expected, 'l') && is_r_or_l(slip.typed, 'r'))) {
    ++suggestions[static_cast<int>(Suggestion::r_and_l)];
  }
  if (ends_with_ts(slip.before) && std::strcmp(slip.expected, "u") == 0) {
    ++suggestions[static_cast<int>(Suggestion::u_after_ts)];
  }
  const char wanted = slip.expected[0];
  // A capital wanted at the very start of the text (nothing before it) with its lower-case letter
  // typed alone, e.g. expected "W", typed "w".
  if (slip.before[0] == '\0' && slip.expected[1] == '\0' && wanted >= 'A' && wanted <= 'Z' &&
      slip.typed[0] == wanted - 'A' + 'a' && slip.typed[1] == '\0') {
    ++suggestions[static_cast<int>(Suggestion::capital_at_start)];
  }
  // A first byte of 0x80 or more is a UTF-8 lead byte, so a character outside ASCII was typed.
  if (static_cast<unsigned char>(slip.typed[0]) >= 0x80) {
    ++suggestions[static_cast<int>(Suggestion::wide_characters)];
  }
}

}  // namespace

// A negative miss count means that side was not typed on the line, so it adds nothing. Keys always
// count toward accuracy. Only live lines with a known time (ms not negative) count toward speed,
// which keeps timed_keys and ms in step.
void Tally::add(const RecordEntry& entry) {
  keys += entry.keys;
  misses += (entry.romaji_misses > 0 ? entry.romaji_misses : 0LL) +
            (entry.english_misses > 0 ? entry.english_misses : 0LL);
  if (entry.live && entry.ms >= 0) {
    timed_keys += entry.keys;
    ms += entry.ms;
  }
}

// Speed uses only the timed keys: 121 timed keys in 40,000 ms give (2 × 120 × 60,000 + 40,000) /
// 80,000 = 180.
int Tally::speed() const { return keys_per_minute(timed_keys, ms); }

// Accuracy uses all keys, timed or not: 964 keys and 36 misses give (1,928,000 + 1,000) / 2,000 =
// 964, shown as 96.4%.
int Tally::accuracy() const { return accuracy_permille(keys, misses); }

bool LessonKey::operator<(const LessonKey& other) const {
  // A category's place in key order, or -1 for a lesson's name.
  const int rank = category_of_source(source.c_str());
  const int other_rank = category_of_source(other.source.c_str());
  if (rank != other_rank) {
    // Exactly one side is a category here, and that side sorts first.
    if (rank < 0 || other_rank < 0) return rank >= 0;  // categories first
    return rank < other_rank;
  }
  // Same rank (both lesson names, or the same category): order by source, then practice, then
  // mode, so each distinct key has its own place in the map.
  if (source != other.source) return source < other.source;
  if (practice != other.practice) return practice < other.practice;
  return mode < other.mode;
}

KindOutcomes kind_outcomes(const RecordEntry& entry) {
  KindOutcomes out;
  const auto romaji = static_cast<int>(ScheduleKind::romaji);
  // In recall practice the line's English side is scheduled as recall; otherwise it is scheduled
  // as English.
  const int english = static_cast<int>(entry.practice == Practice::recall ? ScheduleKind::recall
                                                                          : ScheduleKind::english);
  // A negative miss count marks a side not typed on this line, and its kind stays untyped.
  if (entry.romaji_misses >= 0) {
    out.typed[romaji] = true;
    out.clean[romaji] = entry.romaji_misses == 0;
  }
  if (entry.english_misses >= 0) {
    out.typed[english] = true;
    // A hint makes the side unclean even without a miss.
    out.clean[english] = entry.english_misses == 0 && entry.hints <= 0;
  }
  return out;
}

void RecordHistory::add(const RecordEntry& entry) {
  ++lines;
  const int day = practice_day(entry.at);
  // The first line sets both bounds; later lines only widen them.
  if (lines == 1 || day < first_day) first_day = day;
  if (lines == 1 || day > last_day) last_day = day;
  const bool missed_pass = entry.pass == PassKind::missed;

  // A fingerprint seen for the first time gets fresh stats here. Its text, source, path and row
  // then follow the latest line.
  SentenceStats& sentence = sentences[entry.fingerprint];
  if (sentence.japanese != entry.japanese) sentence.japanese = entry.japanese;
  if (sentence.source != entry.source) sentence.source = entry.source;
  if (sentence.path != entry.path) sentence.path = entry.path;
  sentence.row = entry.row;
  sentence.last_line = lines;
  const KindOutcomes outcomes = kind_outcomes(entry);
  for (int k = 0; k < schedule_kinds; ++k) {
    if (!outcomes.typed[k]) continue;
    // Lines of a pass over missed sentences still move the schedules, flagged by missed_pass, and
    // still count their misses.
    sentence.schedule[k].apply({day, outcomes.clean[k], missed_pass});
    if (!outcomes.clean[k]) ++sentence.missed[k];
  }

  // Every line counts as a sentence of its day. Lines of a pass over missed sentences stay out of
  // the day's tally and the total tally.
  DayStats& today = days[day];
  ++today.sentences;
  if (!missed_pass) {
    today.tally.add(entry);
    total.add(entry);
  }

  const LessonKey key{entry.source, entry.mode, entry.practice};
  // The pass this line belongs to: a new one ends the one before.
  std::string pass = entry.pass_start;
  pass += '\t';
  pass += entry.source;
  pass += '\t';
  pass += entry.mode;
  // Practice and pass kind go in as single digits, and liveness as L or l. Lines that differ in
  // any of these fall into different passes.
  pass += static_cast<char>('0' + static_cast<int>(entry.practice));
  pass += static_cast<char>('0' + static_cast<int>(entry.pass));
  pass += entry.live ? 'L' : 'l';
  const SentenceAt sentence_at{entry.row, entry.fingerprint};
  // The same row with the same fingerprint already in the open pass means a new pass began with an
  // identical key.
  const bool again = std::find(open_sentences_.begin(), open_sentences_.end(), sentence_at) !=
                     open_sentences_.end();
  if (pass != open_pass_ || again) {
    // Does nothing when no pass is open, as before the first line.
    close_pass();
    open_pass_ = pass;
    open_lesson_ = key;
    open_whole_ = entry.pass == PassKind::whole;
    open_live_ = entry.live;
    open_pass_sentences_ = entry.pass_sentences;
    open_tally_ = {};
  }
  // The open pass's tally takes every line, including lines of missed passes.
  open_tally_.add(entry);
  open_sentences_.push_back(sentence_at);

  LessonStats& lesson = lessons[key];
  ++lesson.sentences;
  const auto recall = static_cast<int>(ScheduleKind::recall);
  if (outcomes.typed[recall] && !missed_pass) {
    ++lesson.recall_typed;
    lesson.recalled += outcomes.clean[recall] ? 1 : 0;
  }

  const char* at = entry.slips;
  SlipText slip;
  while (next_slip(at, slip)) {
    std::string pair = slip.expected;
    // The three UTF-8 bytes of U+2192 (→) join the expected and typed texts into the slip's key.
    pair += "\xE2\x86\x92";
    pair += slip.typed;
    ++slips[pair];
    count_suggestions(slip, suggestions);
  }
}

void RecordHistory::close_pass() {
  // Nothing is open, so a second call, such as read_record's after the last line, changes nothing.
  if (open_pass_.empty()) return;
  // A pass counts as typed to its end when it holds at least as many lines as the pass said it
  // had.
  const bool typed_to_its_end =
      static_cast<long long>(open_sentences_.size()) >= open_pass_sentences_;
  LessonStats& lesson = lessons[open_lesson_];
  if (open_whole_ && typed_to_its_end) ++lesson.passes;
  if (open_whole_ && typed_to_its_end && open_live_ && open_tally_.timed_keys > 0) {
    const PassFigures figures{open_tally_.speed(), open_tally_.accuracy()};
    // The first pass with figures sets best outright, since has_last is still false. Later passes
    // keep the larger speed and, separately, the larger accuracy.
    lesson.best.speed =
        lesson.has_last && lesson.best.speed > figures.speed ? lesson.best.speed : figures.speed;
    lesson.best.accuracy = lesson.has_last && lesson.best.accuracy > figures.accuracy
                               ? lesson.best.accuracy
                               : figures.accuracy;
    lesson.last = figures;
    lesson.has_last = true;
  }
  // Clearing marks no pass as open; the tally is reset when the next pass opens.
  open_pass_.clear();
  open_sentences_.clear();
}

bool RecordHistory::open_pass(LessonKey& lesson, PassFigures& figures) const {
  if (open_pass_.empty()) return false;
  lesson = open_lesson_;
  // Returns the figures so far, whether or not the pass is whole, live or finished.
  figures = {open_tally_.speed(), open_tally_.accuracy()};
  return true;
}

RecordRead read_record(const char* name, RecordHistory& history) {
  JournalReader reader(record_header_start, has_record_fields);
  if (!reader.open(name)) return RecordRead::missing;
  std::vector<char> line(max_journal_line);
  JournalLine got{};
  bool first = true;
  while (reader.next(line.data(), line.size(), got)) {
    if (first) {
      first = false;
      // The first line must be a record's header. A header with format 0 is not a record either,
      // and a newer format is refused before any line is added.
      if (!got.header) return RecordRead::not_a_record;
      const RecordHeader header = parse_record_header(line.data(), got.length);
      if (header.format == 0) return RecordRead::not_a_record;
      if (header.format > record_format) return RecordRead::newer;
      // The whole learner array is copied, terminator included.
      std::memcpy(history.learner, header.learner, sizeof history.learner);
      continue;
    }
    RecordEntry entry{};
    // A line that does not parse is passed over.
    if (parse_record_line(line.data(), got.length, entry)) history.add(entry);
  }
  // Closes the last pass, which no following line closed. A file with no lines at all also ends
  // here and is read as an empty record.
  history.close_pass();
  return RecordRead::read;
}

}  // namespace gt
