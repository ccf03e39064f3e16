/*
 * Turns a finished PassRecord into the figures shown after a live pass and into one tab-separated
 * log line. Both use the same derived figures. total_misses caps romaji plus English misses at
 * INT_MAX, pass_seconds cuts milliseconds to whole seconds, and speed and accuracy come from
 * record/figures.h. Line adds a name field to TextBuffer so that a lesson's name can never add
 * fields or lines to the log.
 */
#include "dialogue/pass_record.h"

#include <climits>
#include <cstring>

#include "console/platform.h"
#include "console/text_buffer.h"
#include "corpus/catalogue.h"
#include "dialogue/texts.h"
#include "encoding/cp932.h"
#include "record/figures.h"

namespace gt {

namespace {

int total_misses(const PassRecord& pass) {
  // Summed in long long so that two counts near INT_MAX cannot overflow before the cap.
  const long long misses = static_cast<long long>(pass.romaji_misses) + pass.english_misses;
  return misses > INT_MAX ? INT_MAX : static_cast<int>(misses);
}

// The log's line: a name's field as well.
struct Line : TextBuffer {
  // A name in UTF-8, as console.h's next_name_char reads it: tabs and line ends as blanks, so
  // that the line stays one line of tab-separated fields, and what is no character or a control
  // as \xNN a byte. Its first max_name_bytes bytes at the most: a longer name is refused anyway.
  void name(const char* text, ConsoleEncoding encoding) {
    // Only the first max_name_bytes bytes are read, and next_name_char is given just the bytes
    // left before that cut.
    std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(platform::max_name_bytes))
      length = platform::max_name_bytes;
    for (std::size_t k = 0; k < length;) {
      const NameChar c = next_name_char(text + k, length - k, encoding);
      // Each tab or line end becomes one blank, so the line keeps its field count.
      if (c.cp == '\t' || c.cp == '\n' || c.cp == '\r') {
        put(' ');
      } else if (!c.shown || c.cp == 0) {  // a code page 932 pair with no character too
        // Each byte of the character is escaped on its own, so a two-byte pair gives two \xNN.
        for (int i = 0; i < c.length; ++i) escaped(static_cast<unsigned char>(text[k + i]));
      } else {
        char utf8[4];
        const int n = put_utf8(c.cp, utf8);
        for (int i = 0; i < n; ++i) put(utf8[i]);
      }
      k += static_cast<std::size_t>(c.length);
    }
  }
};

}  // namespace

bool any_key_typed(const PassRecord& pass) { return pass.keys > 0 || total_misses(pass) > 0; }

int pass_seconds(const PassRecord& pass) {
  // A zero or negative time counts as 0 seconds; 65,400 ms gives 65.
  const long long seconds = pass.ms > 0 ? pass.ms / 1000 : 0;
  return seconds > INT_MAX ? INT_MAX : static_cast<int>(seconds);
}

// The record reads its figures back from the same arithmetic (record/figures.h).
int keys_per_minute(const PassRecord& pass) { return keys_per_minute(pass.keys, pass.ms); }

int accuracy_permille(const PassRecord& pass) {
  return accuracy_permille(pass.keys, total_misses(pass));
}

void write_figures(Console& con, const PassRecord& pass) {
  if (pass.recall) {
    write_text(con, texts::recall_label.c_str());
    write_number(con, pass.recalled);
    write_char(con, '/');
    write_number(con, pass.sentences);
    write_text(con, texts::sentences_unit.c_str());
    write_text(con, texts::hints_label.c_str());
    write_number(con, pass.words_given);
    write_text(con, texts::words_unit.c_str());
    write_text(con, texts::recall_misses_label.c_str());
    write_number(con, total_misses(pass));
    write_text(con, texts::figures_gap.c_str());
  }
  const int seconds = pass_seconds(pass);
  write_text(con, texts::time_label.c_str());
  // 65 seconds is written as 1 minute, then "05" with the zero added below 10.
  write_number(con, seconds / 60);
  write_text(con, texts::minutes_unit.c_str());
  if (seconds % 60 < 10) write_char(con, '0');
  write_number(con, seconds % 60);
  write_text(con, texts::seconds_unit.c_str());
  write_text(con, texts::speed_label.c_str());
  write_number(con, keys_per_minute(pass));
  write_text(con, texts::speed_unit.c_str());
  // A recall pass ends after the speed, with no accuracy.
  if (pass.recall) {
    write_char(con, '\n');
    return;
  }
  write_text(con, texts::accuracy_label.c_str());
  // The -1 of a pass with nothing typed is shown as 0.0; 964 per mille is written "96.4".
  const int permille = accuracy_permille(pass) < 0 ? 0 : accuracy_permille(pass);
  write_number(con, permille / 10);
  write_char(con, '.');
  write_number(con, permille % 10);
  write_text(con, "%\n");
}

const char log_header[] =
    "date\tmode\tcategory\tpass\tsentences\tromaji_misses\tenglish_misses\tkeys\tseconds\t"
    "keys_per_minute\taccuracy\n";

std::size_t format_log_line(const PassRecord& pass, const platform::LocalTime& now,
                            const char* lesson_name, ConsoleEncoding name_encoding, char* out,
                            std::size_t capacity) {
  Line line{{out, capacity}};
  line.date_time(now);
  line.put('\t');
  const auto mode = static_cast<unsigned char>(pass.mode);
  // Printable ASCII other than the space is written as it is; a NUL or control mode is escaped.
  if (mode > 0x20 && mode < 0x7F) {
    line.put(pass.mode);
  } else {
    line.escaped(mode);
  }
  line.put('\t');
  // The review slot is tested first, so category_names is indexed only for the other categories.
  if (pass.category == review_category) {
    line.put("review");  // its sentences come from any category or lesson
  } else {
    line.put(category_names[pass.category].key);
  }
  // A lesson file's name shares the category field after a blank, as in "i passive".
  if (pass.category == external_category) {
    line.put(' ');
    line.name(lesson_name, name_encoding);
  }
  line.put('\t');
  line.put(pass.missed_only ? "missed" : "whole");
  for (const int value : {pass.sentences, pass.romaji_misses, pass.english_misses, pass.keys}) {
    line.put('\t');
    line.number(value);
  }
  line.put('\t');
  // 12,970 ms gives 129 tenths, written "12.9". Both timed fields stay empty unless the pass was
  // timed and a key was typed, but their tabs are always written.
  if (pass.timed && any_key_typed(pass)) {
    const long long tenths = pass.ms > 0 ? pass.ms / 100 : 0;
    line.number(tenths / 10);
    line.put('.');
    line.number(tenths % 10);
  }
  line.put('\t');
  if (pass.timed && any_key_typed(pass)) line.number(keys_per_minute(pass));
  line.put('\t');
  // The accuracy field stays empty when nothing was typed, but the line still ends in place.
  if (accuracy_permille(pass) >= 0) {
    line.number(accuracy_permille(pass) / 10);
    line.put('.');
    line.number(accuracy_permille(pass) % 10);
  }
  line.put('\n');
  return line.n;
}

}  // namespace gt
