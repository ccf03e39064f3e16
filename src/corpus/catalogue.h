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

struct Category {
  char key;              // typed at the category prompt
  const char8_t* label;  // shown at the category prompt
  std::span<const Triple> sentences;
};

// Categories 0-17 in key order. Categories 2 and 16 share one list of sentences.
extern const Category catalogue[builtin_categories];

// A source table: one text of a category, 24 rows of 100 bytes in code page 932, sentences from
// row 0 on and all-zero rows after the last one.
struct SourceTable {
  Row row[model_rows];
};

struct SourceCategory {
  const SourceTable* model;
  const SourceTable* type;
  const SourceTable* english;
};

// Category c's tables are model<c>, type<c> and english<c>.
extern const SourceCategory source_tables[builtin_categories];

}  // namespace gt
