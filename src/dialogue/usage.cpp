/*
 * Builds the help text, the version text and the messages for a faulty command line. The help text
 * and the error labels are code page 932 constants made at compile time, and the accessors hand
 * out pointers into them. `usage_fault` builds a two-line message in a buffer the caller owns. The
 * first line is the program name, the label of the fault and the offending argument; the second
 * line points to `--help`.
 */
#include "dialogue/usage.h"

#include <cstring>

#include "console/error_text.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

// The Japanese help comes first and the English help follows, in one text. The whole text is
// converted from UTF-8 at compile time into a buffer of 4096 bytes.
constexpr auto usage = cp932<4096>(
    u8"使い方: grammar-typing [オプション]\n"
    u8"キーボードで練習するときは grammar-typing --live で始めてください。\n"
    u8"英文法の例文で、ローマ字と英語のタイピングを練習します。\n"
    u8"\n"
    u8"  -l, --live       キーを押すたびに確かめます。打つ文は1行に表示し、\n"
    u8"                   続けて間違えたキーは1回と数え、時間・速さ・正確さを\n"
    u8"                   表示し、間違えた文だけを練習し直せます\n"
    u8"                   （キーボードから入力するとき）\n"
    u8"  -r, --recall     瞬間英作文：日本語を見て英語を思い出して入力します。英文は\n"
    u8"                   入力するまで表示しません（Tab でヒント、Esc で答え）。\n"
    u8"                   キーボードから入力するときだけ使えます\n"
    u8"      --shuffle    文の順番を毎回変えます\n"
    u8"      --log FILE   練習のたびに記録を一行、FILE に追加します（タブ区切り、UTF-8）\n"
    u8"      --review     間違えた文のうち、復習の日が来たものを練習します\n"
    u8"                   （古いものから24文まで。--recall と一緒なら、\n"
    u8"                   思い出せなかった文）\n"
    u8"      --progress [FILE...]\n"
    u8"                   学習記録から、レッスンごとの成績・推移・よくある\n"
    u8"                   ミス・復習の予定を表示します（FILE を並べると、\n"
    u8"                   一人一行とクラスの合計）\n"
    u8"      --record FILE\n"
    u8"                   学習記録を FILE に残します（--live、--recall、\n"
    u8"                   --review のときは、指定がなくても決まった場所に残します）\n"
    u8"      --no-record  学習記録を残しません\n"
    u8"      --name NAME  学習記録の名前（共用のパソコンでは、一人ずつ別の\n"
    u8"                   記録になります）\n"
    u8"  -h, --help       この説明を表示します\n"
    u8"      --version    版を表示します\n"
    u8"\n"
    u8"終わるには、最後の「もう一度、練習しますか？」で N を押します。\n"
    u8"途中でやめるには Ctrl-D（Windows では Ctrl-Z）。\n"
    u8"説明は man grammar-typing、レッスンの作り方は lesson-guide.ja にあります。\n"
    u8"\n"
    u8"Usage: grammar-typing [OPTION]...\n"
    u8"At a keyboard, start it as grammar-typing --live.\n"
    u8"Typing practice on English grammar example sentences: the romaji, the English, or both.\n"
    u8"\n"
    u8"  -l, --live       check every key as it is pressed, with the text on one line\n"
    u8"                   and a run of wrong keys as one miss; show the time, speed and\n"
    u8"                   accuracy, and offer the missed sentences again (when typed at\n"
    u8"                   a terminal)\n"
    u8"  -r, --recall     recall practice: see the Japanese, type the English from\n"
    u8"                   memory; it is not shown before it is typed (Tab: a hint,\n"
    u8"                   Esc: the answer); at a terminal only\n"
    u8"      --shuffle    take the sentences in a new random order in each pass\n"
    u8"      --log FILE   append one line per pass to FILE (tab-separated, UTF-8)\n"
    u8"      --review     practise the missed sentences that are due again, the\n"
    u8"                   oldest first (24 at most; with --recall, those not recalled)\n"
    u8"      --progress [FILE...]\n"
    u8"                   show the learner's record: each lesson's figures, the\n"
    u8"                   trend, frequent slips, what is due (several FILEs: a line\n"
    u8"                   per learner and the class's totals)\n"
    u8"      --record FILE\n"
    u8"                   keep the learner's record in FILE (with --live, --recall or\n"
    u8"                   --review it is kept in its usual place without one)\n"
    u8"      --no-record  keep no record\n"
    u8"      --name NAME  the learner's name in the record (on a shared account, a\n"
    u8"                   record of their own)\n"
    u8"  -h, --help       show this help\n"
    u8"      --version    show the version\n"
    u8"\n"
    u8"To quit, answer N at the last retry prompt, or press Ctrl-D (Windows: Ctrl-Z).\n"
    u8"More in man grammar-typing; how to write a lesson in lesson-guide.ja.\n");

