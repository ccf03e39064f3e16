// The Windows platform layer, run under Wine in CI.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "console/platform.h"
#include "console/streams.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "test_support.h"

namespace gt {
namespace {

// A test run has no console of its own: it gets one here. CI runs these in a terminal, where
// Wine makes a console, and asks for one by name.
bool have_console(bool& allocated) {
  allocated = GetConsoleOutputCP() == 0 && AllocConsole();
  return GetConsoleOutputCP() != 0;
}

// Skips a test without a console, or fails it where a console was asked for.
#define GT_REQUIRE_CONSOLE(allocated)                                         \
  if (!have_console(allocated)) {                                             \
    if (std::getenv("GT_REQUIRE_CONSOLE") != nullptr) FAIL() << "no console"; \
    GTEST_SKIP() << "no console";                                             \
  }

TEST(PlatformWin32Console, CodePagesAreSetAndHandedBack) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  // Set to UTF-8, as a learner's might be.
  SetConsoleCP(65001);
  SetConsoleOutputCP(65001);
  platform::start();
  EXPECT_EQ(GetConsoleCP(), 932u);
  EXPECT_EQ(GetConsoleOutputCP(), 932u);
  platform::finish();
  EXPECT_EQ(GetConsoleCP(), 65001u);
  EXPECT_EQ(GetConsoleOutputCP(), 65001u);
  if (allocated) FreeConsole();
}

// Live practice: no line input and no echo, processed input kept for Ctrl-C; the mode found is
// handed back by leave_key_input and by the end of the program alike.
TEST(PlatformWin32Console, InputModeIsSetToKeysAndHandedBack) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  const HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, input);
  DWORD found = 0;
  ASSERT_TRUE(GetConsoleMode(input, &found));
  ASSERT_TRUE(platform::input_is_terminal());
  ASSERT_TRUE(platform::enter_key_input());
  DWORD keys = 0;
  GetConsoleMode(input, &keys);
  EXPECT_EQ(keys & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
  EXPECT_NE(keys & ENABLE_PROCESSED_INPUT, 0u);
  platform::edit_one_line(true);
  DWORD line = 0;
  GetConsoleMode(input, &line);
  EXPECT_EQ(line, found);
  platform::edit_one_line(false);
  platform::leave_key_input();
  DWORD after = 0;
  GetConsoleMode(input, &after);
  EXPECT_EQ(after, found);
  platform::enter_key_input();
  platform::finish();
  GetConsoleMode(input, &after);
  EXPECT_EQ(after, found) << "the end of the program hands the mode back too";
  SetStdHandle(STD_INPUT_HANDLE, saved);
  CloseHandle(input);
  if (allocated) FreeConsole();
}

