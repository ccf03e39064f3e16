#include "corpus/library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "corpus/catalogue.h"
#include "corpus/lesson_parser.h"
#include "drill/drill.h"
#include "test_support.h"

namespace gt {
namespace {

// Every lesson that ships with the program loads without a fault and, typed as shown, romaji and
// English, drills to its end without a miss; none repeats a sentence of the catalogue or of
// another lesson.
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
  for (const char* lesson : library_lessons) {
    SCOPED_TRACE(lesson);
    const std::string bytes = test::read_whole(GT_LESSONS_DIR "/" + std::string(lesson) + ".txt");
    auto lessons = std::make_unique<Lessons>();
    const LessonResult r = parse_lesson(bytes.data(), bytes.size(), *lessons);
    ASSERT_EQ(r.fault, LessonFault::none) << "line " << r.line;
    EXPECT_GE(r.rows, 16);
    EXPECT_LE(r.rows, 24);
    std::string typed;
    for (int i = 0; i < r.rows; ++i) {
      typed += std::string(lessons->romaji[external_category][i]) + "\n";
      typed += std::string(lessons->english[external_category][i]) + "\n";
      for (const char* row :
           {lessons->model[external_category][i], lessons->romaji[external_category][i],
            lessons->english[external_category][i]}) {
        EXPECT_EQ(catalogue_texts.count(row), 0u) << "repeats the catalogue: " << row;
        const auto [place, fresh] = lesson_texts.emplace(row, lesson);
        EXPECT_TRUE(fresh) << "repeats lesson " << place->second << ": " << row;
      }
    }
    test::FakeConsole fake(typed);
    MissCounts misses;
    KeyTally tally;
    for (int i = 0; i < r.rows; ++i) {
      ASSERT_TRUE(drill_sentence(fake.con, *lessons, '2', external_category, i, misses, tally));
    }
    EXPECT_EQ(misses.romaji + misses.english, 0) << fake.output();
  }
}

// The README and the manual page list every lesson with its number of sentences, as its file has
// them: a lesson added or grown shows there, or this fails.
TEST(Library, TheDocumentsCountEachLessonAsItsFileDoes) {
  const std::string readme = test::read_whole(GT_LESSONS_DIR "/../README.md");
  const std::string manual = test::read_whole(GT_LESSONS_DIR "/../doc/grammar-typing.1.in");
  ASSERT_FALSE(readme.empty());
  ASSERT_FALSE(manual.empty());
  for (const char* lesson : library_lessons) {
    SCOPED_TRACE(lesson);
    const std::string bytes = test::read_whole(GT_LESSONS_DIR "/" + std::string(lesson) + ".txt");
    auto lessons = std::make_unique<Lessons>();
    const int rows = parse_lesson(bytes.data(), bytes.size(), *lessons).rows;
    // | `passive` | what it teaches | 18 |
    const std::size_t row = readme.find("| `" + std::string(lesson) + "` |");
    ASSERT_NE(row, std::string::npos) << "no row in the README's table";
    const std::string line = readme.substr(row, readme.find('\n', row) - row);
    EXPECT_TRUE(line.ends_with("| " + std::to_string(rows) + " |")) << line;
    // .B passive, then a line that ends in (18)
    const std::size_t entry = manual.find("\n.B " + std::string(lesson) + "\n");
    ASSERT_NE(entry, std::string::npos) << "no entry in the manual page";
    const std::size_t text = manual.find('\n', entry + 1) + 1;
    const std::string gloss = manual.substr(text, manual.find('\n', text) - text);
    EXPECT_TRUE(gloss.ends_with("(" + std::to_string(rows) + ")")) << gloss;
  }
}

TEST(Library, NamesAsTheLearnerTypesThem) {
  struct Case {
    const char* typed;
    const char* lesson;  // nullptr for none
  } cases[] = {
      {"passive", "passive"},          {"passive.txt", "passive"},
      {"Passive", "passive"},          {"NOT-UNTIL.TXT", "not-until"},
      {"passive.tx", nullptr},         {"lessons/passive", nullptr},
      {"passives", nullptr},           {"", nullptr},
      {"../lessons/passive", nullptr}, {".txt", nullptr},
  };
  for (const Case& c : cases) {
    const char* got = library_lesson(c.typed);
    if (c.lesson == nullptr) {
      EXPECT_EQ(got, nullptr) << c.typed;
    } else {
      EXPECT_STREQ(got, c.lesson) << c.typed;
    }
  }
}

}  // namespace
}  // namespace gt
