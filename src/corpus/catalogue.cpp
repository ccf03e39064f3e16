// The built-in catalogue and the source tables made from it.
//
// To add or change a sentence, edit the stanza in catalogue/NN_name.inc: three u8 literals,
// Japanese, romaji, English (see catalogue/README.md for the conventions). The build converts
// every text to code page 932 here; the catalogue test checks counts, repertoires, spacing,
// repeats and the example triples.
#include "corpus/catalogue.h"

#include "encoding/cp932.h"

namespace gt {

namespace {

// Each array takes its stanzas from one .inc file, and its length is fixed by the stanza count.
// Its position in catalogue below, not its file number, decides which key it serves.
constexpr Triple subject[] = {
#include "corpus/catalogue/00_subject.inc"
};
constexpr Triple pronoun[] = {
#include "corpus/catalogue/01_pronoun.inc"
};
constexpr Triple comparison[] = {
#include "corpus/catalogue/03_comparison.inc"
};
constexpr Triple infinitive[] = {
#include "corpus/catalogue/04_infinitive.inc"
};
constexpr Triple time[] = {
#include "corpus/catalogue/05_time.inc"
};
constexpr Triple concession[] = {
#include "corpus/catalogue/06_concession.inc"
};
constexpr Triple condition[] = {
#include "corpus/catalogue/07_condition.inc"
};
constexpr Triple predicate[] = {
#include "corpus/catalogue/08_predicate.inc"
};
constexpr Triple relative[] = {
#include "corpus/catalogue/09_relative.inc"
};
constexpr Triple result[] = {
#include "corpus/catalogue/10_result.inc"
};
constexpr Triple purpose[] = {
#include "corpus/catalogue/11_purpose.inc"
};
constexpr Triple object[] = {
#include "corpus/catalogue/12_object.inc"
};
constexpr Triple special[] = {
#include "corpus/catalogue/13_special.inc"
};
constexpr Triple complement[] = {
#include "corpus/catalogue/14_complement.inc"
};
constexpr Triple participle[] = {
#include "corpus/catalogue/15_participle.inc"
};
constexpr Triple gerund[] = {
#include "corpus/catalogue/16_gerund.inc"
};
constexpr Triple negation[] = {
#include "corpus/catalogue/17_negation.inc"
};

// Counts code units up to the terminating u8'\0'. It is constexpr so the consteval source_table
// can call it. An empty text gives 0, which source_table rejects.
constexpr std::size_t text_length(const char8_t* text) {
  std::size_t n = 0;
  while (text[n] != u8'\0') ++n;
  return n;
}

// A failed conversion is a throw in a constant evaluation: a compile error that points here.
consteval SourceTable source_table(std::span<const Triple> sentences,
                                   const char8_t* Triple::*text) {
  // Checked before the loop so that table.row[r] never indexes past the last row.
  if (sentences.size() > model_rows) throw "a category holds at most 24 sentences";
  // Value-initialised, so every row after the last sentence stays all zero. Any unused bytes after
  // a converted text are also zero, which ends the text.
  SourceTable table{};
  for (std::size_t r = 0; r < sentences.size(); ++r) {
    // The member pointer picks japanese, romaji or english, so this one function makes all three
    // tables of a category.
    const char8_t* utf8 = sentences[r].*text;
    const std::size_t n = text_length(utf8);
    if (n == 0) throw "an empty catalogue text";
    // Converts into row r with at most max_text_bytes written. The status alone decides success.
    const Utf8Result converted = utf8_to_cp932(utf8, n, table.row[r], max_text_bytes);
    if (converted.status == Utf8Status::too_long) throw "a catalogue text over 99 bytes";
    // Covers every status other than ok and too_long, such as a character the code page cannot map
    // or bytes that are not valid UTF-8.
    if (converted.status != Utf8Status::ok) throw "a catalogue text code page 932 cannot hold";
  }
  return table;
}

}  // namespace

// Index order must match category_names, since an index is also a lesson-table slot. Putting
// gerund at index 2 makes key '2' practise the same sentences as key 'g'.
constexpr Category catalogue[builtin_categories] = {
    {subject},    {pronoun},   {gerund},     {comparison}, {infinitive}, {time},
    {concession}, {condition}, {predicate},  {relative},   {result},     {purpose},
    {object},     {special},   {complement}, {participle}, {gerund},     {negation},
};

// Defines model<c>, romaji<c> and english<c> as constexpr, so any conversion failure in category c
// stops the build at that invocation.
#define GT_SOURCE_TABLES(c)                                                                 \
  constexpr SourceTable model##c = source_table(catalogue[c].sentences, &Triple::japanese); \
  constexpr SourceTable romaji##c = source_table(catalogue[c].sentences, &Triple::romaji);  \
  constexpr SourceTable english##c = source_table(catalogue[c].sentences, &Triple::english);

// One invocation per built-in index, 0 to 17. A new category needs a line here and an entry in
// source_tables, in the same order.
GT_SOURCE_TABLES(0)
GT_SOURCE_TABLES(1)
GT_SOURCE_TABLES(2)
GT_SOURCE_TABLES(3)
GT_SOURCE_TABLES(4)
GT_SOURCE_TABLES(5)
GT_SOURCE_TABLES(6)
GT_SOURCE_TABLES(7)
GT_SOURCE_TABLES(8)
GT_SOURCE_TABLES(9)
GT_SOURCE_TABLES(10)
GT_SOURCE_TABLES(11)
GT_SOURCE_TABLES(12)
GT_SOURCE_TABLES(13)
GT_SOURCE_TABLES(14)
GT_SOURCE_TABLES(15)
GT_SOURCE_TABLES(16)
GT_SOURCE_TABLES(17)

#undef GT_SOURCE_TABLES

const SourceCategory source_tables[builtin_categories] = {
    {&model0, &romaji0, &english0},    {&model1, &romaji1, &english1},
    {&model2, &romaji2, &english2},    {&model3, &romaji3, &english3},
    {&model4, &romaji4, &english4},    {&model5, &romaji5, &english5},
    {&model6, &romaji6, &english6},    {&model7, &romaji7, &english7},
    {&model8, &romaji8, &english8},    {&model9, &romaji9, &english9},
    {&model10, &romaji10, &english10}, {&model11, &romaji11, &english11},
    {&model12, &romaji12, &english12}, {&model13, &romaji13, &english13},
    {&model14, &romaji14, &english14}, {&model15, &romaji15, &english15},
    {&model16, &romaji16, &english16}, {&model17, &romaji17, &english17},
};

}  // namespace gt