constexpr DWORD std_names[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

HANDLE open_console(const wchar_t* console) {
  return CreateFileW(console, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// Standard input, output and error on the console for the time of a test, at the descriptors
// and in the handles alike, and handed back as they were; the console's input emptied.
class OnTheConsole {
 public:
  OnTheConsole() {
    input_ = open_console(L"CONIN$");
    output_ = open_console(L"CONOUT$");
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) return;
    for (int fd = 0; fd < 3; ++fd) {
      saved_handles_[fd] = GetStdHandle(std_names[fd]);
      saved_fds_[fd] = ::_dup(fd);
      // The descriptor takes the handle over, and _dup2 gives fd a handle of its own.
      const int console_fd = ::_open_osfhandle(
          reinterpret_cast<intptr_t>(open_console(fd == 0 ? L"CONIN$" : L"CONOUT$")), 0);
      ::_dup2(console_fd, fd);
      ::_close(console_fd);
      SetStdHandle(std_names[fd], reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
    }
    FlushConsoleInputBuffer(input_);
    ready_ = true;
  }
  ~OnTheConsole() {
    if (ready_) {
      FlushConsoleInputBuffer(input_);
      for (int fd = 0; fd < 3; ++fd) {
        ::_dup2(saved_fds_[fd], fd);
        ::_close(saved_fds_[fd]);
        SetStdHandle(std_names[fd], saved_handles_[fd]);
      }
    }
    if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
    if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
  }
  OnTheConsole(const OnTheConsole&) = delete;
  OnTheConsole& operator=(const OnTheConsole&) = delete;

  bool ready() const { return ready_; }
  HANDLE input() const { return input_; }

  // Presses keys, each typing one UTF-16 unit (Enter for CR, Ctrl-Z for 0x1A), as the console
  // gets them from the keyboard or an input method.
  void type(const std::u16string& units) const {
    for (const char16_t unit : units) {
      INPUT_RECORD events[2] = {};
      for (int k = 0; k < 2; ++k) {
        KEY_EVENT_RECORD& key = events[k].Event.KeyEvent;
        events[k].EventType = KEY_EVENT;
        key.bKeyDown = k == 0;
        key.wRepeatCount = 1;
        key.uChar.UnicodeChar = static_cast<wchar_t>(unit);
        key.wVirtualKeyCode = unit == u'\r' ? VK_RETURN : unit == 0x1A ? 'Z' : 0;
        key.dwControlKeyState = unit == 0x1A ? LEFT_CTRL_PRESSED : 0;
      }
      DWORD written = 0;
      WriteConsoleInputW(input_, events, 2, &written);
    }
  }

  // What the row above the cursor shows, blanks at its end dropped: the last line written. A
  // console with a CJK font may give a full-width character once for each of its two cells.
  std::u16string last_row() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output_, &info) || info.dwCursorPosition.Y == 0) return u"";
    wchar_t cells[256] = {};
    DWORD got = 0;
    const auto width = static_cast<DWORD>(info.dwSize.X < 256 ? info.dwSize.X : 256);
    const COORD row{0, static_cast<SHORT>(info.dwCursorPosition.Y - 1)};
    ReadConsoleOutputCharacterW(output_, cells, width, row, &got);
    std::u16string text;
    for (DWORD k = 0; k < got; ++k) {
      const auto c = static_cast<char16_t>(cells[k]);
      if (!(c >= 0x1100 && !text.empty() && text.back() == c)) text.push_back(c);
    }
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
  }

 private:
  bool ready_ = false;
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE saved_handles_[3] = {};
  int saved_fds_[3] = {-1, -1, -1};
};

// Every text reaches the console legibly, whatever code page the console shows bytes in: the
// console gets UTF-16, converted by the program's own table, a character cut by a flush included.
TEST(PlatformWin32Console, OutputIsLegibleWhateverTheConsoleCodePage) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  const UINT found_code_page = GetConsoleOutputCP();
  OnTheConsole console;
  ASSERT_TRUE(console.ready());
  const std::string banner = test::sjis(u8"タイピングをはじめます。\n");
  const std::string table = test::sjis(u8"表示ソ\n");  // trail bytes 0x5C, a backslash's byte
  struct Case {
    const char* name;
    int fd;
    std::vector<std::string> writes;  // each one platform::write, as each flush is
    std::u16string shown;
  } cases[] = {
      {"a line", platform::stdout_fd, {banner}, u"タイピングをはじめます。"},
      {"standard error",
       platform::stderr_fd,
       {test::sjis(u8"grammar-typing: 入力を読み込めませんでした。\n")},
       u"grammar-typing: 入力を読み込めませんでした。"},
      {"a flush after a lead byte",
       platform::stdout_fd,
       {banner.substr(0, 5), banner.substr(5, 6), banner.substr(11)},
       u"タイピングをはじめます。"},
      {"a trail byte that is a backslash's byte, after a flush",
       platform::stdout_fd,
       {table.substr(0, 1), table.substr(1)},
       u"表示ソ"},
      {"a backslash, a tilde and half-width katakana",
       platform::stdout_fd,
       {"C:\\~ \xB1\xDD\n"},
       u"C:\\~ ｱﾝ"},
      {"a lead byte before no trail byte, and a pair with no character",
       platform::stdout_fd,
       {"\x83", " \x85\x40!\n"},
       u"\uFFFD \uFFFD!"},
  };
  for (const Case& c : cases) {
    SetConsoleOutputCP(437);  // a Western code page, which cannot show these bytes as Japanese
    for (const std::string& piece : c.writes) {
      EXPECT_TRUE(platform::write(c.fd, piece.data(), piece.size())) << c.name;
    }
    EXPECT_TRUE(console.last_row() == c.shown) << c.name;
  }
  SetConsoleOutputCP(found_code_page);
  if (allocated) FreeConsole();
}

