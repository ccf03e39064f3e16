// Every text the program says, in code page 932, made at compile time from UTF-8.
#pragma once

#include <cstddef>

#include "corpus/catalogue.h"
#include "corpus/lesson_faults.h"
#include "encoding/cp932.h"

namespace gt::texts {

// ----------------------------------------------------------------------------------------------
// The practice pass

inline constexpr auto banner = cp932(u8"タイピングをはじめます。\n");
inline constexpr auto mode_prompt =
    cp932(u8"日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力\n");
inline constexpr auto category_prompt = cp932(u8"文法の分野を選択してください？\n");
inline constexpr auto ready_prompt = cp932(u8"準備がよければ何かにキーを押してください\n");
inline constexpr auto miss_label = cp932(u8"誤入力数");
inline constexpr auto retry_prompt = cp932(u8"もう一度、練習しますか？(Y/N)");

// Live practice: the retry prompt after a pass with a miss, which offers those sentences again,
// and the figures line before the result line: 時間 1分05秒　速さ 182打/分　正確さ 96.4%
inline constexpr auto retry_missed_prompt =
    cp932(u8"もう一度、練習しますか？(Y/N/M＝間違えた文だけ)");
inline constexpr auto time_label = cp932(u8"時間 ");
inline constexpr auto minutes_unit = cp932(u8"分");
inline constexpr auto seconds_unit = cp932(u8"秒");
inline constexpr auto speed_label = cp932(u8"　速さ ");
inline constexpr auto speed_unit = cp932(u8"打/分");
inline constexpr auto accuracy_label = cp932(u8"　正確さ ");

// Recall practice: the line before a pass's first sentence, and the figures line after it:
// 想起 18/24文　ヒント 9語　ミス 12　時間 6分40秒　速さ 95打/分
inline constexpr auto recall_keys =
    cp932(u8"英文を思い出して入力してください。Tab：ヒント（ミスなし）　Esc：答えを表示\n");
inline constexpr auto recall_label = cp932(u8"想起 ");
inline constexpr auto sentences_unit = cp932(u8"文");
inline constexpr auto hints_label = cp932(u8"　ヒント ");
inline constexpr auto words_unit = cp932(u8"語");
inline constexpr auto recall_misses_label = cp932(u8"　ミス ");
inline constexpr auto figures_gap = cp932(u8"　");

// "label(key),label(key),..." for categories first to last, then `end`.
consteval Cp932Text<160> category_list(int first, int last, const char8_t* end) {
  Cp932Text<160> list;
  std::size_t n = 0;
  auto append = [&](const char8_t* utf8) {
    std::size_t length = 0;
    while (utf8[length] != u8'\0') ++length;
    const Utf8Result r = utf8_to_cp932(utf8, length, list.bytes + n, sizeof list.bytes - 1 - n);
    if (r.status != Utf8Status::ok) throw "a category list that does not fit";
    n += r.written;
  };
  for (int c = first; c <= last; ++c) {
    if (c != first) append(u8",");
    append(category_names[c].label);
    const char8_t key[] = {u8'(', static_cast<char8_t>(category_names[c].key), u8')', u8'\0'};
    append(key);
  }
  append(end);
  return list;
}

// The two lists run on one screen line: "(9)" runs straight into "結果文".
inline constexpr auto category_list_digits = category_list(0, 9, u8"");
inline constexpr auto category_list_letters = category_list(10, external_category, u8"\n");

// Live practice: a key that a one-key prompt does not take is answered with one line naming the
// keys it takes, and then the prompt's last line again.
inline constexpr auto mode_keys = cp932(u8"0、1、2 のどれかのキーを押してください。\n");
inline constexpr auto retry_keys = cp932(u8"Y か N のキーを押してください。\n");
inline constexpr auto retry_missed_keys = cp932(u8"Y、N、M のどれかのキーを押してください。\n");

// "0～9、a～i のどれかのキーを押してください。": the category keys, each run of keys that follow
// one another in the code as its first and last.
consteval Cp932Text<96> category_keys_line() {
  Cp932Text<96> line;
  std::size_t n = 0;
  auto append = [&](const char8_t* utf8) {
    std::size_t length = 0;
    while (utf8[length] != u8'\0') ++length;
    const Utf8Result r = utf8_to_cp932(utf8, length, line.bytes + n, sizeof line.bytes - 1 - n);
    if (r.status != Utf8Status::ok) throw "a line of category keys that does not fit";
    n += r.written;
  };
  for (int c = 0; c <= external_category;) {
    int last = c;
    while (last < external_category && category_names[last + 1].key == category_names[last].key + 1)
      ++last;
    if (c != 0) append(u8"、");
    const char8_t first_key[] = {static_cast<char8_t>(category_names[c].key), u8'\0'};
    append(first_key);
    if (last > c) {
      const char8_t last_key[] = {static_cast<char8_t>(category_names[last].key), u8'\0'};
      append(u8"～");
      append(last_key);
    }
    c = last + 1;
  }
  append(u8" のどれかのキーを押してください。\n");
  return line;
}
inline constexpr auto category_keys = category_keys_line();

// Live practice: the line before a pass over a category that names what its sentences practise,
// 特殊文：倒置・省略・共通関係. A code page 932 character takes as many columns as it has bytes,
// and the line fits 78 of them.
struct GrammarLines {
  Cp932Text<80> line[builtin_categories];
};

consteval GrammarLines grammar_lines() {
  constexpr std::size_t line_columns = 78;
  GrammarLines lines;
  for (int c = 0; c < builtin_categories; ++c) {
    char* out = lines.line[c].bytes;
    std::size_t n = 0;
    for (const char8_t* utf8 : {category_names[c].label, u8"：", category_names[c].grammar}) {
      std::size_t length = 0;
      while (utf8[length] != u8'\0') ++length;
      const Utf8Result r = utf8_to_cp932(utf8, length, out + n, line_columns - n);
      if (r.status != Utf8Status::ok) throw "a grammar line wider than 78 columns";
      n += r.written;
    }
  }
  return lines;
}

inline constexpr GrammarLines category_grammar = grammar_lines();

// ----------------------------------------------------------------------------------------------
// The lesson file

inline constexpr auto library_list = cp932(u8"レッスン一覧（番号か名前で選べます）：");
inline constexpr auto file_prompt = cp932(u8"ファイル名を入れて下さい。:");
// Live practice: after a lesson file's fault line, before its name is asked for again.
inline constexpr auto file_again =
    cp932(u8"別のファイル名を入れてください。Enter だけなら分野の選択に戻ります。\n");

// A fault line: ファイル「name」の12行目：fault (the line where there is one).
inline constexpr auto file_open = cp932(u8"ファイル「");
inline constexpr auto file_close = cp932(u8"」");
inline constexpr auto line_open = cp932(u8"の");
inline constexpr auto line_close = cp932(u8"行目");
inline constexpr auto colon = cp932(u8"：");

struct FaultText {
  LessonFault fault;
  Cp932Text<128> text;
};

inline constexpr FaultText fault_texts[] = {
    {LessonFault::cannot_open, cp932<128>(u8"開けません。")},
    {LessonFault::not_a_file,
     cp932<128>(u8"ファイルではありません。フォルダーや装置は読めません。")},
    {LessonFault::own_stream,
     cp932<128>(u8"このプログラムの標準入力か標準出力です。レッスンファイルではありません。")},
    {LessonFault::name_too_long, cp932<128>(u8"ファイル名が長すぎます。")},
    {LessonFault::nul_in_name, cp932<128>(u8"ファイル名にＮＵＬ文字があります。")},
    {LessonFault::too_large, cp932<128>(u8"大きすぎます。レッスンファイルではないようです。")},
    {LessonFault::read_error, cp932<128>(u8"ここから先が読み込めませんでした。")},
    {LessonFault::utf16_without_mark,
     cp932<128>(
         u8"ＵＴＦ－１６のファイルのようです。ＵＴＦ－８かシフトＪＩＳで保存し直してください。")},
    {LessonFault::invalid_utf16, cp932<128>(u8"ＵＴＦ－１６として読めない文字があります。")},
    {LessonFault::no_japanese, cp932<128>(u8"日本語の文がありません。")},
    {LessonFault::too_many_rows, cp932<128>(u8"日本語の文は２４行までです。")},
    {LessonFault::overlong_row, cp932<128>(u8"１行は９９バイトまでです。")},
    {LessonFault::empty_japanese_row, cp932<128>(u8"日本語の行が空です。")},
    {LessonFault::romaji_count, cp932<128>(u8"ローマ字の行数が日本語の行数と違います。")},
    {LessonFault::english_count, cp932<128>(u8"英語の行数が日本語の行数と違います。")},
    {LessonFault::missing_romaji, cp932<128>(u8"ローマ字の段落がありません。")},
    {LessonFault::missing_english, cp932<128>(u8"英語の段落がありません。")},
    {LessonFault::unmappable, cp932<128>(u8"シフトＪＩＳで表せない文字があります。")},
    {LessonFault::invalid_utf8, cp932<128>(u8"ＵＴＦ－８として読めない文字があります。")},
    {LessonFault::invalid_cp932, cp932<128>(u8"シフトＪＩＳとして読めない文字があります。")},
    {LessonFault::utf8_row,
     cp932<128>(u8"この行だけＵＴＦ－８です。ファイル全体を同じ文字コードで保存してください。")},
    {LessonFault::euc_jp,
     cp932<128>(
         u8"ＥＵＣ－ＪＰのファイルのようです。ＵＴＦ－８かシフトＪＩＳで保存し直してください。")},
    {LessonFault::nul_byte, cp932<128>(u8"ＮＵＬ文字があります。")},
    {LessonFault::control_char, cp932<128>(u8"制御文字があります。")},
    {LessonFault::extra_lines, cp932<128>(u8"英語の段落のあとに余分な行があります。")},
    {LessonFault::untypeable,
     cp932<128>(u8"ローマ字と英語の行に使えるのは半角の英数字と記号だけです。")},
};

constexpr bool every_fault_has_one_text() {
  for (int f = static_cast<int>(LessonFault::cannot_open);
       f <= static_cast<int>(LessonFault::untypeable); ++f) {
    int texts = 0;
    for (const FaultText& t : fault_texts) texts += static_cast<int>(t.fault) == f ? 1 : 0;
    if (texts != 1) return false;
  }
  return true;
}
static_assert(every_fault_has_one_text(), "a fault the learner would be told nothing of");

// The text of a fault; empty for none.
constexpr const char* fault_text(LessonFault fault) {
  for (const FaultText& f : fault_texts) {
    if (f.fault == fault) return f.text.c_str();
  }
  return "";
}

}  // namespace gt::texts
