#include "dialogue/usage.h"

#include <cstring>

#include "console/platform.h"
#include "encoding/cp932.h"
#include "encoding/shown_name.h"

namespace gt {

namespace {

constexpr auto usage = cp932<4096>(
    u8"使い方: grammar-typing [オプション]\n"
    u8"英文法の例文で、ローマ字と英語のタイピングを練習します。\n"
    u8"\n"
    u8"  -l, --live       キーを押すたびに確かめ、時間・速さ・正確さを表示し、間違えた文だけを\n"
    u8"                   練習し直せるようにします（キーボードから入力するとき）\n"
    u8"      --shuffle    文の順番を毎回変えます\n"
    u8"      --log FILE   練習のたびに記録を一行、FILE に追加します（タブ区切り、UTF-8）\n"
    u8"      --review     間違えた文を、復習の日が来たものから練習します（最大24文）\n"
    u8"      --progress [FILE...]\n"
    u8"                   学習記録から、レッスンごとの成績・推移・よくあるミス・復習の予定を\n"
    u8"                   表示します（FILE を複数並べると、一人一行とクラスの合計）\n"
    u8"      --record FILE  学習記録を FILE に残します（既定は --live・--review のとき\n"
    u8"                   ~/.local/share/grammar-typing/record.tsv、Windows は %APPDATA%）\n"
    u8"      --no-record  学習記録を残しません\n"
    u8"      --name NAME  学習記録の名前（共用のパソコンでは一人ずつ別の記録になります）\n"
    u8"  -h, --help       この説明を表示します\n"
    u8"      --version    版を表示します\n"
    u8"\n"
    u8"Usage: grammar-typing [OPTION]...\n"
    u8"Typing practice on English grammar example sentences: the romaji, the English, or both.\n"
    u8"\n"
    u8"  -l, --live       check every key as it is pressed; show the time, speed and accuracy,\n"
    u8"                   and offer the missed sentences again (when typed at a terminal)\n"
    u8"      --shuffle    take the sentences in a new random order in each pass\n"
    u8"      --log FILE   append one line per pass to FILE (tab-separated, UTF-8)\n"
    u8"      --review     practise the missed sentences that are due again (24 at most)\n"
    u8"      --progress [FILE...]\n"
    u8"                   show the record: each lesson's figures, the trend, frequent slips,\n"
    u8"                   what is due (several FILEs: a line per learner and the class's total)\n"
    u8"      --record FILE  keep the learner's record in FILE (by default, with --live or\n"
    u8"                   --review: ~/.local/share/grammar-typing/record.tsv, or %APPDATA%)\n"
    u8"      --no-record  keep no record\n"
    u8"      --name NAME  the learner's name in the record (a record of their own on a shared\n"
    u8"                   account)\n"
    u8"  -h, --help       show this help\n"
    u8"      --version    show the version\n");

// The first line is what scripts read the version from; the copyright and the licence follow.
constexpr char version[] =
    "grammar-typing " GT_VERSION
    "\nCopyright (c) 2026 The grammar-typing developers"
    "\nMIT License: free to use, copy, change and share, with no warranty.\n";

// Standard error's texts: UTF-8 where the console is UTF-8, code page 932 where it shows that.
struct ErrorText {
  const char8_t* utf8;
  Cp932Text<128> cp932;
};

#define GT_ERROR_TEXT(text) \
  ErrorText { text, cp932<128>(text) }

constexpr ErrorText unknown_option = GT_ERROR_TEXT(u8"知らないオプションです (unknown option): ");
constexpr ErrorText missing_argument =
    GT_ERROR_TEXT(u8"ファイル名がありません (missing file name): ");
constexpr ErrorText missing_name = GT_ERROR_TEXT(u8"名前がありません (missing name): ");
constexpr ErrorText conflicting_options =
    GT_ERROR_TEXT(u8"一緒には使えないオプションです (options that contradict each other): ");
constexpr ErrorText unexpected_argument =
    GT_ERROR_TEXT(u8"このオプションは値を取りません (takes no value): ");
constexpr ErrorText extra_argument = GT_ERROR_TEXT(u8"余分な引数です (unexpected argument): ");
constexpr ErrorText see_help =
    GT_ERROR_TEXT(u8"使い方は grammar-typing --help で見られます (see grammar-typing --help).\n");

#undef GT_ERROR_TEXT

const char* in_console_encoding(const ErrorText& text) {
  return GT_OUTPUT_UTF8 ? reinterpret_cast<const char*>(text.utf8) : text.cp932.c_str();
}

}  // namespace

const char* usage_text() { return usage.c_str(); }

const char* version_text() { return version; }

const char* usage_fault(const Options& options) {
  static char message[1024];
  std::size_t n = 0;
  auto put = [&](const char* text) {
    for (; *text != '\0' && n + 1 < sizeof message; ++text) message[n++] = *text;
  };
  put("grammar-typing: ");
  switch (options.fault) {
    case Options::Fault::unknown_option:
    case Options::Fault::none:
      put(in_console_encoding(unknown_option));
      break;
    case Options::Fault::missing_argument:
      put(in_console_encoding(missing_argument));
      break;
    case Options::Fault::missing_name:
      put(in_console_encoding(missing_name));
      break;
    case Options::Fault::conflicting_options:
      put(in_console_encoding(conflicting_options));
      break;
    case Options::Fault::unexpected_argument:
      put(in_console_encoding(unexpected_argument));
      break;
    case Options::Fault::extra_argument:
      put(in_console_encoding(extra_argument));
      break;
  }
  // The argument as the terminal can show it (a byte that is no printable character as \xNN);
  // room is kept for the line end and the second line.
  const TextEncoding shown_in = GT_OUTPUT_UTF8 ? TextEncoding::utf8 : TextEncoding::cp932;
  const TextEncoding given_in = platform::arguments_in_utf8 ? TextEncoding::utf8 : shown_in;
  n += shown_name(options.argument != nullptr ? options.argument : "", given_in, shown_in,
                  message + n, sizeof message - 256 - n);
  put("\n");
  put(in_console_encoding(see_help));
  message[n] = '\0';
  return message;
}

}  // namespace gt
