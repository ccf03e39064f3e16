// What the record says: the progress report, the review, the last-and-best line, and its lines
// on standard error; code page 932, made at compile time from UTF-8.
#pragma once

#include "console/error_text.h"
#include "console/journal.h"
#include "encoding/cp932.h"

namespace gt::record_texts {

// ----------------------------------------------------------------------------------------------
// --progress, one learner

inline constexpr auto title = cp932(u8"学習記録：");
// The as-of date is written between these two, giving a full-width parenthesis and 現在 ("as of").
inline constexpr auto as_of_open = cp932(u8"（");
inline constexpr auto as_of_close = cp932(u8" 現在）");
// Each label is followed by a number and then its unit; the sentences label begins with an
// ideographic space so the two figures stand apart on one line.
inline constexpr auto days_label = cp932(u8"練習した日 ");
inline constexpr auto days_unit = cp932(u8"日");
inline constexpr auto sentences_label = cp932(u8"　入力した文 ");
inline constexpr auto sentences_unit = cp932(u8"文");
// For a learner with no lines yet; it names the three options whose practice leaves a record.
inline constexpr auto nothing_yet =
    cp932(u8"まだ記録がありません。--live、--recall、--review で練習すると記録が残ります。\n");

// Column headings of the lesson table: lesson, input mode, passes, sentences, last, personal best,
// recall.
inline constexpr auto lesson_column = cp932(u8"分野・レッスン");
inline constexpr auto mode_column = cp932(u8"入力");
inline constexpr auto passes_column = cp932(u8"回数");
inline constexpr auto count_column = cp932(u8"文数");
inline constexpr auto last_column = cp932(u8"前回");
inline constexpr auto best_column = cp932(u8"自己ベスト");
inline constexpr auto recall_column = cp932(u8"想起");
// Note under the table: last and best are the speed and accuracy of passes run through with
// --live.
inline constexpr auto figures_note =
    cp932(u8"（前回・自己ベストは --live で通して練習した回の速さと正確さ）\n");
inline constexpr auto no_figures = cp932(u8"―");
// Speed is shown in keystrokes per minute.
inline constexpr auto speed_unit = cp932(u8"打/分");

// The input mode and practice kind of a row of the table, by mode '0' '1' '2'.
inline constexpr Cp932Text<16> copy_modes[] = {cp932<16>(u8"ローマ字"), cp932<16>(u8"英語"),
                                               cp932<16>(u8"両方")};
// Recall shows the same word for modes '0' and '1' and "recall both" for '2'; each entry is sized
// to 16 bytes so that all three share one array type.
inline constexpr Cp932Text<16> recall_modes[] = {cp932<16>(u8"想起"), cp932<16>(u8"想起"),
                                                 cp932<16>(u8"両方想起")};
inline constexpr auto other_mode = cp932(u8"その他");

// Trend heading: one row per day practised, up to fourteen days.
inline constexpr auto trend_title = cp932(u8"最近の推移（練習した日ごと、最大14日）\n");
inline constexpr auto date_column = cp932(u8"日付");
inline constexpr auto accuracy_column = cp932(u8"正確さ");
inline constexpr auto speed_column = cp932(u8"速さ");

// Heading for the often-missed sentences; the three row names say which row held the misses.
inline constexpr auto missed_title = cp932(u8"よく間違える文\n");
inline constexpr auto times_unit = cp932(u8"回");
inline constexpr auto romaji_row = cp932(u8"ローマ字");
inline constexpr auto english_row = cp932(u8"英語");
inline constexpr auto recall_row = cp932(u8"想起");
inline constexpr auto ellipsis = cp932(u8"…");

// Slip heading: key wanted, arrow, key typed; slip_arrow carries its own blanks.
inline constexpr auto slips_title = cp932(u8"よくあるミス（打つべき字 → 打った字）\n");
inline constexpr auto blank_key = cp932(u8"空白");  // a blank in a slip, rather than \x20
inline constexpr auto slip_arrow = cp932(u8" → ");
inline constexpr auto advice_title = cp932(u8"アドバイス\n");
inline constexpr auto bullet = cp932(u8"・");
// By Suggestion.
inline constexpr Cp932Text<160> advice[] = {
    cp932<160>(u8"r と l を取り違えています。r は左手の人差し指、l は右手の薬指で打ちます。"),
    cp932<160>(u8"ts の後の u が抜けています。「つ」は tsu か tu です。"),
    cp932<160>(u8"文の最初は大文字です。Shift キーを押しながら打ちましょう。"),
    cp932<160>(u8"全角で打っています。日本語入力をオフにしましょう。"),
};

// 復習：今日 ローマ字 1文・英語 0文・想起 1文: by kind, as --review takes them; a sentence due in
// two kinds counts in each, so no total that would not add up.
inline constexpr auto due_today = cp932(u8"復習：今日 ローマ字 ");
inline constexpr auto due_english = cp932(u8"文・英語 ");
inline constexpr auto due_recall = cp932(u8"文・想起 ");
inline constexpr auto due_close = cp932(u8"文");
// Next due date and how many then, as 次は date に count.
inline constexpr auto next_due = cp932(u8"　次は ");
inline constexpr auto next_due_count = cp932(u8" に ");
// Reports that no sentence is waiting for review.
inline constexpr auto nothing_scheduled = cp932(u8"復習：待っている文はありません。\n");
// grammar-typing --live --review --name hanako で復習できます。 Live, as the learner practises.
inline constexpr auto review_hint_command = cp932(u8"grammar-typing --live --review");
inline constexpr auto review_hint = cp932(u8" で復習できます。");
inline constexpr auto review_recall_hint_command = cp932(u8"grammar-typing --review --recall");
inline constexpr auto review_recall_hint = cp932(u8" で想起を復習できます。");
// These lead-ins end with a line end, so the command follows on its own line.
inline constexpr auto review_hint_before = cp932(u8"次のように入力すると復習できます：\n");
inline constexpr auto review_recall_hint_before =
    cp932(u8"想起は、次のように入力すると復習できます：\n");

// ----------------------------------------------------------------------------------------------
// --progress, several learners

inline constexpr auto class_title = cp932(u8"クラスの記録（");
// Class heading: date, then the number of learners with 人.
inline constexpr auto class_count = cp932(u8" 現在、");
inline constexpr auto class_count_unit = cp932(u8"人）");
inline constexpr auto name_column = cp932(u8"名前");
inline constexpr auto days_column = cp932(u8"練習した日");
inline constexpr auto due_column = cp932(u8"復習");
inline constexpr auto last_day_column = cp932(u8"最後の練習");
inline constexpr auto class_total = cp932(u8"合計");
// Texts for a learner's file that is missing, is not a record, or is of a newer version.
inline constexpr auto file_missing = cp932(u8"ありません");
inline constexpr auto file_not_a_record = cp932(u8"記録ではありません");
inline constexpr auto file_newer = cp932(u8"新しい版の記録です");

// ----------------------------------------------------------------------------------------------
// Live practice: the last-and-best line after the figures line, and the review pass

inline constexpr auto last_label = cp932(u8"前回 ");
inline constexpr auto best_label = cp932(u8"　自己ベスト ");
// Starts with an ideographic space, so it follows the best figure directly.
inline constexpr auto new_best = cp932(u8"　自己ベスト更新！");

// write_nothing_due joins these three with a date written between the last two.
inline constexpr auto nothing_due = cp932(u8"今日、復習する文はありません。");
inline constexpr auto next_due_on = cp932(u8"次の復習は ");
inline constexpr auto next_due_end = cp932(u8" です。");
// write_review_heading follows this with the count and the sentences unit.
inline constexpr auto review_heading = cp932(u8"今日の復習：");
// write_review_source puts the source and the 1-based row between these three.
inline constexpr auto source_open = cp932(u8"［");
inline constexpr auto source_row = cp932(u8" の ");
inline constexpr auto source_row_unit = cp932(u8"番］");

// ----------------------------------------------------------------------------------------------
// Standard error: "grammar-typing: <text> (<english>): <name>" (journal.h: say_about_file), in the
// console's own encoding

inline constexpr auto no_folder =
    error_text(u8"grammar-typing: 学習記録のフォルダーを作れません。記録せずに練習します");
// No_folder and newer_record both end by saying practice goes on unrecorded; newer_record_unread
// says only that this version cannot read the record.
inline constexpr char no_folder_english[] =
    "cannot make the record's folder; practising unrecorded";
inline constexpr auto newer_record =
    error_text(u8"grammar-typing: 新しい版の学習記録です。記録せずに練習します");
inline constexpr char newer_record_english[] = "a record of a newer version; practising unrecorded";
inline constexpr auto newer_record_unread =
    error_text(u8"grammar-typing: 新しい版の学習記録です。この版では読めません");
inline constexpr char newer_record_unread_english[] =
    "a record of a newer version, which this version cannot read";
inline constexpr auto cannot_read = error_text(u8"grammar-typing: 学習記録を読めません");
inline constexpr char cannot_read_english[] = "cannot read the record";
inline constexpr auto not_a_record = error_text(u8"grammar-typing: 学習記録ではありません");
inline constexpr char not_a_record_english[] = "not a record";

inline constexpr auto cannot_open = error_text(u8"grammar-typing: 学習記録を開けません");
inline constexpr auto cannot_write = error_text(u8"grammar-typing: 学習記録に書き込めませんでした");
// Pairs each console-encoded message with its English: first for opening, then for writing.
inline constexpr JournalTexts journal_texts{cannot_open.c_str(), "cannot open the record",
                                            cannot_write.c_str(), "could not write the record"};

}  // namespace gt::record_texts