// The first line is what scripts read the version from; the copyright and the licence follow.
constexpr char version[] =
    "grammar-typing " GT_VERSION
    "\nCopyright (c) 2026 The grammar-typing developers"
    "\nMIT License: free to use, copy, change and share, with no warranty.\n";

// Each label gives the Japanese and then the English in parentheses, and has no line end.
// `usage_fault` appends the argument straight after the label.
constexpr auto unknown_option = error_text(u8"知らないオプションです (unknown option): ");
constexpr auto missing_argument = error_text(u8"ファイル名がありません (missing file name): ");
constexpr auto missing_name = error_text(u8"名前がありません (missing name): ");
constexpr auto conflicting_options =
    error_text(u8"一緒には使えないオプションです (options that contradict each other): ");
constexpr auto unexpected_argument =
    error_text(u8"このオプションは値を取りません (takes no value): ");
constexpr auto extra_argument = error_text(u8"余分な引数です (unexpected argument): ");
// This message and `see_help` are whole lines with their own line end, unlike the labels above.
constexpr auto recall_needs_terminal =
    error_text(u8"grammar-typing: --recall は端末でのみ使えます (--recall needs a terminal).\n");
constexpr auto see_help =
    error_text(u8"使い方は grammar-typing --help で見られます (see grammar-typing --help).\n");

}  // namespace

// Each of these accessors returns a pointer into a constant built at compile time, so the caller
// neither frees it nor copies it to keep it.
const char* usage_text() { return usage.c_str(); }

const char* version_text() { return version; }

const char* recall_needs_terminal_text() { return recall_needs_terminal.c_str(); }

// Fills `message` and returns it, so the caller can print the result of the call directly. Every
// write is bounded by `usage_fault_bytes`, and the text is always terminated.
const char* usage_fault(const Options& options, char (&message)[usage_fault_bytes]) {
  std::size_t n = 0;
  // Copies until the text ends or only one byte is left. An overlong text is cut short silently,
  // and the last byte is always left for the terminator.
  auto put = [&](const char* text) {
    for (; *text != '\0' && n + 1 < usage_fault_bytes; ++text) message[n++] = *text;
  };
  put("grammar-typing: ");
  switch (options.fault) {
    // A fault of `none` gets the unknown-option label, so the message always names some fault.
    case Options::Fault::unknown_option:
    case Options::Fault::none:
      put(unknown_option.c_str());
      break;
    case Options::Fault::missing_argument:
      put(missing_argument.c_str());
      break;
    case Options::Fault::missing_name:
      put(missing_name.c_str());
      break;
    case Options::Fault::conflicting_options:
      put(conflicting_options.c_str());
      break;
    case Options::Fault::unexpected_argument:
      put(unexpected_argument.c_str());
      break;
    case Options::Fault::extra_argument:
      put(extra_argument.c_str());
      break;
  }
  // Room is kept for the line end and the second line.
  const std::size_t argument_room = usage_fault_bytes - 256;
  // The argument may take only the bytes up to `argument_room`, which keeps 256 bytes for the line
  // end and the help line. A null argument is written as an empty name. The byte count that
  // `name_for_error` returns moves `n` past what it wrote.
  n += name_for_error(options.argument != nullptr ? options.argument : "", message + n,
                      argument_room - n);
  put("\n");
  put(see_help.c_str());
  // `put` stops at `n = usage_fault_bytes - 1` at the latest, so this final terminator lands
  // inside the buffer.
  message[n] = '\0';
  return message;
}

}  // namespace gt
