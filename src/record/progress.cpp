/*
 * Writes the --progress report for one learner or for a class. Every line is built in a ReportLine
 * as code page 932 bytes, whose count is the width in columns, and right-aligned numbers are
 * placed by the column where they end. write_progress runs its sections in a fixed order: name and
 * date, days and sentences, the lesson table, the trend, the most-missed sentences, slips with
 * advice, and what is due together with the command to review it. write_class_progress writes one
 * row per record and a class total summed from the raw tallies. show_progress chooses between the
 * two by the number of files, finds and reads the record, and returns 2 when a single record
 * cannot be used, 0 otherwise.
 */
#include "record/progress.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/platform.h"
#include "corpus/catalogue.h"
#include "encoding/cp932.h"
#include "record/record.h"
#include "record/record_texts.h"
#include "record/review.h"

namespace gt {

namespace {

namespace rt = record_texts;

// One line of the report, in code page 932, where a byte is a column: a double-byte character
// takes two, as on a terminal.
class ReportLine {
 public:
  // A byte is a column, so the count of bytes held is the width so far.
  int columns() const { return static_cast<int>(n_); }

  void text(const char* cp932) {
    for (; *cp932 != '\0'; ++cp932) put(*cp932);
  }
  // Pads only up to `column`; text already past that column is appended straight after.
  void text(const char* cp932, int column) {
    spaces_to(column);
    text(cp932);
  }
  // The capacity check keeps the loop finite, because put stops adding bytes once the line is
  // full.
  void spaces_to(int column) {
    while (columns() < column && n_ < capacity) put(' ');
  }
  // A number ending at `end` (right-aligned), or at the line's end for 0.
  void number(long long value, int end = 0) {
    // 24 places hold the 20 digits of the largest unsigned long long.
    char digits[24];
    int count = 0;
    // Negative values are shown as 0.
    unsigned long long v = value < 0 ? 0 : static_cast<unsigned long long>(value);
    do {
      digits[count++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    // Pads so the last digit lands just before `end`: 182 with end 32 pads to column 29 and takes
    // columns 29 to 31. With end 0 no padding happens, so the number follows what is already
    // there.
    spaces_to(end - count);
    while (count > 0) put(digits[--count]);
  }
  // 96.4% ending at `end`.
  void permille(int value, int end) {
    // The whole percent ends three columns early to leave room for the point, the tenth and %. For
    // example, 964 with end 24 writes 96 in columns 19–20 and .4% in columns 21–23.
    number(value / 10, end - 3);
    put('.');
    put(static_cast<char>('0' + value % 10));
    put('%');
  }
  // 2026-12-20
  void date(int day) {
    const CalendarDate d = date_of_day(day);
    // The year is written without padding; month and day always take two digits.
    number(d.year);
    put('-');
    two_digits(d.month);
    put('-');
    two_digits(d.day);
  }
  // A text from the record (UTF-8, as read back) in code page 932, in `columns` at the most: a
  // character code page 932 cannot hold as 〓, a control or a byte that is no character as \xNN;
  // cut with … when it does not fit.
  void utf8(const char* from, int columns) {
    // The whole width is measured first. A text that fits is copied whole; one that does not is
    // cut at columns - 2, leaving two columns for the ellipsis. For example, a 24-column text in
    // 18 columns keeps at most 16.
    const int whole = width(from);
    const int room = whole <= columns ? columns : columns - 2;
    const std::size_t length = std::strlen(from);
    int used = 0;
    for (std::size_t k = 0; k < length;) {
      const Shown c = shown(from + k, length - k);
      // A character that would overrun the room ends the copy, so a double-byte character can
      // leave the cut one column short.
      if (used + c.columns > room) break;
      used += c.columns;
      // Each byte of an escaped character becomes its own \xNN.
      if (c.code < 0) {
        for (std::size_t b = 0; b < c.length; ++b) {
          text(escaped_byte(static_cast<unsigned char>(from[k + b])).text);
        }
      } else {
        // A double-byte code goes out lead byte first.
        if (c.code >= 0x100) put(static_cast<char>(c.code >> 8));
        put(static_cast<char>(c.code & 0xFF));
      }
      k += c.length;
    }
    if (whole > columns) text(rt::ellipsis.c_str());
  }
  void write(Console& con) {
    // bytes_ has one byte beyond the capacity, so the terminator always fits. n_ is reset so the
    // same object can build the next line.
    bytes_[n_] = '\0';
    write_text(con, bytes_);
    write_char(con, '\n');
    n_ = 0;
  }

 private:
  // How one character of a UTF-8 text is shown.
  struct Shown {
    std::size_t length;  // its bytes in the text
    int columns;
    int code;  // its code page 932 code, or -1: shown as \xNN, byte by byte
  };

  static Shown shown(const char* at, std::size_t n) {
    const Utf8Char c = next_utf8(at, n);
    // Control characters (below U+0020, and U+007F to U+009F) and bytes next_utf8 cannot read
    // (length 0, taken one byte at a time) are escaped at four columns per byte.
    if (c.length == 0 || c.cp < 0x20 || (c.cp >= 0x7F && c.cp <= 0x9F)) {
      const std::size_t length = c.length == 0 ? 1 : static_cast<std::size_t>(c.length);
      return {length, 4 * static_cast<int>(length), -1};
    }
    int code = encode_cp932(c.cp);
    // A character with no code page 932 code is shown as 〓, code 0x81AC.
    if (code < 0) code = 0x81AC;  // 〓
    // Codes of 0x100 or more are two bytes, and so two columns.
    return {static_cast<std::size_t>(c.length), code >= 0x100 ? 2 : 1, code};
  }

  // Walks the text with shown, as utf8 does, so the measured width and the copied width agree.
  static int width(const char* text) {
    const std::size_t length = std::strlen(text);
    int columns = 0;
    for (std::size_t k = 0; k < length;) {
      const Shown c = shown(text + k, length - k);
      columns += c.columns;
      k += c.length;
    }
    return columns;
  }

  void two_digits(int value) {
    // Only the last two digits are written.
    put(static_cast<char>('0' + value / 10 % 10));
    put(static_cast<char>('0' + value % 10));
  }
  void put(char c) {
    // Bytes past the capacity are dropped, so a line that is too long is cut rather than overrun.
    if (n_ < capacity) bytes_[n_++] = c;
  }

  static constexpr std::size_t capacity = 400;
  char bytes_[capacity + 1] = {};
  std::size_t n_ = 0;
};

// ---- One learner

// The lesson table's columns: where each cell starts, or ends for a right-aligned number.
constexpr int mode_at = 19;
constexpr int passes_end = 32;
constexpr int count_end = 38;
constexpr int last_at = 40;
constexpr int best_at = 57;
constexpr int recall_end = 78;
// One column short of the mode column, so a cut label cannot run into the mode.
constexpr int label_columns = mode_at - 1;

// 182打/分 96.4%, in 16 columns from the line's end; ― for none.
void figures_cell(ReportLine& line, bool any, const PassFigures& figures, int at) {
  // With no figures, the placeholder stands at the cell's start. Otherwise the speed ends at at +
  // 4, the unit follows, and the accuracy ends at at + 16.
  line.spaces_to(at);
  if (!any) {
    line.text(rt::no_figures.c_str());
    return;
  }
  line.number(figures.speed, at + 4);
  line.text(rt::speed_unit.c_str());
  line.permille(figures.accuracy, at + 16);
}

// A category as the category prompt names it, 比較文(3); a lesson by its name.
void lesson_label(ReportLine& line, const std::string& source) {
  // A source that names a category is shown by its label and key letter; any other source is shown
  // by its lesson name.
  if (const int c = category_of_source(source.c_str()); c >= 0) {
    char label[64];
    const char8_t* utf8 = category_names[c].label;
    std::size_t n = 0;
    // Stops four bytes short of the buffer, leaving room for the parenthesis, the key, the closing
    // parenthesis and the terminator.
    while (utf8[n] != u8'\0' && n + 4 < sizeof label) {
      label[n] = static_cast<char>(utf8[n]);
      ++n;
    }
    label[n++] = '(';
    label[n++] = category_names[c].key;
    label[n++] = ')';
    label[n] = '\0';
    line.utf8(label, label_columns);
    return;
  }
  line.utf8(source.c_str(), label_columns);
}

const char* mode_label(const LessonKey& key) {
  // Mode characters 0 to 2 index the tables; any other character shows the other-mode label.
  if (key.mode < '0' || key.mode > '2') return rt::other_mode.c_str();
  const int m = key.mode - '0';
  return key.practice == Practice::recall ? rt::recall_modes[m].c_str() : rt::copy_modes[m].c_str();
}

void write_lessons(Console& con, const RecordHistory& history) {
  ReportLine line;
  line.text(rt::lesson_column.c_str());
  line.text(rt::mode_column.c_str(), mode_at);
  // The titles of the right-aligned columns start four columns before the end of their numbers.
  line.text(rt::passes_column.c_str(), passes_end - 4);
  line.text(rt::count_column.c_str(), count_end - 4);
  line.text(rt::last_column.c_str(), last_at);
  line.text(rt::best_column.c_str(), best_at);
  line.text(rt::recall_column.c_str(), recall_end - 4);
  line.write(con);
  // Rows follow the map's order: categories in key order first, then lessons by name.
  for (const auto& [key, lesson] : history.lessons) {
    lesson_label(line, key.source);
    line.text(mode_label(key), mode_at);
    line.number(lesson.passes, passes_end);
    line.number(lesson.sentences, count_end);
    // Last and best share has_last, so both show the placeholder until a live whole pass has been
    // typed to its end.
    figures_cell(line, lesson.has_last, lesson.last, last_at);
    figures_cell(line, lesson.has_last, lesson.best, best_at);
    if (lesson.recall_typed > 0) {
      // The recall rate is in whole percent, rounded half up: 7 recalled of 9 give (1,400 + 9) /
      // 18 = 78. It ends one column early so that % ends at recall_end. Lessons with no recall
      // typed leave this cell blank.
      line.number((200LL * lesson.recalled + lesson.recall_typed) / (2LL * lesson.recall_typed),
                  recall_end - 1);
      line.text("%");
    }
    line.write(con);
  }
  write_text(con, rt::figures_note.c_str());
}

// The trend's columns.
constexpr int trend_count_end = 16;
constexpr int trend_accuracy_end = 24;
constexpr int trend_speed_at = 26;
constexpr int trend_bar_at = 36;

void write_trend(Console& con, const RecordHistory& history) {
  write_text(con, rt::trend_title.c_str());
  ReportLine line;
  line.text(rt::date_column.c_str());
  line.text(rt::count_column.c_str(), trend_count_end - 4);
  line.text(rt::accuracy_column.c_str(), trend_accuracy_end - 6);
  line.text(rt::speed_column.c_str(), trend_speed_at);
  line.write(con);
  auto first = history.days.begin();
  // The map holds days in date order, so skipping all but the last trend_days leaves the most
  // recent ones.
  if (history.days.size() > static_cast<std::size_t>(trend_days)) {
    std::advance(first, static_cast<long>(history.days.size()) - trend_days);
  }
  // The fastest day among those shown sets the length of the full bar.
  int fastest = 0;
  for (auto day = first; day != history.days.end(); ++day) {
    fastest = std::max(fastest, day->second.tally.speed());
  }
  for (auto day = first; day != history.days.end(); ++day) {
    const Tally& tally = day->second.tally;
    line.date(day->first);
    line.number(day->second.sentences, trend_count_end);
    // A day whose lines all belonged to missed passes has an empty tally, so accuracy -1 and speed
    // 0 both show the placeholder.
    if (tally.accuracy() >= 0) {
      line.permille(tally.accuracy(), trend_accuracy_end);
    } else {
      line.text(rt::no_figures.c_str(), trend_accuracy_end - 2);
    }
    const int speed = tally.speed();
    if (speed > 0) {
      line.number(speed, trend_speed_at + 4);
      line.text(rt::speed_unit.c_str());
      line.spaces_to(trend_bar_at);
      // The bar is scaled to the fastest day, rounded half up, and never has fewer than one mark,
      // so a day at half the fastest speed gets half of trend_bar_columns. fastest cannot be 0
      // here, since this day's speed is above 0.
      const long long bar = std::max(
          1LL, (speed * static_cast<long long>(trend_bar_columns) + fastest / 2) / fastest);
      for (long long k = 0; k < bar; ++k) line.text("#");
    } else {
      line.text(rt::no_figures.c_str(), trend_speed_at + 2);
    }
    line.write(con);
  }
}

// Holds one sentence's misses in one schedule kind; a sentence missed in several kinds gives
// several entries.
struct Missed {
  int times;
  int kind;
  const SentenceStats* sentence;
};

void write_missed(Console& con, const RecordHistory& history) {
  std::vector<Missed> missed;
  for (const auto& entry : history.sentences) {
    for (int k = 0; k < schedule_kinds; ++k) {
      if (entry.second.missed[k] > 0) missed.push_back({entry.second.missed[k], k, &entry.second});
    }
  }
  // With nothing missed, the whole section, title included, is left out.
  if (missed.empty()) return;
  // Most misses come first. Ties go to the sentence typed most recently (the larger last_line),
  // then to the lower kind.
  const auto more = [](const Missed& a, const Missed& b) {
    if (a.times != b.times) return a.times > b.times;
    if (a.sentence->last_line != b.sentence->last_line) {
      return a.sentence->last_line > b.sentence->last_line;
    }
    return a.kind < b.kind;
  };
  const auto shown = std::min<std::size_t>(report_top, missed.size());
  // Only the first report_top places are sorted; the rest are left in any order.
  std::partial_sort(missed.begin(), missed.begin() + static_cast<long>(shown), missed.end(), more);
  write_char(con, '\n');
  write_text(con, rt::missed_title.c_str());
  // Indexed by schedule kind number.
  constexpr const char* kind_labels[] = {rt::romaji_row.c_str(), rt::english_row.c_str(),
                                         rt::recall_row.c_str()};
  constexpr int kind_at = 8;
  constexpr int sentence_at = 18;
  ReportLine line;
  for (std::size_t k = 0; k < shown; ++k) {
    line.number(missed[k].times, 4);
    line.text(rt::times_unit.c_str());
    line.text(kind_labels[missed[k].kind], kind_at);
    line.spaces_to(sentence_at);
    // The sentence gets whatever is left of report_columns after its starting column.
    line.utf8(missed[k].sentence->japanese.c_str(), report_columns - sentence_at);
    line.write(con);
  }
}

void write_slips(Console& con, const RecordHistory& history) {
  std::vector<std::pair<int, const std::string*>> slips;
  for (const auto& [pair, times] : history.slips) slips.push_back({times, &pair});
  bool any_advice = false;
  // Advice is due when any suggestion has reached advice_threshold. It is still only written after
  // a list of slips, so with no slips there is no advice.
  for (const int times : history.suggestions) any_advice |= times >= advice_threshold;
  if (slips.empty()) return;
  const auto more = [](const auto& a, const auto& b) {
    // Most frequent slips come first, with ties ordered by the pair's text, so the order is the
    // same from run to run.
    return a.first != b.first ? a.first > b.first : *a.second < *b.second;
  };
  const auto shown = std::min<std::size_t>(report_top, slips.size());
  std::partial_sort(slips.begin(), slips.begin() + static_cast<long>(shown), slips.end(), more);
  write_char(con, '\n');
  write_text(con, rt::slips_title.c_str());
  ReportLine line;
  for (std::size_t k = 0; k < shown; ++k) {
    line.number(slips[k].first, 4);
    line.text(rt::times_unit.c_str());
    line.spaces_to(8);
    // expected→typed, as written: the arrow shown with blanks around it.
    const std::string& pair = *slips[k].second;
    // The arrow is the three UTF-8 bytes of →, and the typed text starts just after them.
    const std::size_t arrow = pair.find("\xE2\x86\x92");
    const auto key = [&line](const std::string& written, int columns) {
      // A blank written as the escape \x20 is shown with the blank-key label instead of the
      // escape.
      if (written == "\\x20") {
        line.text(rt::blank_key.c_str());
      } else {
        line.utf8(written.c_str(), columns);
      }
    };
    // The expected text takes up to 16 columns; the typed text takes whatever is left of the
    // report's width.
    key(pair.substr(0, arrow), 16);
    line.text(rt::slip_arrow.c_str());
    key(pair.substr(arrow + 3), report_columns - line.columns());
    line.write(con);
  }
  if (!any_advice) return;
  write_text(con, rt::advice_title.c_str());
  // Advice lines are written in the suggestions' order, one for each count at or above the
  // threshold.
  for (int s = 0; s < suggestion_count; ++s) {
    if (history.suggestions[s] < advice_threshold) continue;
    write_text(con, "  ");
    write_text(con, rt::bullet.c_str());
    write_text(con, rt::advice[s].c_str());
    write_char(con, '\n');
  }
}

// The most a command to review takes: a record's path, however long, is never cut short.
constexpr int command_columns = 380;

// Builds review kinds with only `kind` chosen, while every_kind chooses them all.
ReviewKinds one_kind(ScheduleKind kind) {
  ReviewKinds kinds;
  kinds.kind[static_cast<int>(kind)] = true;
  return kinds;
}

ReviewKinds every_kind() {
  ReviewKinds kinds;
  for (bool& kind : kinds.kind) kind = true;
  return kinds;
}

// grammar-typing --review --name hanako で復習できます。 The command is to be typed as it is:
// where it does not fit on one line with the words, it stands on a line of its own after them.
void write_review_command(Console& con, const char* command_text, const char* review_options,
                          const char* words, const char* words_before) {
  ReportLine command;
  command.text(command_text);
  // The options go through utf8 with command_columns, far beyond report_columns. They are
  // converted to code page 932 without being cut at the report's width.
  command.utf8(review_options, command_columns);
  // The words follow the command when both fit in report_columns. Otherwise words_before is
  // written first, and the command stands alone on the line after it.
  if (command.columns() + static_cast<int>(std::strlen(words)) <= report_columns) {
    command.text(words);
  } else {
    write_text(con, words_before);
  }
  command.write(con);
}

void write_due(Console& con, const RecordHistory& history, int today, const char* review_options) {
  write_char(con, '\n');
  const NextDue next = next_due(history, every_kind(), today);
  const int due = due_count(history, every_kind(), today);
  // With nothing due today and nothing scheduled later, one line says so and no command is shown.
  if (due == 0 && next.sentences == 0) {
    write_text(con, rt::nothing_scheduled.c_str());
    return;
  }
  ReportLine line;
  line.text(rt::due_today.c_str());
  line.number(due_count(history, one_kind(ScheduleKind::romaji), today));
  line.text(rt::due_english.c_str());
  line.number(due_count(history, one_kind(ScheduleKind::english), today));
  line.text(rt::due_recall.c_str());
  line.number(due_count(history, one_kind(ScheduleKind::recall), today));
  line.text(rt::due_close.c_str());
  // The next day with sentences due, and how many, is added only when such a day exists.
  if (next.sentences > 0) {
    line.text(rt::next_due.c_str());
    line.date(next.day);
    line.text(rt::next_due_count.c_str());
    line.number(next.sentences);
    line.text(rt::sentences_unit.c_str());
  }
  line.write(con);
  // Romaji and English reviews due share one command; recall has its own.
  ReviewKinds copying;
  copying.kind[static_cast<int>(ScheduleKind::romaji)] = true;
  copying.kind[static_cast<int>(ScheduleKind::english)] = true;
  if (due_count(history, copying, today) > 0) {
    write_review_command(con, rt::review_hint_command.c_str(), review_options,
                         rt::review_hint.c_str(), rt::review_hint_before.c_str());
  }
  if (due_count(history, one_kind(ScheduleKind::recall), today) > 0) {
    write_review_command(con, rt::review_recall_hint_command.c_str(), review_options,
                         rt::review_recall_hint.c_str(), rt::review_recall_hint_before.c_str());
  }
}

// ---- A class

constexpr int class_days_end = 28;
constexpr int class_count_end = 35;
constexpr int class_accuracy_end = 43;
constexpr int class_speed_end = 53;
constexpr int class_due_end = 59;
constexpr int class_last_at = 61;
constexpr int class_name_columns = 16;

// Shared by each learner's row and the class total, so both line up in the same columns.
void learner_figures(ReportLine& line, const Tally& tally, int days, long long sentences, int due) {
  line.number(days, class_days_end);
  line.number(sentences, class_count_end);
  // A tally with nothing typed shows the placeholder for accuracy, and one with no timed keys
  // shows it for speed.
  if (tally.accuracy() >= 0) {
    line.permille(tally.accuracy(), class_accuracy_end);
  } else {
    line.text(rt::no_figures.c_str(), class_accuracy_end - 2);
  }
  if (tally.speed() > 0) {
    line.number(tally.speed(), class_speed_end - 5);
    line.text(rt::speed_unit.c_str());
  } else {
    line.text(rt::no_figures.c_str(), class_speed_end - 2);
  }
  line.number(due, class_due_end);
}

}  // namespace

void write_progress(Console& con, const RecordHistory& history, int today,
                    const char* review_options) {
  ReportLine line;
  line.text(rt::title.c_str());
  line.utf8(history.learner, 30);
  line.text(rt::as_of_open.c_str());
  line.date(today);
  line.text(rt::as_of_close.c_str());
  line.write(con);
  // A record with no lines stops after the title line with the nothing-yet text.
  if (history.lines == 0) {
    write_text(con, rt::nothing_yet.c_str());
    return;
  }
  line.text(rt::days_label.c_str());
  // Days are the distinct practice days. Sentences are all lines, including those of missed
  // passes.
  line.number(static_cast<long long>(history.days.size()));
  line.text(rt::days_unit.c_str());
  line.text(rt::sentences_label.c_str());
  line.number(history.lines);
  line.text(rt::sentences_unit.c_str());
  line.write(con);
  write_char(con, '\n');
  write_lessons(con, history);
  write_char(con, '\n');
  write_trend(con, history);
  write_missed(con, history);
  write_slips(con, history);
  write_due(con, history, today, review_options);
}

void write_class_progress(Console& con, std::span<const LearnerRecord> learners, int today) {
  ReportLine line;
  line.text(rt::class_title.c_str());
  line.date(today);
  line.text(rt::class_count.c_str());
  line.number(static_cast<long long>(learners.size()));
  line.text(rt::class_count_unit.c_str());
  line.write(con);
  line.text(rt::name_column.c_str());
  line.text(rt::days_column.c_str(), class_days_end - 10);
  line.text(rt::count_column.c_str(), class_count_end - 4);
  line.text(rt::accuracy_column.c_str(), class_accuracy_end - 6);
  line.text(rt::speed_column.c_str(), class_speed_end - 4);
  line.text(rt::due_column.c_str(), class_due_end - 4);
  line.text(rt::last_day_column.c_str(), class_last_at);
  line.write(con);
  Tally class_tally;
  int class_days = 0;
  long long class_sentences = 0;
  int class_due = 0;
  // Records named after the account rather than with --name may share a name: those are told
  // apart by their files' names.
  const auto named_alike = [&learners](const RecordHistory& history) {
    // Counts the records that were read and carry this learner name, this record included, so a
    // count above one means another record shares the name.
    int alike = 0;
    for (const LearnerRecord& other : learners) {
      alike += other.read == RecordRead::read &&
                       std::strcmp(other.history->learner, history.learner) == 0
                   ? 1
                   : 0;
    }
    return alike > 1;
  };
  for (const LearnerRecord& learner : learners) {
    // Only a record that was read has figures; for the others the history pointer is not used.
    const RecordHistory* history = learner.read == RecordRead::read ? learner.history : nullptr;
    // A record's own name is used when it has one and no other record read shares it.
    if (history != nullptr && history->learner[0] != '\0' && !named_alike(*history)) {
      line.utf8(history->learner, class_name_columns);
    } else {
      // A name given on the command line, as UTF-8 where it is (\xNN where it is not).
      line.utf8(file_source(learner.file), class_name_columns);
    }
    line.spaces_to(class_name_columns + 2);
    if (history == nullptr) {
      // A record that was not read shows why: a newer format, not a record, or missing.
      line.text(learner.read == RecordRead::newer          ? rt::file_newer.c_str()
                : learner.read == RecordRead::not_a_record ? rt::file_not_a_record.c_str()
                                                           : rt::file_missing.c_str());
      line.write(con);
      continue;
    }
    const int days = static_cast<int>(history->days.size());
    const int due = due_count(*history, every_kind(), today);
    learner_figures(line, history->total, days, history->lines, due);
    if (history->lines > 0) {
      line.spaces_to(class_last_at);
      line.date(history->last_day);
    }
    line.write(con);
    // The class tally sums raw keys, misses and time, so class speed and accuracy are figured over
    // all the typing rather than averaged over learners.
    class_tally.keys += history->total.keys;
    class_tally.misses += history->total.misses;
    class_tally.timed_keys += history->total.timed_keys;
    class_tally.ms += history->total.ms;
    // class_days adds up each learner's days, so a day practised by two learners counts twice.
    class_days += days;
    class_sentences += history->lines;
    class_due += due;
  }
  line.text(rt::class_total.c_str());
  learner_figures(line, class_tally, class_days, class_sentences, class_due);
  line.write(con);
}

int show_progress(Console& con, std::span<const char* const> files, const char* own,
                  const char* learner, int today) {
  if (files.size() >= 2) {
    // histories is sized before any pointer is taken and never grows, so the pointers kept in
    // learners stay valid.
    std::vector<RecordHistory> histories(files.size());
    std::vector<LearnerRecord> learners;
    for (std::size_t k = 0; k < files.size(); ++k) {
      learners.push_back({files[k], read_record(files[k], histories[k]), &histories[k]});
    }
    // A class report returns 0 whatever each record's state, with unread records explained on
    // their rows.
    write_class_progress(con, learners, today);
    return 0;
  }
  // The one file given, or else the learner's own record path, names the record. With neither, the
  // record is found from the record folder and the learner name.
  const char* named = !files.empty() ? files[0] : own;
  char name[4 * 4096];
  if (named == nullptr) {
    char folder[sizeof name];
    const bool found = platform::record_folder(folder, sizeof folder, false);
    // Without a folder or a file name, the name stays empty and the record is taken as missing.
    if (!found || !record_file_name(folder, learner, name, sizeof name)) name[0] = '\0';
  } else {
    // strncpy does not terminate a name that fills the buffer, so the terminator is set after it.
    std::strncpy(name, named, sizeof name - 1);
    name[sizeof name - 1] = '\0';
  }
  RecordHistory history;
  const RecordRead read = name[0] != '\0' ? read_record(name, history) : RecordRead::missing;
  const ConsoleEncoding encoding = con.encoding();
  // A missing record is an error only when it was named. Otherwise it belongs to a learner with
  // nothing practised yet, and the report says so.
  if (read == RecordRead::newer || read == RecordRead::not_a_record ||
      (read == RecordRead::missing && named != nullptr)) {
    if (read == RecordRead::newer) {
      say_about_file(rt::newer_record_unread.c_str(), rt::newer_record_unread_english, name);
    } else if (read == RecordRead::not_a_record) {
      say_about_file(rt::not_a_record.c_str(), rt::not_a_record_english, name);
    } else {
      say_about_file(rt::cannot_read.c_str(), rt::cannot_read_english, name);
    }
    return 2;
  }
  // For a record with no name in its header, or no record at all, the name comes from --name or
  // from the account, converted into UTF-8 from the console's encoding.
  if (history.learner[0] == '\0') {
    char account[256];
    if (learner == nullptr) platform::account_name(account, sizeof account);
    learner_in_utf8(learner != nullptr ? learner : account, encoding, history.learner,
                    sizeof history.learner);
  }
  // The options that find this record again, for the line on reviewing it.
  std::string review_options;
  // Quoted where it holds a blank (C:\Users\Taro Yamada\...), so that it can be typed as shown,
  // in cmd.exe and in a POSIX shell alike.
  const auto option = [&review_options](const char* name, const char* value) {
    const bool blank = std::strchr(value, ' ') != nullptr;
    // review_options holds only one option: --record when a file was named, else --name when
    // given, else nothing.
    review_options = std::string(name) + (blank ? "\"" : "") + value + (blank ? "\"" : "");
  };
  if (named != nullptr) {
    option(" --record ", named);
  } else if (learner != nullptr) {
    option(" --name ", learner);
  }
  write_progress(con, history, today, review_options.c_str());
  return 0;
}

}  // namespace gt
