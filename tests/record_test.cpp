// The learner's record: its lines and header byte for byte, read back as written, where it is
// kept, and a newer record left alone.
#include "record/record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus/catalogue.h"
#include "corpus/lessons.h"
#include "record/figures.h"
#include "record/history.h"
#include "record/record_line.h"
#include "test_support.h"

namespace gt {
namespace {

using test::sjis;

// Expected at the start of every record file a Record writes, ahead of its header.
const std::string& mark = test::kept_file_mark;

// One byte of KeyKind::single; the trailing 0 is the code point field, where of_bytes passes cp.
Keystroke single(char c) {
  Keystroke key{KeyKind::single, 1, {c}, 0};
  return key;
}

// Copies the bytes with their count; the longest used here is three bytes.
Keystroke of_bytes(KeyKind kind, const std::string& bytes, char32_t cp = 0) {
  Keystroke key{kind, static_cast<int>(bytes.size()), {}, cp};
  std::memcpy(key.bytes, bytes.data(), bytes.size());
  return key;
}

// The column names the header holds before format_record_header adds record_format and learner.
const std::string header_columns =
    "date\tpass_start\tpass\tpass_sentences\tpractice\tkeys_"
    "read\tsource\trow\tjapanese\tfingerprint\tmode\t"
    "romaji_misses\tenglish_misses\tkeys\tms\thints\tslips\tpath";

// 540 minutes is the +09:00 offset every expected date ends with.
constexpr platform::LocalTime at{2026, 12, 13, 18, 47, 29, 540};
constexpr platform::LocalTime started{2026, 12, 13, 18, 45, 2, 540};

// The base outcome every case copies and edits: a live pass of 24 sentences.
SentenceOutcome outcome_at(bool live) {
  SentenceOutcome o;
  o.at = at;
  o.pass_start = started;
  o.pass_sentences = 24;
  o.live = live;
  return o;
}

// The n bytes written end in the line's newline; readers below drop it before parsing.
std::string line_of(const SentenceOutcome& outcome) {
  std::vector<char> out(max_record_line);
  const std::size_t n = format_record_line(outcome, out.data(), out.size());
  return std::string(out.data(), n);
}

// A line for each input mode and practice kind, byte for byte, and the same fields read back.
TEST(RecordLine, EachModeByteForByte) {
  const std::string doctor = sjis(u8"彼は医者です。");
  const std::string tabbed = sjis(u8"彼は\t医者です。");
  // The hex fingerprint hashes the Japanese and English joined by a newline; for the tabbed
  // sentence it hashes the escaped form, \x09, as the line writes it.
  const std::string fp_doctor = test::fnv1a("彼は医者です。\nHe is a doctor.");
  const std::string fp_tabbed = test::fnv1a("彼は\\x09医者です。\nHe is a doctor.");
  // A slip is written as before|expected→typed: this one gives ka|r→l.
  const RecordSlip r_for_l{"ka", 'r', single('l')};
  // The full-width t goes into the line as its own UTF-8 bytes, while the arrow key's sequence is
  // written with ESC escaped as \x1B.
  const RecordSlip wide_t{"", 'T', of_bytes(KeyKind::character, "\xEF\xBD\x94", 0xFF54)};
  const RecordSlip arrow_key{"he", 'l', of_bytes(KeyKind::sequence, "\x1B[D")};
  // A typed | or tab is escaped (\x7C, \x09), so it never reads as a separator; an invalid byte is
  // written as \xFF.
  const RecordSlip bar_typed{"I", 'a', single('|')};
  const RecordSlip tab_typed{"ts", 'u', single('\t')};
  const RecordSlip no_character{"", 'x', of_bytes(KeyKind::invalid, "\xFF")};
  const RecordSlip mode_2[] = {bar_typed, tab_typed, no_character};
  const RecordSlip copy_english[] = {wide_t, arrow_key};

  // Only the romaji row is typed, so the English misses field stays empty.
  SentenceOutcome romaji = outcome_at(true);
  romaji.source = {category_source(3), "", 4};
  romaji.japanese = doctor.c_str();
  romaji.english = "He is a doctor.";
  romaji.mode = '0';
  romaji.romaji = {true, 1};
  romaji.keys = 15;
  romaji.ms = 5230;
  romaji.slips = &r_for_l;
  romaji.slip_count = 1;

  // The row is written one-based: source row 4 gives 5 here and row 0 gives 1 in this case; live
  // false is written as line, and ms -1 as an empty field.
  SentenceOutcome english = romaji;
  english.pass = PassKind::missed;
  english.pass_sentences = 3;
  english.live = false;
  english.source = {"passive", "", 0};
  english.mode = '1';
  english.romaji = {};
  english.english_row = {true, 2};
  english.ms = -1;
  english.slips = copy_english;
  english.slip_count = 2;

  // The path holds a literal backslash and a raw 0xFF byte; the line writes the backslash as \x5C
  // and the byte as \xFF, and the source field as the file name alone, week1.txt.
  const std::string path = "/home/taro/my lessons/\\x41\xFF/week1.txt";
  SentenceOutcome both = romaji;
  both.pass = PassKind::review;
  both.source = {file_source(path.c_str()), path.c_str(), 23};
  both.japanese = tabbed.c_str();
  both.mode = '2';
  both.romaji = {true, 0};
  both.english_row = {true, 0};
  both.keys = 41;
  both.slips = mode_2;
  both.slip_count = 3;

  // Recall with hints: the practice field reads recall, hints 2, and no slips leaves the slips
  // field empty.
  SentenceOutcome recall = romaji;
  recall.practice = Practice::recall;
  recall.mode = '1';
  recall.romaji = {};
  recall.english_row = {true, 1};
  recall.hints = 2;
  recall.slip_count = 0;

  struct Case {
    const char* name;
    const SentenceOutcome& outcome;
    std::string line;
  } cases[] = {
      {"romaji, live, a category", romaji,
       "2026-12-13T18:47:29+09:00\t2026-12-13T18:45:02+09:"
       "00\twhole\t24\tcopy\tlive\t3\t5\t彼は医者です。\t" +
           fp_doctor + "\t0\t1\t\t15\t5230\t\tka|r\xE2\x86\x92l\t\n"},
      {"English, a line at a time, a library lesson, an M pass", english,
       "2026-12-13T18:47:29+09:00\t2026-12-13T18:45:02+09:00\tmissed\t3\tcopy\tline\tpassive\t1\t"
       "彼は医者です。\t" +
           fp_doctor + "\t1\t\t2\t15\t\t\t|T\xE2\x86\x92\xEF\xBD\x94 he|l\xE2\x86\x92\\x1B[D\t\n"},
      {"both, review, a lesson file", both,
       "2026-12-13T18:47:29+09:00\t2026-12-13T18:45:02+09:00\treview\t24\tcopy\tlive\tweek1."
       "txt\t24\t"
       "彼は\\x09医者です。\t" +
           fp_tabbed +
           "\t2\t0\t0\t41\t5230\t\tI|a\xE2\x86\x92\\x7C ts|u\xE2\x86\x92\\x09 "
           "|x\xE2\x86\x92\\xFF\t/home/taro/my lessons/\\x5Cx41\\xFF/week1.txt\n"},
      {"recall, with hints", recall,
       "2026-12-13T18:47:29+09:00\t2026-12-13T18:45:02+09:00\twhole\t24\trecall\tlive\t3\t5\t"
       "彼は医者です。\t" +
           fp_doctor + "\t1\t\t1\t15\t5230\t2\t\t\n"},
  };
  for (const Case& c : cases) {
    const std::string line = line_of(c.outcome);
    EXPECT_EQ(line, c.line) << c.name;

    // Read back: every field as it went in.
    std::string copy = line.substr(0, line.size() - 1);
    RecordEntry e{};
    // copy is the line without its newline, and parse_record_line is given its writable buffer;
    // has_record_fields runs first, as in the malformed-line test.
    ASSERT_TRUE(has_record_fields(copy.c_str(), copy.size())) << c.name;
    ASSERT_TRUE(parse_record_line(copy.data(), copy.size(), e)) << c.name;
    const SentenceOutcome& o = c.outcome;
    EXPECT_EQ(e.at.minute, 47) << c.name;
    EXPECT_EQ(e.at.utc_offset_minutes, 540) << c.name;
    EXPECT_STREQ(e.pass_start, "2026-12-13T18:45:02+09:00") << c.name;
    EXPECT_EQ(e.pass, o.pass) << c.name;
    EXPECT_EQ(e.pass_sentences, o.pass_sentences) << c.name;
    EXPECT_EQ(e.practice, o.practice) << c.name;
    EXPECT_EQ(e.live, o.live) << c.name;
    EXPECT_STREQ(e.source, o.source.source) << c.name;
    EXPECT_STREQ(e.path, o.source.path) << c.name;
    EXPECT_EQ(e.row, o.source.row) << c.name;
    EXPECT_EQ(e.mode, o.mode) << c.name;
    // A row that was not typed reads back as -1 misses, from its empty field.
    EXPECT_EQ(e.romaji_misses, o.romaji.typed ? o.romaji.misses : -1) << c.name;
    EXPECT_EQ(e.english_misses, o.english_row.typed ? o.english_row.misses : -1) << c.name;
    EXPECT_EQ(e.keys, o.keys) << c.name;
    EXPECT_EQ(e.ms, o.ms) << c.name;
    EXPECT_EQ(e.hints, o.hints) << c.name;
    // The fingerprint read back is the number sentence_fingerprint gives for the unescaped text,
    // the raw tab included.
    EXPECT_EQ(e.fingerprint, sentence_fingerprint(o.japanese, o.english)) << c.name;
  }

  // The slips read back, each part as written.
  std::string copy = line_of(both);
  RecordEntry e{};
  // size() - 1 leaves out the newline.
  ASSERT_TRUE(parse_record_line(copy.data(), copy.size() - 1, e));
  std::vector<std::string> slips;
  SlipText slip;
  // next_slip fills slip and moves at_slip on to the following slip until none is left.
  for (const char* at_slip = e.slips; next_slip(at_slip, slip);) {
    slips.push_back(std::string(slip.before) + "," + slip.expected + "," + slip.typed);
  }
  // The typed parts come back in their escaped written form; the invalid byte's slip has nothing
  // before it.
  EXPECT_EQ(slips, (std::vector<std::string>{"I,a,\\x7C", "ts,u,\\x09", ",x,\\xFF"}));
}

// The fingerprint names a sentence by its Japanese and English: a romaji spelling mended keeps
// the sentence's history.
TEST(RecordLine, FingerprintOfJapaneseAndEnglishOnly) {
  Lessons lessons{};
  startup_copy(lessons);
  const char* japanese = lessons.model[3][0];
  const char* english = lessons.english[3][0];
  // A change to either the Japanese or the English gives another fingerprint; the same pair gives
  // the same one.
  const std::uint64_t fingerprint = sentence_fingerprint(japanese, english);
  const std::string other_japanese = sjis(u8"彼は医者です。");
  EXPECT_NE(sentence_fingerprint(other_japanese.c_str(), english), fingerprint);
  EXPECT_NE(sentence_fingerprint(japanese, "He is a doctor."), fingerprint);
  EXPECT_EQ(sentence_fingerprint(japanese, english), fingerprint);
  // The romaji is in no line's fingerprint: the same sentence with another spelling is the same.
  SentenceOutcome a = outcome_at(false);
  a.source = {category_source(3), "", 0};
  a.japanese = japanese;
  a.english = english;
  a.romaji = {true, 0};
  const std::string line = line_of(a);
  // 17 bytes leave room for the NUL that snprintf writes after the 16 zero-padded hex digits;
  // substr drops it.
  std::string hex(17, '\0');
  std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(fingerprint));
  // The fingerprint has a field of its own, between two tabs.
  EXPECT_NE(line.find("\t" + hex.substr(0, 16) + "\t"), std::string::npos) << line;
}

TEST(RecordLine, HeaderNamesTheFormatAndTheLearner) {
  char out[512];
  std::size_t n = format_record_header("太郎", out, sizeof out);
  EXPECT_EQ(std::string(out, n), header_columns + "\trecord_format=1\tlearner=太郎\n");
  // A tab and an ESC in the learner's name are escaped as \x09 and \x1B, and parse_record_header
  // turns them back into the raw bytes.
  n = format_record_header("a\tb\x1B", out, sizeof out);
  const std::string escaped(out, n);
  EXPECT_TRUE(escaped.ends_with("\tlearner=a\\x09b\\x1B\n")) << escaped;
  // n - 1 leaves out the newline.
  const RecordHeader header = parse_record_header(out, n - 1);
  EXPECT_EQ(header.format, 1);
  EXPECT_STREQ(header.learner, "a\tb\x1B");
  // A newer header with a column before record_format still gives its format, 12.
  const std::string newer = header_columns + "\tcolumn\trecord_format=12\tlearner=x";
  EXPECT_EQ(parse_record_header(newer.c_str(), newer.size()).format, 12);
  // A header with no record_format, such as a practice log's, reads as format 0.
  const std::string log = "date\tmode\tcategory\tpass\tsentences";
  EXPECT_EQ(parse_record_header(log.c_str(), log.size()).format, 0);
}

// Lines that are no record line are refused, whatever is wrong with them.
TEST(RecordLine, MalformedLinesRefused) {
  // Two 25-byte dates, each followed by a tab, put the pass kind at byte 52; after whole and its
  // tab, the pass's count 24 starts at byte 58, the offsets the cases below use.
  const std::string good =
      "2026-12-13T18:47:29+09:00\t2026-12-13T18:45:02+09:00\twhole\t24\tcopy\tlive\t3\t5\tx\t"
      "0123456789abcdef\t0\t1\t\t15\t5230\t\t\t";
  struct Case {
    const char* name;
    std::string line;
    bool sound;
  } cases[] = {
      {"sound", good, true},
      {"a field more, from a later format", good + "\textra", true},
      {"a field less", good.substr(0, good.rfind('\t')), false},
      {"a date cut short", good.substr(1), false},
      {"month 13", "2026-13" + good.substr(7), false},
      {"no pass kind", std::string(good).replace(52, 5, "wholx"), false},
      {"no sentences in the pass", std::string(good).replace(58, 2, ""), false},
      {"a pass of 0 sentences", std::string(good).replace(58, 2, "0"), false},
      {"row 0", std::string(good).replace(good.find("\t3\t5\t") + 3, 1, "0"), false},
      {"a fingerprint not hexadecimal", std::string(good).replace(good.find("0123"), 1, "g"),
       false},
      {"misses not a number", std::string(good).replace(good.find("\t1\t\t15"), 2, "\tx"), false},
      // Figures no sentence can have: refused, so that no sum over a record can overflow.
      {"misses past any sentence's",
       std::string(good).replace(good.find("\t1\t\t15"), 2, "\t2000000000"), false},
      {"keys past any sentence's", std::string(good).replace(good.find("\t15\t"), 3, "\t100001"),
       false},
      {"a time past any sentence's", std::string(good).replace(good.find("5230"), 4, "1000000001"),
       false},
  };
  for (const Case& c : cases) {
    std::string copy = c.line;
    RecordEntry e{};
    // A line is sound only when both checks pass; an extra field from a later format still passes.
    EXPECT_EQ(has_record_fields(copy.c_str(), copy.size()) &&
                  parse_record_line(copy.data(), copy.size(), e),
              c.sound)
        << c.name;
  }
}

// ---- The file

// Sets an environment variable for one test, and puts it back.
class ScopedEnv {
 public:
  // The old value is copied into old_ before set, since setenv may change the storage getenv
  // pointed into.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    set(value);
  }
  // Restores the old value, or removes the variable if there was none.
  ~ScopedEnv() { set(had_ ? old_.c_str() : nullptr); }
  // No copies, so the variable is put back only once.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const char* value) {
#ifdef _WIN32
    // An empty value makes _putenv_s remove the variable.
    _putenv_s(name_, value != nullptr ? value : "");
#else
    if (value != nullptr) {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
#endif
  }
  // Not copied: every caller passes a string literal, which lasts for the whole run.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

#ifdef _WIN32
// The variable that names the data folder: APPDATA on Windows, XDG_DATA_HOME elsewhere.
constexpr const char* data_home_variable = "APPDATA";
#else
constexpr const char* data_home_variable = "XDG_DATA_HOME";
#endif

// o.japanese points into the caller's string, which must outlive the outcome; the English row is
// typed with 1 miss, 10 keys in 3000 ms.
SentenceOutcome a_sentence(const std::string& japanese) {
  SentenceOutcome o = outcome_at(true);
  o.source = {category_source(0), "", 0};
  o.japanese = japanese.c_str();
  o.english = "It is a pen.";
  o.mode = '1';
  o.english_row = {true, 1};
  o.keys = 10;
  o.ms = 3000;
  return o;
}

// The default place: the folder made, the header written once, each sentence a line appended.
TEST(RecordFile, KeptInTheDataFolder) {
  test::TempDir dir;
  const std::string data_home = dir.path() + "/data";
  ScopedEnv env(data_home_variable, data_home.c_str());
  const std::string japanese = sjis(u8"これはペンです。");
  {
    Record record;
    // A null file name asks for the default place under the data folder.
    ASSERT_EQ(record.open(nullptr, "太郎", ConsoleEncoding::utf8), Record::Open::kept);
    record.sentence_done(a_sentence(japanese));
    EXPECT_FALSE(record.failed());
    EXPECT_EQ(record.history().lines, 1);
  }
  // The file name is made from the learner's name, record-太郎.tsv, in the grammar-typing folder.
  const auto file = std::filesystem::path(data_home) / "grammar-typing" /
                    std::filesystem::path(u8"record-太郎.tsv");  // UTF-16 on Windows, as written
  std::string first_line = line_of(a_sentence(japanese));
  EXPECT_EQ(test::read_whole_at(file),
            mark + header_columns + "\trecord_format=1\tlearner=太郎\n" + first_line);
  {
    Record record;
    // Opening again reads the line already kept and the learner from the header; the second
    // expectation shows the header was not written a second time.
    ASSERT_EQ(record.open(nullptr, "太郎", ConsoleEncoding::utf8), Record::Open::kept);
    EXPECT_EQ(record.history().lines, 1);
    EXPECT_STREQ(record.history().learner, "太郎");
    record.sentence_done(a_sentence(japanese));
  }
  EXPECT_EQ(test::read_whole_at(file),
            mark + header_columns + "\trecord_format=1\tlearner=太郎\n" + first_line + first_line);
}

#ifndef _WIN32
// Without XDG_DATA_HOME, or with one that is no absolute path, the record is under the home.
TEST(RecordFile, UnderTheHomeWithoutDataHome) {
  test::TempDir dir;
  ScopedEnv home("HOME", dir.path().c_str());
  // The first pass runs with XDG_DATA_HOME unset, the second with a relative path; each env
  // restores the variable before the next pass.
  for (const char* data_home : {static_cast<const char*>(nullptr), "relative/data"}) {
    ScopedEnv env("XDG_DATA_HOME", data_home);
    Record record;
    ASSERT_EQ(record.open(nullptr, nullptr, ConsoleEncoding::utf8), Record::Open::kept);
    // With no learner the file is plain record.tsv.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/.local/share/grammar-typing/record.tsv"));
  }
}
#endif

// A learner's name holds nothing a file name may not: each such byte becomes _.
TEST(RecordFile, NameOfALearnersRecord) {
  char out[64];
  EXPECT_TRUE(record_file_name("/data", nullptr, out, sizeof out));
  EXPECT_EQ(std::string(out),
            platform::backslash_escapes_blank ? "/data/record.tsv" : "/data\\record.tsv");
  EXPECT_TRUE(record_file_name("/d", "a/b\\c:*?\"<>|\x01z", out, sizeof out));
  EXPECT_TRUE(std::string(out).ends_with("record-a_b_c________z.tsv")) << out;
  // A name that does not fit in 32 bytes is refused rather than cut short.
  EXPECT_FALSE(record_file_name("/a-long-folder-name", "a-long-learner-name-too", out, 32));
}

// A record of a newer format is neither read nor appended to; a file that is no record (a
// practice log) is not appended to, and a named one ends the run.
TEST(RecordFile, NewerOrNoRecordLeftUntouched) {
  test::TempDir dir;
  const std::string newer_bytes =
      header_columns + "\tcolumn\trecord_format=2\tlearner=x\nsome\tline\tof\tversion\t2\n";
  const std::string newer = dir.write("newer.tsv", newer_bytes);
  const std::string log_bytes = "date\tmode\tcategory\n2026-12-13T18:47:29+09:00\t0\t3\n";
  const std::string log = dir.write("log.tsv", log_bytes);
  const std::string japanese = sjis(u8"これはペンです。");
  {
    Record record;
    // A newer format is not_kept: sentence_done then adds nothing, and history stays at 0 lines.
    EXPECT_EQ(record.open(newer.c_str(), nullptr, ConsoleEncoding::utf8), Record::Open::not_kept);
    record.sentence_done(a_sentence(japanese));
    EXPECT_EQ(record.history().lines, 0);
    Record not_a_record;
    // A file with no record header is refused; the file's bytes are checked unchanged below.
    EXPECT_EQ(not_a_record.open(log.c_str(), nullptr, ConsoleEncoding::utf8),
              Record::Open::refused);
    not_a_record.sentence_done(a_sentence(japanese));
  }
  EXPECT_EQ(test::read_whole(newer), newer_bytes);
  EXPECT_EQ(test::read_whole(log), log_bytes);
  RecordHistory history;
  EXPECT_EQ(read_record(newer.c_str(), history), RecordRead::newer);
  EXPECT_EQ(read_record(log.c_str(), history), RecordRead::not_a_record);
  EXPECT_EQ(read_record((dir.path() + "/none.tsv").c_str(), history), RecordRead::missing);
  // A named record in a folder that does not exist cannot be kept: the run ends.
  Record nowhere;
  EXPECT_EQ(
      nowhere.open((dir.path() + "/no/such/folder.tsv").c_str(), nullptr, ConsoleEncoding::utf8),
      Record::Open::refused);
}

// A pass stopped part-way (fewer lines than the sentences it takes) is no pass: neither counted
// nor the last nor the best, however fast its one sentence was; its sentences still count.
TEST(RecordHistory, AStoppedPassIsNoPass) {
  const std::string japanese[] = {sjis(u8"これはペンです。"), sjis(u8"あれは本です。")};
  RecordHistory history;
  // Each pass starts at its own minute, so the lines at minute 10 and at minute 20 belong to two
  // passes.
  const auto add = [&](int pass_minute, int row, long long ms) {
    SentenceOutcome o = a_sentence(japanese[row]);
    o.pass_start.minute = pass_minute;
    o.pass_sentences = 2;
    o.source.row = row;
    o.english = row == 0 ? "It is a pen." : "That is a book.";
    o.ms = ms;
    std::string line = line_of(o);
    RecordEntry entry{};
    ASSERT_TRUE(parse_record_line(line.data(), line.size() - 1, entry));
    history.add(entry);
  };
  // Two sentences of 10 keys each, 6000 + 3000 ms: 20 keys in 9000 ms.
  add(10, 0, 6000);  // the whole pass: 20 keys in 9 seconds
  add(10, 1, 3000);
  add(20, 0, 1000);  // stopped after one sentence, typed fast
  // Ends the last pass so that it is counted or passed over; the one at minute 20 has 1 line of
  // the 2 it takes.
  history.close_pass();
  // Every line has category 0 as its source, so there is one lesson.
  const LessonStats& lesson = history.lessons.begin()->second;
  EXPECT_EQ(lesson.passes, 1);
  EXPECT_EQ(lesson.sentences, 3);
  ASSERT_TRUE(lesson.has_last);
  EXPECT_EQ(lesson.last.speed, keys_per_minute(20, 9000));
  EXPECT_EQ(lesson.best.speed, keys_per_minute(20, 9000));
}

// A lesson may hold one sentence in two rows: a pass over it is still one pass, typed to its end.
TEST(RecordHistory, ASentenceInTwoRowsIsOnePass) {
  const std::string japanese = sjis(u8"これはペンです。");
  RecordHistory history;
  // Three rows of the same sentence give one fingerprint; the pass takes three lines, 30 keys in
  // 9000 ms.
  for (int row = 0; row < 3; ++row) {
    SentenceOutcome o = a_sentence(japanese);
    o.pass_sentences = 3;
    o.source.row = row;
    std::string line = line_of(o);
    RecordEntry entry{};
    ASSERT_TRUE(parse_record_line(line.data(), line.size() - 1, entry));
    history.add(entry);
  }
  history.close_pass();
  const LessonStats& lesson = history.lessons.begin()->second;
  EXPECT_EQ(lesson.passes, 1);
  ASSERT_TRUE(lesson.has_last);
  EXPECT_EQ(lesson.last.speed, keys_per_minute(30, 9000));
}

// Torn and malformed lines and a second header are passed over; the rest is read.
TEST(RecordFile, ReadsWhatIsWhole) {
  test::TempDir dir;
  const std::string japanese = sjis(u8"これはペンです。");
  const std::string line = line_of(a_sentence(japanese));
  const std::string header = header_columns + "\trecord_format=1\tlearner=hanako\n";
  // The file holds a byte-order mark, header, a line, a non-line, a second header, a line, a blank
  // line, a line cut at 40 bytes, a whole line ending in CRLF, and 30 bytes with no newline.
  const std::string path =
      dir.write("record.tsv", "\xEF\xBB\xBF" + header + line + "not a line\n" + header + line +
                                  "\n" + line.substr(0, 40) + "\r\n" +
                                  line.substr(0, line.size() - 1) + "\r\n" + line.substr(0, 30));
  RecordHistory history;
  ASSERT_EQ(read_record(path.c_str(), history), RecordRead::read);
  EXPECT_STREQ(history.learner, "hanako");
  // Three lines are read: the two after each header and the whole one ending in CRLF.
  EXPECT_EQ(history.lines, 3);
}

}  // namespace
}  // namespace gt
