#include "corpus/lessons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "corpus/catalogue.h"

namespace gt {
namespace {

TEST(StartupCopy, FillsBuiltInSlotsAndNothingElse) {
  auto lessons = std::make_unique<Lessons>();
  std::memset(lessons.get(), 0x55, sizeof(Lessons));  // marks every byte the copy must leave
  startup_copy(*lessons);
  for (int c = 0; c < builtin_categories; ++c) {
    const SourceCategory& source = source_tables[c];
    EXPECT_EQ(std::memcmp(lessons->model[c], source.model->row, sizeof source.model->row), 0) << c;
    EXPECT_EQ(std::memcmp(lessons->type[c], source.type->row, sizeof source.type->row), 0) << c;
    EXPECT_EQ(std::memcmp(lessons->english[c], source.english->row, sizeof source.english->row), 0)
        << c;
    for (int r = model_rows; r < text_rows; ++r) {
      EXPECT_EQ(lessons->type[c][r][0], 0x55) << c << " row " << r;
      EXPECT_EQ(lessons->english[c][r][row_bytes - 1], 0x55) << c << " row " << r;
    }
  }
  for (int slot : {external_category, category_slots - 1}) {
    EXPECT_EQ(lessons->model[slot][0][0], 0x55);
    EXPECT_EQ(lessons->type[slot][text_rows - 1][row_bytes - 1], 0x55);
  }
}

TEST(CategorySize, OnlyModelEndsACategory) {
  auto lessons = std::make_unique<Lessons>();
  EXPECT_EQ(category_size(*lessons, external_category), 0);
  std::strcpy(lessons->model[external_category][0], "x");
  std::strcpy(lessons->model[external_category][1], "y");
  EXPECT_EQ(category_size(*lessons, external_category), 2)
      << "empty type and english rows end nothing";
  startup_copy(*lessons);
  EXPECT_EQ(category_size(*lessons, 11), 4);
  for (int c : {0, 3, 17})
    EXPECT_EQ(category_size(*lessons, c), model_rows) << "full category " << c;
}

}  // namespace
}  // namespace gt
