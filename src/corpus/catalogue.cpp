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

constexpr std::size_t text_length(const char8_t* text) {
  std::size_t n = 0;
  while (text[n] != u8'\0') ++n;
  return n;
}

// A failed conversion is a throw in a constant evaluation: a compile error that points here.
template <std::size_t N>
consteval SourceTable source_table(const Triple (&sentences)[N], const char8_t* Triple::*text) {
  static_assert(N <= model_rows, "a category holds at most 24 sentences");
  SourceTable table{};
  for (std::size_t r = 0; r < N; ++r) {
    const char8_t* utf8 = sentences[r].*text;
    const std::size_t n = text_length(utf8);
    if (n == 0) throw "an empty catalogue text";
    const Utf8Result converted = utf8_to_cp932(utf8, n, table.row[r], max_text_bytes);
    if (converted.status == Utf8Status::too_long) throw "a catalogue text over 99 bytes";
    if (converted.status != Utf8Status::ok) throw "a catalogue text code page 932 cannot hold";
  }
  return table;
}

}  // namespace

#define GT_SOURCE_TABLES(c, sentences)                                                \
  extern constexpr SourceTable model##c = source_table(sentences, &Triple::japanese); \
  extern constexpr SourceTable type##c = source_table(sentences, &Triple::romaji);    \
  extern constexpr SourceTable english##c = source_table(sentences, &Triple::english);

GT_SOURCE_TABLES(0, subject)
GT_SOURCE_TABLES(1, pronoun)
GT_SOURCE_TABLES(2, gerund)  // the verb category practises the gerund sentences
GT_SOURCE_TABLES(3, comparison)
GT_SOURCE_TABLES(4, infinitive)
GT_SOURCE_TABLES(5, time)
GT_SOURCE_TABLES(6, concession)
GT_SOURCE_TABLES(7, condition)
GT_SOURCE_TABLES(8, predicate)
GT_SOURCE_TABLES(9, relative)
GT_SOURCE_TABLES(10, result)
GT_SOURCE_TABLES(11, purpose)
GT_SOURCE_TABLES(12, object)
GT_SOURCE_TABLES(13, special)
GT_SOURCE_TABLES(14, complement)
GT_SOURCE_TABLES(15, participle)
GT_SOURCE_TABLES(16, gerund)
GT_SOURCE_TABLES(17, negation)

#undef GT_SOURCE_TABLES

const SourceCategory source_tables[builtin_categories] = {
    {&model0, &type0, &english0},    {&model1, &type1, &english1},
    {&model2, &type2, &english2},    {&model3, &type3, &english3},
    {&model4, &type4, &english4},    {&model5, &type5, &english5},
    {&model6, &type6, &english6},    {&model7, &type7, &english7},
    {&model8, &type8, &english8},    {&model9, &type9, &english9},
    {&model10, &type10, &english10}, {&model11, &type11, &english11},
    {&model12, &type12, &english12}, {&model13, &type13, &english13},
    {&model14, &type14, &english14}, {&model15, &type15, &english15},
    {&model16, &type16, &english16}, {&model17, &type17, &english17},
};

const Category catalogue[builtin_categories] = {
    {subject},    {pronoun},   {gerund},     {comparison}, {infinitive}, {time},
    {concession}, {condition}, {predicate},  {relative},   {result},     {purpose},
    {object},     {special},   {complement}, {participle}, {gerund},     {negation},
};

}  // namespace gt
