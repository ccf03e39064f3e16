#include "corpus/library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "corpus/catalogue.h"
#include "corpus/lesson_parser.h"
#include "drill/drill.h"
#include "drill/romaji.h"
#include "test_support.h"

namespace gt {
namespace {

// Every lesson that ships with the program loads without a fault and, typed as shown, romaji and
// English, drills to its end without a miss; none repeats a sentence of the catalogue or of
// another lesson. The rules are lessons/README.md's, and a failure names the one it breaks.
TEST(Library, EveryLessonLoadsAndTypesAsShown) {
  std::set<std::string> catalogue_texts;
  for (const Category& category : catalogue) {
    for (const Triple& t : category.sentences) {
      for (const char8_t* s : {t.japanese, t.romaji, t.english})
        catalogue_texts.insert(test::sjis(s));
    }
  }
  ASSERT_GE(std::size(library_lessons), 12u);
  std::map<std::string, std::string> lesson_texts;  // each lesson's texts, and whose they are
  for (const LibraryLesson& library_lesson : library_lessons) {
    const char* lesson = library_lesson.name;
    SCOPED_TRACE(lesson);
    const std::string bytes = test::read_whole(GT_LESSONS_DIR "/" + std::string(lesson) + ".txt");
    auto lessons = std::make_unique<Lessons>();
    const LessonResult r = parse_lesson(bytes.data(), bytes.size(), *lessons);
    ASSERT_EQ(r.fault, LessonFault::none)
        << "line " << r.line
        << ": the file does not load as a lesson (lessons/README.md: the format)";
    // The list shows the label the build read; live practice, the one the file gives.
    EXPECT_STREQ(lessons->lesson_label, library_lesson.label.c_str());
    EXPECT_GE(r.rows, 16) << "a lesson holds 16 to 24 sentences (lessons/README.md)";
    EXPECT_LE(r.rows, 24) << "a lesson holds 16 to 24 sentences (lessons/README.md)";
    std::string typed;
    for (int i = 0; i < r.rows; ++i) {
      typed += std::string(lessons->romaji[external_category][i]) + "\n";
      typed += std::string(lessons->english[external_category][i]) + "\n";
      for (const char* row :
           {lessons->model[external_category][i], lessons->romaji[external_category][i],
            lessons->english[external_category][i]}) {
        EXPECT_EQ(catalogue_texts.count(row), 0u)
            << "no sentence may stand twice (lessons/README.md); this repeats the catalogue: "
            << row;
        const auto [place, fresh] = lesson_texts.emplace(row, lesson);
        EXPECT_TRUE(fresh)
            << "no sentence may stand twice (lessons/README.md); this repeats lesson "
            << place->second << ": " << row;
      }
    }
    test::FakeConsole fake(typed);
    MissCounts misses;
    PassKeys pass;
    for (int i = 0; i < r.rows; ++i) {
      SentenceResult result;
      ASSERT_TRUE(
          drill_sentence(fake.con, *lessons, '2', external_category, i, misses, pass, result));
    }
    EXPECT_EQ(misses.romaji + misses.english, 0)
        << "typed as shown, every row must drill without a miss (lessons/README.md):\n"
        << fake.output();
  }
}

// The README and the manual page list every lesson with its number of sentences, as its file has
// them: a lesson added or grown shows there, or this fails, naming the row it wants
// (lessons/README.md, the documents).
TEST(Library, TheDocumentsCountEachLessonAsItsFileDoes) {
  const std::string readme = test::read_whole(GT_LESSONS_DIR "/../README.md");
  const std::string manual = test::read_whole(GT_LESSONS_DIR "/../doc/grammar-typing.1.in");
  ASSERT_FALSE(readme.empty());
  ASSERT_FALSE(manual.empty());
  for (const LibraryLesson& library_lesson : library_lessons) {
    const char* lesson = library_lesson.name;
    SCOPED_TRACE(lesson);
    const std::string bytes = test::read_whole(GT_LESSONS_DIR "/" + std::string(lesson) + ".txt");
    auto lessons = std::make_unique<Lessons>();
    const int rows = parse_lesson(bytes.data(), bytes.size(), *lessons).rows;
    // | `passive` | what it teaches | 18 |
    const std::size_t row = readme.find("| `" + std::string(lesson) + "` |");
    const std::string count = std::to_string(rows);
    const std::string wanted_row =
        "| `" + std::string(lesson) + "` | what it teaches | " + count + " |";
    ASSERT_NE(row, std::string::npos)
        << "a lesson has a row in the README's lesson table (lessons/README.md): " << wanted_row;
    const std::string line = readme.substr(row, readme.find('\n', row) - row);
    EXPECT_TRUE(line.ends_with("| " + count + " |"))
        << "the README's row gives the lesson's " << count
        << " sentences in its last column (lessons/README.md): " << line;
    // .B passive, then a line that ends in (18)
    const std::size_t entry = manual.find("\n.B " + std::string(lesson) + "\n");
    ASSERT_NE(entry, std::string::npos)
        << "a lesson has an entry in the manual page's THE LESSON LIBRARY (lessons/README.md): "
           ".TP, then .B "
        << lesson << ", then what it teaches (" << count << ")";
    const std::size_t text = manual.find('\n', entry + 1) + 1;
    const std::string gloss = manual.substr(text, manual.find('\n', text) - text);
    EXPECT_TRUE(gloss.ends_with("(" + count + ")"))
        << "the manual page's entry ends in the lesson's number of sentences, (" << count
        << ") (lessons/README.md): " << gloss;
  }
}

// Every sentence of the catalogue and of the library, as UTF-8 (Japanese, romaji, English) in its
// category's or lesson's order, a list for each.
using Sentence = std::array<std::string, 3>;

std::vector<std::vector<Sentence>> every_sentence() {
  std::vector<std::vector<Sentence>> lists;
  for (const Category& category : catalogue) {
    lists.emplace_back();
    for (const Triple& t : category.sentences) {
      lists.back().push_back({reinterpret_cast<const char*>(t.japanese),
                              reinterpret_cast<const char*>(t.romaji),
                              reinterpret_cast<const char*>(t.english)});
    }
  }
  for (const LibraryLesson& lesson : library_lessons) {
    std::istringstream lines(
        test::read_whole(GT_LESSONS_DIR "/" + std::string(lesson.name) + ".txt"));
    std::vector<std::string> blocks[3];
    int block = 0;
    for (std::string line; std::getline(lines, line) && block < 3;) {
      if (line.starts_with(";")) {
        ++block;
      } else {
        blocks[block].push_back(line);
      }
    }
    lists.emplace_back();
    for (std::size_t k = 0; k < blocks[0].size(); ++k)
      lists.back().push_back({blocks[0][k], blocks[1].at(k), blocks[2].at(k)});
  }
  return lists;
}

// Every English row shows whole on a terminal of 80 columns, with room for the cursor after it.
TEST(Library, EveryEnglishRowFits78Columns) {
  for (const std::vector<Sentence>& list : every_sentence()) {
    for (const Sentence& s : list) EXPECT_LE(s[2].size(), 78u) << s[2];
  }
}

// How often `part` stands in `text`.
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Rows are written as an input method types them, and an input method reads thi as てぃ: ち and チ
// are ti, and thi is ティ only. The program's own reader finds each unit that may be ティ (thi,
// after っ too), and the Japanese must have a ティ for each, and no ティ spelled otherwise.
TEST(Library, ThiStandsOnlyForTi) {
  int tee_line = -1;
  const std::span<const KanaSpellings> kana = kana_table();
  for (std::size_t k = 0; k < kana.size(); ++k) {
    if (std::u8string_view(kana[k].kana) == u8"ティ") tee_line = static_cast<int>(k);
  }
  ASSERT_GE(tee_line, 0);
  int rows_with_tee = 0;
  for (const std::vector<Sentence>& list : every_sentence()) {
    for (const Sentence& s : list) {
      RomajiRow parsed;
      parse_romaji(s[1].c_str(), parsed);
      int tee_units = 0;
      for (int u = 0; u < parsed.count; ++u) {
        const RomajiUnit& unit = parsed.units[u];
        tee_units += unit.kana[0] == tee_line || unit.kana[1] == tee_line ? 1 : 0;
      }
      const int tee_kana = occurrences(s[0], "ティ") + occurrences(s[0], "てぃ");
      EXPECT_EQ(tee_units, tee_kana) << s[0] << "\n" << s[1] << "\n(ち and チ are ti, ティ is thi)";
      rows_with_tee += tee_kana > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(rows_with_tee, 0) << "no row tries ティ";
}

// A lesson file of sentences, each of its Japanese rows given as it is to be saved.
std::string lesson_file(const std::vector<std::string>& japanese, const std::vector<Sentence>& rows,
                        const std::string& line_end) {
  std::string file;
  for (const std::string& row : japanese) file += row + line_end;
  for (int block : {1, 2}) {
    file += ";" + line_end;
    for (const Sentence& s : rows) file += s[block] + line_end;
  }
  return file;
}

// Short code page 932 text can hold byte runs that are also UTF-8; a UTF-8 sentence with a
// character cut short can read as code page 932. Neither may fool the encoding judge: every
// sentence saved alone, and every run of two and three, in code page 932 loads, and every
// sentence saved in UTF-8 with any one of its characters cut short is refused at its line.
TEST(Library, EverySentenceLoadsFromCodePage932AndIsRefusedCutShortInUtf8) {
  auto lessons = std::make_unique<Lessons>();
  for (const std::vector<Sentence>& list : every_sentence()) {
    ASSERT_FALSE(list.empty());
    for (std::size_t run = 1; run <= 3; ++run) {
      for (std::size_t first = 0; first + run <= list.size(); ++first) {
        const std::vector<Sentence> rows(list.begin() + first, list.begin() + first + run);
        std::vector<std::string> japanese;
        for (const Sentence& s : rows)
          japanese.push_back(test::sjis(std::u8string(s[0].begin(), s[0].end())));
        for (const char* line_end : {"\r\n", "\n"}) {
          const std::string file = lesson_file(japanese, rows, line_end);
          const LessonResult r = parse_lesson(file.data(), file.size(), *lessons);
          EXPECT_EQ(r.fault, LessonFault::none)
              << rows[0][0] << " and " << run - 1 << " after it, line " << r.line;
          EXPECT_EQ(r.rows, static_cast<int>(run)) << rows[0][0];
        }
      }
    }
    // Cut short alone, and after the sentence before it, so that its line is the second.
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string& sentence = list[k][0];
      for (std::size_t at = 0; at < sentence.size();) {
        const int length = next_utf8(sentence.data() + at, sentence.size() - at).length;
        for (int cut = 1; cut < length; ++cut) {
          const std::string broken =
              sentence.substr(0, at + static_cast<std::size_t>(length - cut)) +
              sentence.substr(at + static_cast<std::size_t>(length));
          for (const bool second : {false, true}) {
            if (second && k == 0) continue;
            std::vector<std::string> japanese{broken};
            std::vector<Sentence> rows{list[k]};
            if (second) {
              japanese.insert(japanese.begin(), list[k - 1][0]);
              rows.insert(rows.begin(), list[k - 1]);
            }
            const std::string file = lesson_file(japanese, rows, "\n");
            const LessonResult r = parse_lesson(file.data(), file.size(), *lessons);
            EXPECT_EQ(r.fault, LessonFault::invalid_utf8) << sentence << " cut at " << at;
            EXPECT_EQ(r.line, second ? 2 : 1) << sentence << " cut at " << at;
          }
        }
        at += static_cast<std::size_t>(length);
      }
    }
  }
}

TEST(Library, NamesAsTheLearnerTypesThem) {
  const std::size_t count = std::size(library_lessons);
  const std::string last = std::to_string(count);
  const std::string past_the_last = std::to_string(count + 1);
  struct Case {
    std::string typed;
    const char* lesson;  // nullptr for none
  } cases[] = {
      {"passive", "passive"},
      {"passive.txt", "passive"},
      {"Passive", "passive"},
      {"NOT-UNTIL.TXT", "not-until"},
      {"passive.tx", nullptr},
      {"lessons/passive", nullptr},
      {"passives", nullptr},
      {"", nullptr},
      {"../lessons/passive", nullptr},
      {".txt", nullptr},
      {"passive-patterns", "passive-patterns"},
      {"passive-pattern", nullptr},
      // A number in the list, from 1.
      {"1", library_lessons[0].name},
      {"01", library_lessons[0].name},
      {"2", library_lessons[1].name},
      {last, library_lessons[count - 1].name},
      {"0", nullptr},
      {past_the_last, nullptr},
      {"1.txt", nullptr},
      {"+1", nullptr},
      {"-1", nullptr},
      {"1a", nullptr},
      {"0001", nullptr},
      {"99999999999999999999", nullptr},
  };
  for (const Case& c : cases) {
    const char* got = library_lesson(c.typed.c_str());
    if (c.lesson == nullptr) {
      EXPECT_EQ(got, nullptr) << c.typed;
    } else {
      EXPECT_STREQ(got, c.lesson) << c.typed;
    }
  }
}

// The rule every label of the library is held to as the program is built.
TEST(Library, LabelsFitTheirEntryInTheList) {
  struct Case {
    std::string_view name;
    std::u8string_view label;
    bool fits;
  } cases[] = {
      {"passive", u8"受動態", true},
      {"passive", u8"第４・第５文型", true},               // full-width digits and the middle dot
      {"passive", u8"一二三四五六七八九十", true},         // ten characters
      {"passive", u8"一二三四五六七八九十一", false},      // eleven
      {"passive", u8"", false},                            // none
      {"fourteen-chars", u8"一二三四五六七八九十", true},  // 14 + 2 x 10 = 34
      {"fifteen-letters", u8"一二三四五六七八九十", false},
      {"fifteen-letters", u8"一二三四五六七八九", true},
      {"passive", u8"受動態 passive", false},  // half-width letters and a blank
      {"passive", u8"受動態…", false},         // an ellipsis is one column on many terminals
      {"passive", u8"ｶﾀｶﾅ", false},            // half-width katakana
      {"passive", u8"受動態①", false},         // circled digits are ambiguous in width too
      {"passive", u8"\U0001F600", false},      // no code page 932 character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(label_fits(c.name, c.label), c.fits)
        << c.name << " " << std::string(c.label.begin(), c.label.end());
  }
}

// The list reads as a dictionary does: a name before the longer names it begins (passive, then
// passive-patterns), though their file names sort the other way ("-" before ".").
TEST(Library, ListsTheLessonsInTheOrderOfTheirNames) {
  EXPECT_TRUE(std::is_sorted(std::begin(library_lessons), std::end(library_lessons),
                             [](const LibraryLesson& a, const LibraryLesson& b) {
                               return std::strcmp(a.name, b.name) < 0;
                             }));
}

}  // namespace
}  // namespace gt
