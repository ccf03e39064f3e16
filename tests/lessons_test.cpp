/*
 * Checks how the built-in categories are copied into a Lessons and how a category's length is
 * read. startup_copy fills each built-in category's model, romaji and English rows from
 * source_tables and leaves the external_category slot alone, while category_size counts rows only
 * up to the first empty model row.
 */
#include "corpus/lessons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "corpus/catalogue.h"

namespace gt {
namespace {

TEST(StartupCopy, FillsBuiltInSlotsAndLeavesTheLessonFilesSlot) {
  auto lessons = std::make_unique<Lessons>();
  std::memset(lessons.get(), 0x55, sizeof(Lessons));  // marks every byte the copy must leave
  startup_copy(*lessons);
  for (int c = 0; c < builtin_categories; ++c) {
    const SourceCategory& source = source_tables[c];
    EXPECT_EQ(std::memcmp(lessons->model[c], source.model->row, sizeof source.model->row), 0) << c;
    EXPECT_EQ(std::memcmp(lessons->romaji[c], source.romaji->row, sizeof source.romaji->row), 0)
        << c;
    EXPECT_EQ(std::memcmp(lessons->english[c], source.english->row, sizeof source.english->row), 0)
        << c;
  }
  // The first and last bytes of the slot still hold 0x55, so the copy wrote nothing there.
  EXPECT_EQ(lessons->model[external_category][0][0], 0x55);
  EXPECT_EQ(lessons->romaji[external_category][model_rows - 1][row_bytes - 1], 0x55);
  EXPECT_EQ(lessons->english[external_category][model_rows - 1][row_bytes - 1], 0x55);
}

TEST(CategorySize, OnlyModelEndsACategory) {
  auto lessons = std::make_unique<Lessons>();
  EXPECT_EQ(category_size(*lessons, external_category), 0);
  std::strcpy(lessons->model[external_category][0], "x");
  std::strcpy(lessons->model[external_category][1], "y");
  // Two model rows give a size of 2, though their romaji and English rows stay empty.
  EXPECT_EQ(category_size(*lessons, external_category), 2)
      << "empty romaji and english rows end nothing";
  startup_copy(*lessons);
  // Category 11 ships four sentences, while categories 0, 3 and 17 fill every row.
  EXPECT_EQ(category_size(*lessons, 11), 4);
  for (int c : {0, 3, 17})
    EXPECT_EQ(category_size(*lessons, c), model_rows) << "full category " << c;
}

}  // namespace
}  // namespace gt
