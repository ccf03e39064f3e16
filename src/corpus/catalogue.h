// The built-in catalogue: eighteen categories of example sentences.
//
// The sentences are kept in readable UTF-8, one triple per stanza, in catalogue/*.inc. The source
// tables model0 ... english17 that the start-up copy reads are made from them at compile time in
// code page 932: a character code page 932 cannot hold, a text over 99 bytes, an empty text or a
// category over 24 sentences stops the build.
#pragma once

#include <span>

#include "corpus/lessons.h"

namespace gt {

// One example: the Japanese sentence, its romaji and its English, in UTF-8.
struct Triple {
  const char8_t* japanese;
  const char8_t* romaji;
  const char8_t* english;
};

// What the category prompt shows of a category.
struct CategoryName {
  char key;              // typed at the category prompt
  const char8_t* label;  // shown at the category prompt
};

// Every category in key order, the lesson file's included: a category's index here is its slot
// in the lesson tables. The category prompt is made from this table, and only its keys pick a
// category.
inline constexpr CategoryName category_names[external_category + 1] = {
    {'0', u8"主語"},   {'1', u8"代名詞"}, {'2', u8"動詞"},   {'3', u8"比較文"},   {'4', u8"不定詞"},
    {'5', u8"時間文"}, {'6', u8"譲歩文"}, {'7', u8"条件文"}, {'8', u8"述語"},     {'9', u8"関係詞"},
    {'a', u8"結果文"}, {'b', u8"目的文"}, {'c', u8"目的語"}, {'d', u8"特殊文"},   {'e', u8"補語"},
    {'f', u8"分詞文"}, {'g', u8"動名詞"}, {'h', u8"否定文"}, {'i', u8"外部文章"},
};

struct Category {
  std::span<const Triple> sentences;
};

// The sentences of categories 0-17 in key order, the one place that says which sentences a
// category holds (the source tables, the tests and the benchmark read it). Categories 2 and 16
// share one list.
extern const Category catalogue[builtin_categories];

// A source table: one text of a category, 24 rows of 100 bytes in code page 932, sentences from
// row 0 on and all-zero rows after the last one.
struct SourceTable {
  Row row[model_rows];
};

struct SourceCategory {
  const SourceTable* model;
  const SourceTable* romaji;
  const SourceTable* english;
};

// Category c's tables are model<c>, romaji<c> and english<c>, made from catalogue[c].
extern const SourceCategory source_tables[builtin_categories];

}  // namespace gt
