#include "practice.h"

#include "console/cp932.h"
#include "corpus/external_text.h"
#include "drill/drill.h"

namespace gt {

namespace {

// The dialogue texts, in code page 932 from here on.
constexpr auto banner = cp932(u8"タイピングをはじめます。\n");
constexpr auto mode_prompt = cp932(u8"日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力\n");
constexpr auto category_prompt = cp932(u8"文法の分野を選択してください？\n");
// The two lists run on one screen line: "(9)" runs straight into "結果文".
constexpr auto category_list_digits = cp932(
    u8"主語(0),代名詞(1),動詞(2),比較文(3),不定詞(4),時間文(5),譲歩文(6),条件文(7),述語(8),関係詞("
    u8"9)");
constexpr auto category_list_letters = cp932(
    u8"結果文(a),目的文(b),目的語(c),特殊文(d),補語(e),分詞文(f),動名詞(g),否定文(h),外部文章(i)"
    u8"\n");
constexpr auto ready_prompt = cp932(u8"準備がよければ何かにキーを押してください\n");
constexpr auto miss_label = cp932(u8"誤入力数");
constexpr auto retry_prompt = cp932(u8"もう一度、練習しますか？(Y/N)");

enum class PassEnd { again, done, input_ended };

// One practice pass; the counters run over the whole program.
PassEnd practice_pass(Console& con, Lessons& lessons, int& miss_j, int& miss_e) {
  char way1 = '\0';
  char way2 = '\0';
  char ch = '\0';
  char way3 = '\0';
  int a = -1;
  while (a < 0) {  // an answer that is no category key starts the pass over
    write_text(con, banner.c_str());
    write_text(con, mode_prompt.c_str());
    if (!read_nonblank(con, way1)) return PassEnd::input_ended;
    write_text(con, category_prompt.c_str());
    write_text(con, category_list_digits.c_str());
    write_text(con, category_list_letters.c_str());
    if (!read_nonblank(con, way2)) return PassEnd::input_ended;
    write_text(con, ready_prompt.c_str());
    if (!read_nonblank(con, ch)) return PassEnd::input_ended;
    a = category_index(way2);
  }
  if (a == external_category && !load_external_text(con, lessons)) return PassEnd::input_ended;
  while (ch == '\0') {
    if (!read_nonblank(con, ch)) return PassEnd::input_ended;
  }
  // A full category has no empty row after its 24th sentence: the walk stops there too.
  for (int i = 0; i < model_rows && lessons.model[a][i][0] != '\0'; ++i) {
    for (int j = 0; lessons.model[a][i][j] != '\0'; ++j) write_char(con, lessons.model[a][i][j]);
    write_char(con, '\n');
    if (!drill_sentence(con, lessons, way1, a, i, miss_j, miss_e)) return PassEnd::input_ended;
  }
  write_text(con, miss_label.c_str());
  write_number(con, miss_j);
  write_text(con, miss_label.c_str());
  write_number(con, miss_e);
  write_text(con, retry_prompt.c_str());
  if (!read_nonblank(con, way3)) return PassEnd::input_ended;
  return way3 == 'y' ? PassEnd::again : PassEnd::done;
}

}  // namespace

int category_index(char key) {
  if (key >= '0' && key <= '9') return key - '0';
  if (key >= 'a' && key <= 'i') return key - 'a' + 10;
  return -1;
}

int run_program(Console& con, Lessons& lessons, int& miss_j, int& miss_e) {
  miss_j = 0;
  miss_e = 0;
  startup_copy(lessons);
  PassEnd end = PassEnd::again;
  while (end == PassEnd::again) end = practice_pass(con, lessons, miss_j, miss_e);
  if (end == PassEnd::input_ended) write_char(con, '\n');
  flush_output(con);
  return 0;
}

}  // namespace gt