// A line typed at the console arrives as code page 932 keystrokes, whatever the console's input
// code page: a character code page 932 cannot hold (a lone surrogate, U+0080 too) is one
// keystroke, shown as 〓.
TEST(PlatformWin32Console, TypedLinesArriveAsCodePage932Keystrokes) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  {
    OnTheConsole console;
    ASSERT_TRUE(console.ready());
    SetConsoleCP(65001);
    console.type(u"a彼ｱé\u0080𠮷\xDC00z\r");
    FdInput in;
    in.attach(platform::stdin_fd);
    test::ScreenOutput screen;
    Console con(&in, &screen, ConsoleEncoding::cp932);
    Keystroke key;
    for (int k = 0; k < 8 && read_nonblank_key(con, key); ++k) {
      write_keystroke(con, key);
      write_char(con, ' ');
    }
    EXPECT_EQ(screen.str(), test::sjis(u8"a 彼 ｱ 〓 〓 〓 〓 z "));
    EXPECT_EQ(con.wait_for_byte(0), '\n');
  }
  if (allocated) FreeConsole();
}

// A lesson's name typed at the console opens by its own UTF-16 form, also when code page 932
// cannot hold a character of it, and is kept for the log in UTF-8 from that form; a name that
// opens nothing is shown with 〓 for such a character.
TEST(PlatformWin32Console, ATypedNameOpensByItsUtf16Form) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  {
    test::TempDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path()) / u8"José";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / u8"𠮷野.txt", std::ios::binary) << test::good_utf8;
    OnTheConsole console;
    ASSERT_TRUE(console.ready());
    // Quoted, as a name dragged into the window comes.
    console.type(u"  \"" + folder.u16string() + u"\\𠮷野.txt\"\r" + folder.u16string() +
                 u"\\ñ.txt\r");
    FdInput in;
    in.attach(platform::stdin_fd);
    test::ScreenOutput screen;
    Console con(&in, &screen, ConsoleEncoding::cp932);
    auto lessons = std::make_unique<Lessons>();
    auto loader = std::make_unique<LessonLoader>();
    loader->library = {[] { return false; }, platform::open_library_lesson};
    const std::string prompt = test::sjis(u8"ファイル名を入れて下さい。:");
    ASSERT_EQ(load_external_text(con, *lessons, *loader), LoadEnd::done);
    EXPECT_EQ(screen.str(), prompt);
    EXPECT_EQ(category_size(*lessons, external_category), 3);
    const std::u8string typed = (folder / u8"𠮷野.txt").u8string();
    EXPECT_EQ(std::string(loader->name_in_utf8), std::string(typed.begin(), typed.end()));
    screen.str("");
    ASSERT_EQ(load_external_text(con, *lessons, *loader), LoadEnd::done);
    EXPECT_EQ(screen.str(), prompt + test::sjis(u8"ファイル「") + dir.path() +
                                test::sjis(u8"\\Jos〓\\〓.txt」：開けません。\n"));
  }
  if (allocated) FreeConsole();
}

// Ctrl-Z ends the input: then Enter a line at a time, at once in live practice's keys, where
// Enter arrives as a line feed.
TEST(PlatformWin32Console, CtrlZEndsTheInput) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  for (const bool keys : {false, true}) {
    OnTheConsole console;
    ASSERT_TRUE(console.ready());
    if (keys) {
      ASSERT_TRUE(platform::enter_key_input());
    }
    console.type(keys ? u"x\r\x1A" : u"x\r\x1A\r");
    FdInput in;
    in.attach(platform::stdin_fd, keys ? platform::read_keys : platform::read);
    std::string got;
    for (int c = in.sbumpc(); c != EOF && got.size() < 8; c = in.sbumpc())
      got.push_back(static_cast<char>(c));
    EXPECT_EQ(got, "x\n") << (keys ? "keys" : "lines");
    platform::leave_key_input();
  }
  if (allocated) FreeConsole();
}

