/*
 * Works out which recorded sentences a review brings back and writes the lines around a review
 * pass. earliest_due reduces a sentence's three schedules to one day, taking only the kinds picked
 * by review_kinds. select_review, due_count and next_due each walk every sentence of a
 * RecordHistory and compare that day with today. The write_ functions put the dates, headings and
 * source labels on the console in code page 932, with the fixed words taken from record_texts.h.
 */
#include "record/review.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "corpus/catalogue.h"
#include "encoding/cp932.h"
#include "record/record_texts.h"

namespace gt {

namespace {

// The earliest day the sentence is due in a kind asked for; -1 when it is on no schedule there.
int earliest_due(const SentenceStats& sentence, const ReviewKinds& kinds) {
  // Starts at -1 so that a sentence scheduled in none of the asked kinds stays -1, which callers
  // read as not due.
  int due = -1;
  for (int k = 0; k < schedule_kinds; ++k) {
    const Schedule& schedule = sentence.schedule[k];
    // Kinds not asked for and unscheduled schedules are skipped, so the earliest due day among the
    // rest wins; for example, romaji due on day 10 and English on day 8 with both asked gives 8.
    if (kinds.kind[k] && schedule.scheduled() && (due < 0 || schedule.due < due)) {
      due = schedule.due;
    }
  }
  return due;
}

}  // namespace

ReviewKinds review_kinds(char mode, bool recall) {
  ReviewKinds kinds;
  // Recall asks for the recall schedule alone, whatever the mode; a mode other than '0', '1' or
  // '2' asks for no kind, and then nothing is ever due.
  if (recall) {
    kinds.kind[static_cast<int>(ScheduleKind::recall)] = true;
    return kinds;
  }
  kinds.kind[static_cast<int>(ScheduleKind::romaji)] = mode == '0' || mode == '2';
  kinds.kind[static_cast<int>(ScheduleKind::english)] = mode == '1' || mode == '2';
  return kinds;
}

int select_review(const RecordHistory& history, const ReviewKinds& kinds, int today,
                  ReviewItem* out, int capacity) {
  std::vector<ReviewItem> due;
  for (const auto& [fingerprint, sentence] : history.sentences) {
    const int day = earliest_due(sentence, kinds);
    // A sentence due earlier than today counts just like one due today; each item keeps a pointer
    // into `history`, so the history must outlive the items.
    if (day >= 0 && day <= today) due.push_back({fingerprint, &sentence, day});
  }
  // Orders by the earliest due day, then by the sentence's last line (smaller first), then by
  // fingerprint, so ties always come out in one order.
  const auto more_overdue = [](const ReviewItem& a, const ReviewItem& b) {
    if (a.due != b.due) return a.due < b.due;
    if (a.sentence->last_line != b.sentence->last_line) {
      return a.sentence->last_line < b.sentence->last_line;
    }
    return a.fingerprint < b.fingerprint;
  };
  // Only the first `count` items are sorted and copied, so `out` needs room for `capacity` items
  // and the rest stay unordered.
  const int count = std::min(capacity, static_cast<int>(due.size()));
  std::partial_sort(due.begin(), due.begin() + count, due.end(), more_overdue);
  std::copy(due.begin(), due.begin() + count, out);
  return count;
}

int due_count(const RecordHistory& history, const ReviewKinds& kinds, int today) {
  int count = 0;
  for (const auto& entry : history.sentences) {
    const int day = earliest_due(entry.second, kinds);
    // Uses the same test as select_review, so this count matches what select_review would give
    // with unlimited capacity.
    count += day >= 0 && day <= today ? 1 : 0;
  }
  return count;
}

NextDue next_due(const RecordHistory& history, const ReviewKinds& kinds, int today) {
  NextDue next;
  for (const auto& entry : history.sentences) {
    const int day = earliest_due(entry.second, kinds);
    // Skips sentences due by today and, because -1 is below any today, those on no schedule.
    if (day <= today) continue;
    // The first later day found starts the tally; a strictly earlier day restarts it at one
    // sentence, and an equal day adds one.
    if (next.sentences == 0 || day < next.day) {
      next = {day, 1};
    } else if (day == next.day) {
      ++next.sentences;
    }
  }
  return next;
}

void write_date(Console& con, int day) {
  const CalendarDate date = date_of_day(day);
  write_number(con, date.year);
  write_char(con, '-');
  // Month and day are zero-padded to two digits and the year is not, so one month and one day come
  // out as 01 and 01.
  if (date.month < 10) write_char(con, '0');
  write_number(con, date.month);
  write_char(con, '-');
  if (date.day < 10) write_char(con, '0');
  write_number(con, date.day);
}

void write_nothing_due(Console& con, const RecordHistory& history, const ReviewKinds& kinds,
                       int today) {
  write_text(con, record_texts::nothing_due.c_str());
  const NextDue next = next_due(history, kinds, today);
  if (next.sentences > 0) {
    write_text(con, record_texts::next_due_on.c_str());
    write_date(con, next.day);
    write_text(con, record_texts::next_due_end.c_str());
  }
  write_char(con, '\n');
}

void write_review_heading(Console& con, int sentences) {
  write_text(con, record_texts::review_heading.c_str());
  write_number(con, sentences);
  write_text(con, record_texts::sentences_unit.c_str());
  write_char(con, '\n');
}

void write_review_source(Console& con, const SentenceSource& source) {
  write_text(con, record_texts::source_open.c_str());
  // A category's label is looked up only when there is no path; a lesson file always shows its
  // name.
  const int c = source.path[0] == '\0' ? category_of_source(source.source) : -1;
  if (c >= 0) {
    const char8_t* label = category_names[c].label;
    char text[64];
    // Converts into at most 63 bytes, leaving room for the NUL written after `r.written`.
    const Utf8Result r =
        utf8_to_cp932(label, std::char_traits<char8_t>::length(label), text, sizeof text - 1);
    text[r.written] = '\0';
    write_text(con, text);
  } else {
    // A lesson's name: ASCII for the library's, a file's name as the record has it (UTF-8).
    const std::size_t n = std::strlen(source.source);
    for (std::size_t k = 0; k < n;) {
      const Utf8Char c = next_utf8(source.source + k, n - k);
      const int code = c.length == 0 ? -1 : encode_cp932(c.cp);
      // Shows a character only when code page 932 gives it two bytes, printable ASCII or a
      // half-width katakana byte (0xA1 to 0xDF); anything else, invalid UTF-8 included, is escaped
      // one byte at a time.
      const bool shown =
          code >= 0x100 || (code >= 0x20 && code < 0x7F) || (code >= 0xA1 && code <= 0xDF);
      if (!shown) {
        write_escaped(con, static_cast<unsigned char>(source.source[k]));
        ++k;
        continue;
      }
      // A double-byte code is written lead byte first.
      if (code >= 0x100) write_char(con, static_cast<char>(code >> 8));
      write_char(con, static_cast<char>(code & 0xFF));
      k += static_cast<std::size_t>(c.length);
    }
  }
  write_text(con, record_texts::source_row.c_str());
  // The row is stored counted from 0 and shown counted from 1.
  write_number(con, source.row + 1);
  write_text(con, record_texts::source_row_unit.c_str());
  write_char(con, '\n');
}

}  // namespace gt
