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

// What the program says of a category.
struct CategoryName {
  char key;                // typed at the category prompt
  const char8_t* label;    // shown at the category prompt
  const char8_t* grammar;  // what its sentences practise, shown before a pass in live practice
};

// Every category in key order, the lesson file's included: a category's index here is its slot
// in the lesson tables. The category prompt is made from this table, and only its keys pick a
// category. A lesson file names its own grammar, in its label.
inline constexpr CategoryName category_names[external_category + 1] = {
    {'0', u8"主語", u8"総称の we・you・they、形式主語 it、強調構文、無生物主語"},
    {'1', u8"代名詞", u8"that of、one と the other、some と others、前者と後者"},
    {'2', u8"動詞", u8"動名詞を使った慣用表現"},
    {'3', u8"比較文", u8"as ～ as、倍数表現、no more ～ than、the＋比較級"},
    {'4', u8"不定詞", u8"疑問詞＋to、have only to、had better、be to、独立不定詞"},
    {'5', u8"時間文", u8"as soon as、no sooner ～ than、hardly ～ when、as long as"},
    {'6', u8"譲歩文", u8"形容詞＋as、whether ～ or、no matter ～、複合関係詞、if any"},
    {'7', u8"条件文", u8"命令文＋and／or、仮定法、but for、I wish、as if"},
    {'8', u8"述語", u8"may well、would rather、used to、助動詞＋have＋過去分詞"},
    {'9', u8"関係詞", u8"what、such ～ as、as is often the case、複合関係詞"},
    {'a', u8"結果文", u8"enough to、so ～ that、too ～ to、only to、never to"},
    {'b', u8"目的文", u8"so as to、so that、lest ～ should、in order to"},
    {'c', u8"目的語", u8"形式目的語 it、I wonder"},
    {'d', u8"特殊文", u8"倒置・省略・共通関係"},
    {'e', u8"補語", u8"look＋形容詞、知覚動詞・使役動詞＋目的語＋補語"},
    {'f', u8"分詞文", u8"分詞構文、独立分詞構文、with＋目的語＋分詞"},
    {'g', u8"動名詞", u8"feel like、look forward to、cannot help など動名詞の慣用表現"},
    {'h', u8"否定文", u8"部分否定、not ～ but、far from、anything but など否定の表現"},
    {'i', u8"外部文章", nullptr},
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