// In live practice only a key pressed that types a character counts as input: the release of a
// key, the character's too, or Shift pressed alone, must not make a keystroke wait for the next
// key (Esc alone would).
TEST(PlatformWin32Console, OnlyCharactersCountAsKeysWaiting) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  {
    OnTheConsole console;
    ASSERT_TRUE(console.ready());
    ASSERT_TRUE(platform::enter_key_input());
    INPUT_RECORD events[3] = {};
    events[0].EventType = events[1].EventType = events[2].EventType = KEY_EVENT;
    events[0].Event.KeyEvent.wVirtualKeyCode = VK_ESCAPE;  // released
    events[1].Event.KeyEvent.bKeyDown = TRUE;
    events[1].Event.KeyEvent.wVirtualKeyCode = VK_SHIFT;
    events[2].Event.KeyEvent.wVirtualKeyCode = 'A';  // released, with the character it typed
    events[2].Event.KeyEvent.uChar.UnicodeChar = L'a';
    DWORD written = 0;
    WriteConsoleInputW(console.input(), events, 3, &written);
    EXPECT_FALSE(platform::input_within(50));
    console.type(u"y");
    EXPECT_TRUE(platform::input_within(50));
    char got[4] = {};
    EXPECT_EQ(platform::read_keys(platform::stdin_fd, got, sizeof got), 1);
    EXPECT_EQ(got[0], 'y');
    platform::leave_key_input();
  }
  if (allocated) FreeConsole();
}

