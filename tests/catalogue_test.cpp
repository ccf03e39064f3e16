/*
 * Checks the built-in sentence catalogue against fixed expectations. One test compares each
 * category's size and first triple with a table, and runs every triple through character and
 * spelling checks. Others require the romaji rows to contain certain marks, require the code page
 * 932 source tables to hold the same sentences with zero padding, and forbid any text from
 * repeating across categories. Category 2 is the one exception, since it shares category 16's
 * storage.
 */
#include "corpus/catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "encoding/cp932.h"
#include "test_support.h"

namespace gt {
namespace {

// Reinterprets the UTF-8 bytes as char without changing them, so they compare as std::string and
// print in failure messages.
std::string text(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

struct Expected {
  int count;
  Triple example;  // row 0
};

// The example triple of each category, and its size.
const Expected expected[builtin_categories] = {
    {24,
     {u8"去年は雪が多かった。", u8"kyonennhayukigaookatta.", u8"We had a lot of snow last year."}},
    {11,
     {u8"東京の人口は大阪の人口よりずっと多い。",
      u8"toukyounojinnkouhaoosakanojinnkouyorizuttoooi.",
      u8"The population of Tokyo is much larger than that of Osaka."}},
    {11,
     {u8"私が彼の部屋に入ったとき、彼はまさに何か隠そうとしていた。",
      u8"watashigakarenoheyanihaittatoki,karehamasaninanikakakusoutoshiteita.",
      u8"He was on the point of hiding something when I entered his room."}},
    {24,
     {u8"人間にとって水は空気と同じくらい貴重だ。",
      u8"ninngennnitottemizuhakuukitoonajikuraikityouda.",
      u8"Water is as precious as air to human beings."}},
    {17,
     {u8"どこでバスに乗ったらよいのかわからなかった。",
      u8"dokodebasuninottarayoinokawakaranakatta.", u8"I didn't know where to get on the bus."}},
    {8,
     {u8"事故が発生するとすぐに、パトカーが現場に急行した。",
      u8"jikogahasseisurutosuguni,patoka-gagennbanikyuukoushita.",
      u8"As soon as the accident occurred, a police car rushed to the scene."}},
    {15,
     {u8"無情な男だったけれど、彼の目は涙でいっぱいになった。",
      u8"mujounaotokodattakeredo,karenomehanamidadeippaininatta.",
      u8"Hard-hearted as he was, his eyes filled with tears."}},
    {14,
     {u8"すぐ出発しなさい。そうすれば彼に追いつきますよ。",
      u8"sugusyuppatushinasai.sousurebakarenioitukimasuyo.",
      u8"Start at once, and you will catch up with him."}},
    {16,
     {u8"彼は罰せられるべきだと君が言うのも当然だ。",
      u8"karehabasserarerubekidatokimigaiunomotouzennda.",
      u8"You may well say that he should be punished."}},
    {23,
     {u8"君は彼女の助言に従いさえすればよい。", u8"kimihakanojonojogennnishitagaisaesurebayoi.",
      u8"All that you have to do is to follow her advice."}},
    {11,
     {u8"彼女は奨学金が得られるほどまじめで頭もよい。",
      u8"kanojohasyougakukinngaerareruhodomajimedeatamamoyoi.",
      u8"She is diligent and smart enough to win a scholarship."}},
    {4,
     {u8"彼女は月の光を楽しむために電灯を消した。",
      u8"kanojohatukinohikariwotanoshimutamenidenntouwokeshita.",
      u8"She turned off the lights so as to enjoy the moonlight."}},
    {6,
     {u8"彼女を説得するのは難しいとわかった。", u8"kanojowosettokusurunohamuzukashiitowakatta.",
      u8"I found it difficult to convince her."}},
    {7,
     {u8"息子が無事に戻ったとき、彼女の喜びは大変なものだった。",
      u8"musukogabujinimodottatoki,kanojonoyorokobihataihennnamonodatta.",
      u8"Great was her joy when her son returned safely."}},
    {12,
     {u8"彼女はその手紙を読んでいたとき悲しそうな顔だった。",
      u8"kanojohasonotegamiwoyonndeitatokikanashisounakaodatta.",
      u8"When she was reading the letter, she looked sad."}},
    {11,
     {u8"私の肩を軽くたたいて、彼は私の助力に感謝した。",
      u8"watashinokatawokarukutataite,karehawatashinojoryokunikannsyashita.",
      u8"Patting me on the shoulder, he thanked me for helping him."}},
    {11,
     {u8"私が彼の部屋に入ったとき、彼はまさに何か隠そうとしていた。",
      u8"watashigakarenoheyanihaittatoki,karehamasaninanikakakusoutoshiteita.",
      u8"He was on the point of hiding something when I entered his room."}},
    {24,
     {u8"１００歳まで生きる人は極めて少ない。", u8"100saimadeikiruhitohakiwametesukunai.",
      u8"Very few people live to be a hundred years old."}},
};

// Allows CJK ideographs, hiragana, katakana, the long-vowel mark, the Japanese full stop and
// comma, the iteration mark, full-width digits and capitals, and full-width parentheses and corner
// brackets.
bool japanese_char(char32_t c) {
  return (c >= U'\u4E00' && c <= U'\u9FFF') || (c >= U'ぁ' && c <= U'ゖ') ||
         (c >= U'ァ' && c <= U'ヶ') || c == U'ー' || c == U'。' || c == U'、' || c == U'々' ||
         (c >= U'０' && c <= U'９') || (c >= U'Ａ' && c <= U'Ｚ') || c == U'（' || c == U'）' ||
         c == U'「' || c == U'」';
}

// Romaji rows are all lower case with no blanks; only digits and these marks are allowed besides
// letters.
bool romaji_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr(".,-()[]", c);
}

// English allows blanks, capitals, digits and the marks listed, apostrophe and equals sign among
// them.
bool english_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr(" .,?'-=", c);
}

// Problems of one triple, as readable text; empty when it is sound.
std::string triple_faults(const Triple& t) {
  // Problems are appended rather than returned at the first, so one failure lists every fault of
  // the triple.
  std::string faults;
  const std::string ja = text(t.japanese);
  const std::string ro = text(t.romaji);
  const std::string en = text(t.english);
  for (std::size_t k = 0; k < ja.size();) {
    const Utf8Char c = next_utf8(ja.data() + k, ja.size() - k);
    // Returns at once, because a zero length would never advance k.
    if (c.length == 0) return faults + " Japanese: invalid UTF-8;";
    const int code = encode_cp932(c.cp);
    // Code below 0x100 covers both single-byte codes and characters code page 932 lacks
    // (negative), so every allowed Japanese character is double-byte.
    if (!japanese_char(c.cp) || code < 0x100)
      faults += " Japanese: not allowed: " + ja.substr(k, c.length) + ";";
    k += static_cast<std::size_t>(c.length);
  }
  if (ja.empty() || ro.empty() || en.empty()) faults += " incomplete triple;";
  for (char c : ro)
    if (!romaji_char(c)) faults += std::string(" romaji: not allowed: '") + c + "';";
  // The catalogue's own spellings: shi, ti, tu, hu, ji, sya, tya; never c, l, q, x or v.
  for (const char* wrong :
       {"c", "l", "q", "x", "v", "si", "zi", "tsu", "fu", "sha", "shu", "sho", "she"})
    if (ro.find(wrong) != std::string::npos)
      faults += std::string(" romaji: spelling '") + wrong + "';";
  for (char c : en)
    if (!english_char(c)) faults += std::string(" English: not allowed: '") + c + "';";
  // The English checks are about spacing: no blank at either end, no double blank, no blank before
  // a comma.
  if (!en.empty() && (en.front() == ' ' || en.back() == ' '))
    faults += " English: blank at an end;";
  if (en.find("  ") != std::string::npos) faults += " English: two blanks;";
  if (en.find(" ,") != std::string::npos) faults += " English: blank before a comma;";
  for (std::size_t k = 0; k < en.size(); ++k) {
    const char after = k + 1 < en.size() ? en[k + 1] : '\0';
    // At the last character `after` is NUL, so a comma that ends the English is reported too.
    if (en[k] == ',' && after != ' ') faults += " English: no blank after a comma;";
    // A capital straight after a full stop or question mark starts a second sentence.
    if ((en[k] == '.' || en[k] == '?') && after >= 'A' && after <= 'Z')
      faults += " English: no blank between sentences;";
  }
  return faults;
}

// ASSERT rather than EXPECT on the count stops the test before row 0 is read from a category of
// the wrong size.
TEST(Catalogue, EveryCategoryAndEveryTriple) {
  for (int c = 0; c < builtin_categories; ++c) {
    const Category& category = catalogue[c];
    const Expected& want = expected[c];
    SCOPED_TRACE("category " + std::to_string(c));
    ASSERT_EQ(static_cast<int>(category.sentences.size()), want.count);
    const Triple& first = category.sentences[0];
    EXPECT_EQ(text(first.japanese), text(want.example.japanese));
    EXPECT_EQ(text(first.romaji), text(want.example.romaji));
    EXPECT_EQ(text(first.english), text(want.example.english));
    // The Japanese is streamed in, so a failure names the sentence at fault.
    for (const Triple& t : category.sentences) EXPECT_EQ(triple_faults(t), "") << text(t.japanese);
  }
}

// Typing the whole catalogue is how the drill is tried on real rows, so the catalogue must keep
// rows that hold every kind of mark a romaji row has besides kana: digits, a long-vowel dash, a
// comma and a second sentence after a full stop. No sentence needs parentheses any more; the
// matcher's own rows try them.
TEST(Catalogue, RomajiRowsHoldEveryMark) {
  // Each mark must occur in at least one romaji row of the whole catalogue, not in every row.
  for (const char* mark : {"0", "-", ",", "."}) {
    bool found = false;
    for (const Category& category : catalogue)
      for (const Triple& t : category.sentences)
        found = found || text(t.romaji).find(mark) != std::string::npos;
    EXPECT_TRUE(found) << mark;
  }
  bool two_sentences = false;
  for (const Category& category : catalogue)
    for (const Triple& t : category.sentences) {
      const std::string romaji = text(t.romaji);
      two_sentences = two_sentences || romaji.find('.') + 1 < romaji.size();
    }
  EXPECT_TRUE(two_sentences);
}

// Rows past a category's size must be all zero in all three tables; rows within it must match the
// catalogue.
TEST(Catalogue, SourceTablesHoldTheSentencesInCodePage932) {
  const Row zero = {};
  for (int c = 0; c < builtin_categories; ++c) {
    const std::span<const Triple> sentences = catalogue[c].sentences;
    const SourceCategory& source = source_tables[c];
    for (int r = 0; r < model_rows; ++r) {
      SCOPED_TRACE("category " + std::to_string(c) + " row " + std::to_string(r));
      if (r >= static_cast<int>(sentences.size())) {
        EXPECT_EQ(std::memcmp(source.model->row[r], zero, row_bytes), 0);
        EXPECT_EQ(std::memcmp(source.romaji->row[r], zero, row_bytes), 0);
        EXPECT_EQ(std::memcmp(source.english->row[r], zero, row_bytes), 0);
        continue;
      }
      const std::string japanese = test::sjis(sentences[r].japanese);
      // Compared as hex, so a mismatch shows the bytes that differ.
      EXPECT_EQ(test::hex(source.model->row[r]), test::hex(japanese));
      // Steps two bytes at a time, which holds because every Japanese character was required to be
      // double-byte.
      for (std::size_t k = 0; k < japanese.size(); k += 2)
        EXPECT_TRUE(is_lead_byte(static_cast<unsigned char>(japanese[k]))) << "double-byte only";
      EXPECT_EQ(std::string(source.romaji->row[r]), text(sentences[r].romaji));
      EXPECT_EQ(std::string(source.english->row[r]), text(sentences[r].english));
      for (const Row* row :
           {&source.model->row[r], &source.romaji->row[r], &source.english->row[r]}) {
        const std::size_t n = std::strlen(*row);
        // The rest of each fixed-size row after its NUL must also be zero.
        EXPECT_EQ(std::memcmp(*row + n, zero, row_bytes - n), 0) << "zero after the NUL";
      }
    }
  }
}

TEST(Catalogue, NoSentenceRepeatsAcrossCategories) {
  std::map<std::string, int> seen;
  int texts = 0;
  for (int c = 0; c < builtin_categories; ++c) {
    if (c == 2) {  // the verb category shows the gerund sentences
      // Equal data() pointers show that category 2 shares category 16's sentences rather than
      // holding a copy, so its texts are skipped instead of being reported as repeats.
      EXPECT_EQ(catalogue[2].sentences.data(), catalogue[16].sentences.data());
      continue;
    }
    for (const Triple& t : catalogue[c].sentences) {
      for (const char8_t* s : {t.japanese, t.romaji, t.english}) {
        ++texts;
        // emplace fails for a text already seen, and it->second then names the category where it
        // first appeared.
        const auto [it, fresh] = seen.emplace(text(s), c);
        EXPECT_TRUE(fresh) << text(s) << " in categories " << it->second << " and " << c;
      }
    }
  }
  // The counts in `expected` sum to 249; leaving out category 2's 11 gives 238 sentences, and each
  // has three texts.
  EXPECT_EQ(texts, 238 * 3) << "249 sentences, 238 different ones";
}

}  // namespace
}  // namespace gt
