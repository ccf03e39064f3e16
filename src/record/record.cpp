/*
 * Builds the record's file name, turns a learner's name into UTF-8, and keeps the record during a
 * run. Record::open picks the file, reads it into the history and opens the journal. sentence_done
 * appends one formatted line and takes that same line back into the history. pass_done closes the
 * pass and prints the last-and-best line. open must come first: until it returns kept,
 * sentence_done does nothing. The history read at open, with the lines added since, is what
 * pass_done compares against.
 */
#include "record/record.h"

#include <cstring>

#include "console/platform.h"
#include "encoding/cp932.h"
#include "record/figures.h"
#include "record/record_texts.h"

namespace gt {

namespace {

namespace rt = record_texts;

// The longest learner's name a record's file name takes, in bytes.
constexpr std::size_t file_name_learner_bytes = 200;

// Bytes below 0x20, DEL and the nine listed marks. A zero byte is caught by the first test, before
// strchr, which would otherwise match the string's terminator.
bool forbidden_in_file_name(unsigned char b) {
  return b < 0x20 || b == 0x7F || std::strchr("/\\:*?\"<>|", b) != nullptr;
}

// 182打/分 96.4%
void write_pass_figures(Console& con, const PassFigures& figures) {
  // Accuracy is held in tenths of a percent: 964 prints as 96.4.
  write_number(con, figures.speed);
  write_text(con, rt::speed_unit.c_str());
  write_char(con, ' ');
  write_number(con, figures.accuracy / 10);
  write_char(con, '.');
  write_number(con, figures.accuracy % 10);
  write_char(con, '%');
}

}  // namespace

bool record_file_name(const char* folder, const char* learner, char* out, std::size_t capacity) {
  std::size_t n = 0;
  // put counts every byte, even past capacity, so n ends as the full length the name needs and the
  // fit is judged once at the end.
  auto put = [&](char c) {
    if (n + 1 < capacity) out[n] = c;
    ++n;
  };
  for (const char* c = folder; *c != '\0'; ++c) put(*c);
  // The separator is '/' where platform::backslash_escapes_blank holds, else '\\'.
  put(platform::backslash_escapes_blank ? '/' : '\\');
  for (const char* c = "record"; *c != '\0'; ++c) put(*c);
  if (learner != nullptr && learner[0] != '\0') {
    put('-');
    std::size_t length = std::strlen(learner);
    // Backing off keeps a cut character out. If byte 200 is the second byte of a character that
    // begins at byte 199, length becomes 199.
    if (length > file_name_learner_bytes) {
      length = file_name_learner_bytes;
      // Not in the middle of a UTF-8 character.
      while (length > 0 && is_utf8_continuation(static_cast<unsigned char>(learner[length]))) {
        --length;
      }
    }
    for (std::size_t k = 0; k < length; ++k) {
      const auto b = static_cast<unsigned char>(learner[k]);
      put(forbidden_in_file_name(b) ? '_' : learner[k]);
    }
  }
  for (const char* c = ".tsv"; *c != '\0'; ++c) put(*c);
  // When the name does not fit, it is still NUL-terminated at capacity - 1, cut short, and false
  // is returned. With capacity 0 nothing is written.
  if (capacity == 0) return false;
  out[n < capacity ? n : capacity - 1] = '\0';
  return n < capacity;
}

void learner_in_utf8(const char* name, ConsoleEncoding encoding, char* out, std::size_t capacity) {
  if (capacity == 0) return;
  // When names arrive in UTF-8, the bytes are copied unchanged. Otherwise code page 932
  // double-byte characters and half-width katakana (0xA1–0xDF) are decoded, and every other byte
  // passes through as it is.
  const bool utf8 = platform::arguments_in_utf8 || encoding == ConsoleEncoding::utf8;
  std::size_t n = 0;
  const std::size_t length = std::strlen(name);
  for (std::size_t k = 0; k < length;) {
    char bytes[4];
    int size = 1;
    int taken = 1;
    bytes[0] = name[k];
    if (!utf8 && cp932_length(name + k, length - k) == 2) {
      size = put_utf8(decode_double(static_cast<unsigned char>(name[k]),
                                    static_cast<unsigned char>(name[k + 1])),
                      bytes);
      taken = 2;
    } else if (!utf8 && static_cast<unsigned char>(name[k]) >= 0xA1 &&
               static_cast<unsigned char>(name[k]) <= 0xDF) {
      size = put_utf8(decode_single(static_cast<unsigned char>(name[k])), bytes);
    }
    // Stops before a character that would not fit with the NUL, so the output never ends inside a
    // character.
    if (n + static_cast<std::size_t>(size) + 1 > capacity) break;
    std::memcpy(out + n, bytes, static_cast<std::size_t>(size));
    n += static_cast<std::size_t>(size);
    k += static_cast<std::size_t>(taken);
  }
  out[n] = '\0';
}

Record::Open Record::open(const char* file, const char* learner, ConsoleEncoding encoding) {
  const bool named = file != nullptr;
  const bool learner_named = learner != nullptr && learner[0] != '\0';
  char account[256];
  // Without --name, the account's name goes into the header but not into the default file name
  // below.
  if (!learner_named) {
    platform::account_name(account, sizeof account);
    learner = account;
  }
  if (named) {
    std::strncpy(name_, file, sizeof name_ - 1);
    name_[sizeof name_ - 1] = '\0';
  } else {
    char folder[sizeof name_];
    if (!platform::record_folder(folder, sizeof folder, true)) {
      say_about_file(rt::no_folder.c_str(), rt::no_folder_english, folder);
      return Open::not_kept;
    }
    // The default record is the learner's own only when --name names them.
    if (!record_file_name(folder, learner_named ? learner : nullptr, name_, sizeof name_)) {
      say_about_file(rt::no_folder.c_str(), rt::no_folder_english, folder);
      return Open::not_kept;
    }
  }
  // A named file that cannot be kept refuses the run; the default file only goes unrecorded. A
  // newer-format record gives not_kept either way.
  const Open cannot = named ? Open::refused : Open::not_kept;
  switch (read_record(name_, history_)) {
    case RecordRead::newer:
      history_ = {};
      say_about_file(rt::newer_record.c_str(), rt::newer_record_english, name_);
      return Open::not_kept;
    case RecordRead::not_a_record:
      history_ = {};
      say_about_file(rt::not_a_record.c_str(), rt::not_a_record_english, name_);
      return cannot;
    case RecordRead::read:
    case RecordRead::missing:
      break;
  }
  char learner_utf8[256];
  learner_in_utf8(learner, encoding, learner_utf8, sizeof learner_utf8);
  // A learner already in the record's header is kept. The name given now fills in only when the
  // header had none.
  if (history_.learner[0] == '\0') {
    std::memcpy(history_.learner, learner_utf8, sizeof history_.learner);
  }
  char header[512];
  // One byte is held back so the NUL always fits after the header.
  const std::size_t n = format_record_header(learner_utf8, header, sizeof header - 1);
  header[n] = '\0';
  if (!journal_.open(name_, header, rt::journal_texts)) return cannot;
  kept_ = true;
  return Open::kept;
}

void Record::sentence_done(const SentenceOutcome& outcome) {
  if (!kept_) return;
  const std::size_t n = format_record_line(outcome, line_, sizeof line_);
  journal_.append(line_, n);
  // The line as it will be read back, so that the history is what the next run will read.
  line_[n - 1] = '\0';
  // parse_record_line splits line_ in place, which does no harm because the bytes were already
  // appended.
  RecordEntry entry{};
  if (parse_record_line(line_, n - 1, entry)) history_.add(entry);
}

void Record::pass_done(Console& con, bool compare) {
  LessonKey lesson;
  PassFigures now;
  // The lesson's figures are read and copied before close_pass changes the history, so the
  // comparison is with the record as it stood before this pass.
  const bool open = history_.open_pass(lesson, now);
  const auto found = history_.lessons.find(lesson);
  const bool earlier = open && found != history_.lessons.end() && found->second.has_last;
  const LessonStats before = earlier ? found->second : LessonStats{};
  history_.close_pass();
  if (!compare || !earlier) return;
  write_text(con, rt::last_label.c_str());
  write_pass_figures(con, before.last);
  write_text(con, rt::best_label.c_str());
  write_pass_figures(con, before.best);
  // One figure beating the best is enough. 215打/分 97.0% against a best of 210打/分 98.8% is a new
  // best on speed.
  if (now.speed > before.best.speed || now.accuracy > before.best.accuracy) {
    write_text(con, rt::new_best.c_str());
  }
  write_char(con, '\n');
}

}  // namespace gt