// Live practice draws the row in place where the console takes the ANSI control sequences:
// virtual terminal processing is turned on with the keys and its mode handed back with theirs;
// the width is the console window's; keys typed ahead, read by the console or not yet, are
// dropped at once.
TEST(PlatformWin32Console, TheRowIsDrawnInPlaceWhereTheConsoleTakesIt) {
  bool allocated = false;
  GT_REQUIRE_CONSOLE(allocated);
  {
    OnTheConsole console;
    ASSERT_TRUE(console.ready());
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD found = 0;
    ASSERT_TRUE(GetConsoleMode(output, &found));
    ASSERT_TRUE(platform::enter_key_input());
    DWORD during = 0;
    GetConsoleMode(output, &during);
    EXPECT_EQ(platform::output_takes_vt(), (during & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
    EXPECT_GT(platform::output_columns(), 0);
    EXPECT_TRUE(platform::wait_for_input()) << "no job control stops a Windows program";
    console.type(u"ab");
    char got[4] = {};
    ASSERT_EQ(platform::read_keys(platform::stdin_fd, got, 1), 1);
    EXPECT_EQ(got[0], 'a');
    console.type(u"cd");
    platform::drop_typed_input(0);
    console.type(u"e");
    EXPECT_EQ(platform::read_keys(platform::stdin_fd, got, sizeof got), 1);
    EXPECT_EQ(got[0], 'e') << "b, read by the console, and c and d, typed ahead, are dropped";
    platform::leave_key_input();
    DWORD after = 0;
    GetConsoleMode(output, &after);
    EXPECT_EQ(after, found);
  }
  if (allocated) FreeConsole();
}

// Output to a file or a pipe is the code page 932 bytes themselves, in text mode.
TEST(PlatformWin32, OutputToAFileIsCodePage932Bytes) {
  test::TempDir dir;
  const std::string path = dir.write("out.txt", "");
  const std::string text = test::sjis(u8"表示ソ\n");
  for (const int fd : {platform::stdout_fd, platform::stderr_fd}) {
    const int file = ::_open(path.c_str(), _O_WRONLY | _O_TRUNC | _O_TEXT);  // as stdout is
    ASSERT_GE(file, 0);
    const int saved = ::_dup(fd);
    ::_dup2(file, fd);
    ::_close(file);
    const bool written = platform::write(fd, text.data(), 1) &&
                         platform::write(fd, text.data() + 1, text.size() - 1);
    ::_dup2(saved, fd);
    ::_close(saved);
    EXPECT_TRUE(written) << fd;
    EXPECT_EQ(test::read_whole(path), test::sjis(u8"表示ソ\r\n")) << fd;
  }
}

TEST(PlatformWin32, JapaneseNamesOpenWhateverTheAnsiCodePage) {
  test::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path()) / u8"レッスン.txt";
  std::ofstream(file, std::ios::binary) << "x";
  // The name as a code page 932 console types it.
  const std::string typed = dir.path() + "\\" + test::sjis(u8"レッスン.txt");
  File lesson;
  ASSERT_EQ(lesson.open(typed.c_str()), platform::Refusal::none);
  EXPECT_EQ(lesson.read_byte(), 'x');
  EXPECT_EQ(lesson.close(), 0);
}

// A device name opens no lesson, and never holds the program up: NUL and CON are devices, and so
// is any name of COM1 or AUX, a ".txt" after it included.
TEST(PlatformWin32, DevicesAreRefused) {
  for (const char* name : {"NUL", "CON", "AUX", "COM1", "com1.txt", "aux.txt"}) {
    platform::Refusal refusal = platform::Refusal::none;
    EXPECT_LT(platform::open_for_reading(name, refusal), 0) << name;
    EXPECT_NE(refusal, platform::Refusal::none) << name;
  }
  test::TempDir dir;
  const std::string file = dir.write("lesson.txt", "x");
  platform::Refusal refusal = platform::Refusal::cannot_open;
  const int fd = platform::open_for_reading(file.c_str(), refusal);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(refusal, platform::Refusal::none);
  platform::close(fd);
}

// A standard stream redirected to a file: that file is the program's own input or output, never a
// lesson.
TEST(PlatformWin32, TheRedirectedStreamsFilesAreRefused) {
  for (const DWORD stream : std_names) {
    test::TempDir dir;
    const std::string path = dir.write("stream.txt", "x\n;\nx\n;\nX\n");
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE saved = GetStdHandle(stream);
    SetStdHandle(stream, file);
    platform::Refusal refusal = platform::Refusal::none;
    const int fd = platform::open_for_reading(path.c_str(), refusal);
    SetStdHandle(stream, saved);
    CloseHandle(file);
    EXPECT_LT(fd, 0) << stream;
    EXPECT_EQ(refusal, platform::Refusal::own_stream) << stream;
    if (fd >= 0) platform::close(fd);
  }
}

// The log is appended to, never written over: by one program after another, and by two at once,
// through handles that append only; a fresh one starts with a byte-order mark and its header.
TEST(PlatformWin32, TheLogIsAppendedTo) {
  test::TempDir dir;
  const std::string path = dir.write("log.tsv", "header\n");
  bool written = false;
  const int first = platform::open_journal(path.c_str(), "header\n", 7, written);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(written);
  const int second = platform::open_journal(path.c_str(), "header\n", 7, written);
  ASSERT_GE(second, 0);
  EXPECT_EQ(platform::append_whole(first, "1\n", 2), 2);
  EXPECT_EQ(platform::append_whole(second, "2\n", 2), 2);
  EXPECT_EQ(platform::append_whole(first, "3\n", 2), 2);
  platform::close(first);
  platform::close(second);
  EXPECT_EQ(test::read_whole(path), "header\n1\n2\n3\n");
  const std::string fresh = dir.path() + "\\fresh.tsv";
  const int created = platform::open_journal(fresh.c_str(), "header\n", 7, written);
  ASSERT_GE(created, 0);
  platform::close(created);
  EXPECT_EQ(test::read_whole(fresh), "\xEF\xBB\xBFheader\n");
}

}  // namespace
}  // namespace gt
