// The learner's record, line by line: one line per sentence typed, UTF-8 and tab-separated, under
// one header (console/journal.h keeps and reads the file). What a line holds, and how it is
// written and read back; no I/O here.
//
// The header, the column names and then two cells of its own:
//   date pass_start pass pass_sentences practice keys_read source row japanese fingerprint mode
//   romaji_misses english_misses keys ms hints slips path record_format=1 learner=NAME
// A line (an empty field is a row not typed, or a figure not timed):
//   date            2026-12-13T18:47:29+09:00, local, when the sentence's last row was complete
//   pass_start      the same form: when its pass began (the pass's name)
//   pass            whole, missed (the sentences missed in the pass before), review
//   pass_sentences  the sentences the pass takes: a pass with fewer lines was stopped part-way
//   practice        copy, recall
//   keys_read       live (each key as pressed), line (a line at a time)
//   source          a category's key (3, a), a library lesson's name (passive), or a lesson
//                   file's name without its folder (week1.txt)
//   row             the sentence's place in its source, counted from 1
//   japanese        the Japanese sentence
//   fingerprint     FNV-1a 64 of the Japanese and English rows, 16 hexadecimal digits: a romaji
//                   spelling mended keeps the sentence's history, a sentence changed starts anew
//   mode            the input mode, 0 1 2
//   romaji_misses   the misses of the romaji row; empty when it was not typed
//   english_misses  the misses of the English row; empty when it was not typed
//   keys            the characters taken, blanks not counted
//   ms              live: the milliseconds the sentence added to its pass's time; empty a line at
//                   a time
//   hints           recall: the hints taken; empty when copying
//   slips           the slips, each as before|expected→typed (ts|u→k: after ts, u was wanted and
//                   k typed; |T→t at the row's start), separated by blanks
//   path            a lesson file's full path, so that --review finds it again; empty otherwise
//
// Every text field is UTF-8 in which a byte that begins no character, a control (a tab among
// them) and a backslash that \xNN would follow are written as \xNN; in a slip also a blank and |.
// So no field holds a tab or a line end, and every \xNN read back is one byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "console/platform.h"

namespace gt {

// The format this program writes and reads. A record of a newer format is neither read nor
// appended to.
inline constexpr int record_format = 1;
inline constexpr int record_fields = 18;

// What every header of the record begins with, whatever its format: its first column.
inline constexpr char record_header_start[] = "date\t";

enum class PassKind { whole, missed, review };
enum class Practice { copy, recall };

// FNV-1a 64 of the Japanese row (code page 932, taken as UTF-8 as the record writes it), a line
// feed and the English row: what names a sentence in the record.
std::uint64_t sentence_fingerprint(const char* japanese, const char* english);

// ---- Writing

// The header with its line end: the learner's name (UTF-8; a byte that is no character, a
// control, as \xNN). At most `capacity` bytes; gives how many.
std::size_t format_record_header(const char* learner, char* out, std::size_t capacity);

// One slip, as the drill saw it.
struct RecordSlip {
  char before[3];   // up to two characters taken before it in its row, blanks not counted; ""
                    // at the row's start
  char expected;    // the character the row wanted
  Keystroke typed;  // the key typed instead, the first of its run
};

struct RowOutcome {
  bool typed = false;  // the input mode drilled this row
  int misses = 0;
};

// Where a sentence came from: a category's key, a library lesson's name or a lesson file's name
// without its folder (source_of gives them), and a lesson file's full path. Both in the
// encoding names are given in (platform::arguments); written as UTF-8 where they are, a byte
// that is not as \xNN.
struct SentenceSource {
  const char* source = "";
  const char* path = "";  // empty but for a lesson file
  int row = 0;            // counted from 0
};

// The source of a category's sentence ("3"), or of a lesson file's ("week1.txt" of its path).
// The category's form lives in a small table, so the text stays valid for the whole run.
const char* category_source(int category);
// The built-in category a source names ("3" gives 3), or -1 for a lesson's name.
int category_of_source(const char* source);
const char* file_source(const char* path);

struct SentenceOutcome {
  platform::LocalTime at;          // when its last row was complete
  platform::LocalTime pass_start;  // when its pass began
  PassKind pass = PassKind::whole;
  int pass_sentences = 0;
  Practice practice = Practice::copy;
  bool live = false;
  SentenceSource source;
  const char* japanese = "";  // code page 932
  const char* english = "";   // the English row, for the fingerprint
  char mode = '0';
  RowOutcome romaji;
  RowOutcome english_row;
  int keys = 0;
  long long ms = -1;  // -1 unless live
  int hints = -1;     // -1 unless recalling
  const RecordSlip* slips = nullptr;
  int slip_count = 0;
};

// The longest line format_record_line writes: every field but the path at its longest, and the
// path as far as it fits (a path that does not is left out, as if it had none).
inline constexpr std::size_t max_record_line = 32768;

// One line with its line end. Gives the bytes written (at most max_record_line).
std::size_t format_record_line(const SentenceOutcome& outcome, char* out,
                               std::size_t capacity = max_record_line);

// ---- Reading

struct RecordHeader {
  int format = 0;          // 0: not a record's header
  char learner[256] = {};  // UTF-8, \xNN read back
};

// Reads a header line (without its line end, NUL-terminated).
RecordHeader parse_record_header(const char* line, std::size_t n);

// A line read back; the texts point into the line given to parse_record_line.
struct RecordEntry {
  platform::LocalTime at;
  const char* pass_start;  // as written: the same for every line of one pass
  PassKind pass;
  int pass_sentences;
  Practice practice;
  bool live;
  const char* source;    // \xNN read back
  const char* path;      // \xNN read back
  int row;               // counted from 0
  const char* japanese;  // UTF-8, \xNN read back
  std::uint64_t fingerprint;
  char mode;
  int romaji_misses;   // -1: not typed
  int english_misses;  // -1: not typed
  int keys;
  long long ms;       // -1: not timed
  int hints;          // -1: not recalling
  const char* slips;  // the field as written: read it with next_slip
};

// Whether a line (without its line end) has a record line's fields: the reader's first check.
bool has_record_fields(const char* line, std::size_t n);

// Reads a line (without its line end, NUL-terminated), splitting it in place: false for a line
// that is not a well-formed record line, whose fields are then left in no defined state. Fields
// after the last one this format knows are passed over.
bool parse_record_line(char* line, std::size_t n, RecordEntry& entry);

// One slip read back from a slips field: each part as written (\xNN kept), NUL-terminated.
struct SlipText {
  char before[16];
  char expected[8];
  char typed[72];
};

// The next slip of a slips field from `at`, which moves past it; false at the field's end.
// A token that is no slip is passed over.
bool next_slip(const char*& at, SlipText& slip);

// The bytes of a text written with \xNN, read back into `out` (at most capacity - 1 and a NUL).
std::size_t unescape(const char* text, char* out, std::size_t capacity);

// ---- Dates

// 2026-12-13T18:47:29+09:00 and a NUL: 26 bytes.
void format_record_date(const platform::LocalTime& t, char (&out)[26]);
bool parse_record_date(const char* text, platform::LocalTime& t);

}  // namespace gt
