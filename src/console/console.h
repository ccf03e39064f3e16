// Console text input and output: the only way the program talks to the learner.
//
// The operations work on a Console, which holds the two byte streams behind standard input and
// standard output and the encoding the console types in. main() binds it to the real standard
// streams (standard_console.h); tests bind it to in-memory streams and read back exactly the
// bytes written.
//
// Input is read as keystrokes, not bytes: what one key of the learner's keyboard sends.
//   0x09 0x0A 0x0B 0x0C 0x0D 0x20  the six blanks (encoding/blanks.h), and U+3000 with them (the
//        space an input method types: E3 80 80 in UTF-8, 81 40 in code page 932). An answer, a
//        file name and a key of a row typed a line at a time skip them; live practice takes each
//        as a keystroke of its own (read_key).
//   UTF-8 console: C2-DF, E0-EF, F0-F4 start a sequence of 2, 3, 4 bytes; a whole valid
//        sequence is one character. Code page 932 console: a lead byte 81-9F or E0-FC with a
//        trail byte 40-7E or 80-FC is one character, A1-DF (half-width katakana) one more.
//        A byte that starts no valid character (a stray 80-BF in UTF-8; 80, A0, FD-FF or a lead
//        byte without its trail in code page 932) is a keystroke of its own.
//   1B   ESC starts what a terminal sends for one key: ESC [ then parameter bytes 20-3F up to a
//        final byte 40-7E (arrows, Home, Delete), ESC O and one byte (F1-F4), or ESC and one
//        other character (Alt+key). A sequence ends at the line end at the latest and after
//        max_keystroke_bytes bytes at the most.
//   00-1F, 7F  every other control byte is a keystroke of its own. 0x1A ends the input (the
//        text-mode rule of streams.h).
// A keystroke is never longer than its line: a read looks no further than the line end, so it
// never waits for more than the line it is in. In live practice, where keys come one at a time as
// they are pressed, a keystroke's later bytes are waited for key_gap_ms at the most: an Esc with
// nothing after it is a keystroke of its own.
//
// Output: texts are written byte for byte in code page 932 (nothing in a text is a format, a '%'
// is just a byte). They are held in the output stream's buffer and handed on when the buffer is
// full and before a read that would wait for the learner, so everything written is on the screen
// whenever the program waits, and a line typed ahead costs no write at all.
#pragma once

#include <cstddef>
#include <streambuf>

#include "console/streams.h"

namespace gt {

enum class ConsoleEncoding { utf8, cp932 };

// UTF-8 where standard output is converted for a UTF-8 terminal, code page 932 where the console
// shows code page 932 itself (Windows, and a build that writes it).
inline constexpr ConsoleEncoding build_console_encoding =
    GT_OUTPUT_UTF8 ? ConsoleEncoding::utf8 : ConsoleEncoding::cp932;

inline constexpr int max_keystroke_bytes = 16;

// What live practice needs of the terminal besides the bytes of standard input: keys that come
// one at a time, as they are pressed, the time each came, the terminal's own line editing for a
// file name, whether a line can be drawn again in place, and the stops and continues of a shell's
// job control.
class KeyInput {
 public:
  // Whether a byte arrives within `milliseconds`, when none is waiting.
  virtual bool byte_within(int milliseconds) = 0;
  // Milliseconds from a fixed point of the run: the time of the key just read.
  virtual long long now_ms() = 0;
  // The terminal's own line editing and echo for one line (on), or keys again (off).
  virtual void edit_one_line(bool on) = 0;
  // The terminal's width in columns, read now, where standard output takes the ANSI control
  // sequences that draw a line again in place; 0 where it does not (a dumb terminal, a file, an
  // old console), and lines are only ever written one after another. Which of the two is settled
  // when live practice starts; only the width changes.
  virtual int redraw_columns() = 0;
  // Waits until a byte of standard input is there, or its end; false, at once, when the program
  // has been stopped (Ctrl-Z) and continued in the foreground since it last said so, so that the
  // screen can be drawn again.
  virtual bool wait_for_input() = 0;
  // Waits `milliseconds`, then drops every byte typed so far that the terminal still holds for
  // the program (the bytes the console has read already are its own: Console::drop_input).
  virtual void drop_typed_ahead(int milliseconds) = 0;

 protected:
  ~KeyInput() = default;
};

// How long the bytes of one key may be apart: a terminal sends them together.
inline constexpr int key_gap_ms = 50;

class Console {
 public:
  Console(std::streambuf* in, std::streambuf* out,
          ConsoleEncoding encoding = build_console_encoding)
      : in_(in), out_(out), encoding_(encoding) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsoleEncoding encoding() const { return encoding_; }
  void set_encoding(ConsoleEncoding encoding) { encoding_ = encoding; }

  // Live practice: keys read as they are pressed, from `keys` (which must outlive the console);
  // nullptr, the default, is the console's line at a time.
  void set_key_input(KeyInput* keys) { keys_ = keys; }
  KeyInput* key_input() const { return keys_; }
  bool live() const { return keys_ != nullptr; }

  // ---- Input: bytes are looked at before they are taken, so that a read can tell where a
  // keystroke ends.

  // Gives the byte k places ahead of the next one to be taken (k < max_keystroke_bytes) without
  // taking it, or end_of_input when the input ends before it. When fewer bytes are waiting it
  // first puts everything written on the screen, then waits for the learner; in live practice a
  // later byte of a keystroke (k > 0) is waited for key_gap_ms at the most, and end_of_input
  // given when it does not come. Once the output is broken, nothing typed could be answered:
  // every read gives end_of_input, and the run ends as at the end of input.
  int wait_for_byte(int k);
  // Takes n bytes that wait_for_byte has given.
  void take(int n);
  // Whether a byte read from standard input waits to be taken, so that the next read needs no
  // wait.
  bool input_waiting();
  // Drops every byte read from standard input and not yet taken, without reading more.
  void drop_input();

  // ---- Output

  // Appends bytes to standard output; dropped once the output is broken.
  void write(const char* bytes, std::size_t n);
  // Hands every byte written so far to the console.
  void flush();
  // A write was refused: final, every later write is dropped.
  bool output_broken() const { return output_broken_; }
  // For a stream behind the console that failed on its own (a conversion's last bytes).
  void mark_output_broken() { output_broken_ = true; }

 private:
  std::streambuf* in_;   // standard input
  std::streambuf* out_;  // standard output
  ConsoleEncoding encoding_;
  KeyInput* keys_ = nullptr;
  bool output_broken_ = false;
  bool in_drained_ = false;  // `in_` has given its end: nothing more comes after `ahead_`
  // Bytes peeked at and not yet taken: ahead_[ahead_begin_] up to before ahead_[ahead_end_].
  int ahead_begin_ = 0;
  int ahead_end_ = 0;
  unsigned char ahead_[2 * max_keystroke_bytes] = {};
};

enum class KeyKind {
  single,     // one byte from 0x00 to 0x7F: a printable character or a control
  character,  // a character of more than one byte, or half-width katakana in code page 932
  invalid,    // a byte that starts no valid character
  sequence,   // an escape sequence: what a terminal sends for one key
};

struct Keystroke {
  KeyKind kind;
  int length;  // the bytes as typed, 1 to max_keystroke_bytes
  char bytes[max_keystroke_bytes];
  char32_t cp;  // the character's code point (kind character); 0 when code page 932 assigns none
};

// Live practice: waits until a key can be read (or the input has ended), everything written put
// on the screen first. False, at once, when the program has been stopped and continued in the
// foreground meanwhile (KeyInput::wait_for_input), so that the screen can be drawn again. True
// at once a line at a time, whenever a byte read waits to be taken, and once the output is
// broken (the read that follows then ends the run).
bool wait_for_key_or_continue(Console& con);

// Appends the bytes of a NUL-terminated text, without its NUL, to standard output.
void write_text(Console& con, const char* text);

// Appends one byte to standard output.
void write_char(Console& con, char c);

// Appends the decimal digits of value (0 or more; a negative value writes 0): no sign, no leading
// zeros, no fill.
void write_number(Console& con, int value);

// Hands every byte written so far to the console.
void flush_output(Console& con);

// Waits for the next keystroke, a blank included (Enter, a space, a tab or U+3000 is a keystroke
// of its own), and gives it in key without taking it: the next read gives it again. False,
// leaving key unchanged, at the end of input.
bool wait_for_key(Console& con, Keystroke& key);

// Takes one keystroke, a blank included, as wait_for_key gives it; false, leaving key unchanged,
// at the end of input.
bool read_key(Console& con, Keystroke& key);

// Skips blanks and takes one keystroke that is no blank. Gives false, leaving key unchanged, when
// the input has ended already or ends now (and every later read gives false at once). The rest
// of a typed line stays waiting for the following reads.
bool read_nonblank_key(Console& con, Keystroke& key);

// Whether a keystroke is a blank: one of the six blank bytes, or U+3000.
bool is_blank_key(const Keystroke& key);

// The ASCII form of a keystroke as an answer at a prompt: a one-byte keystroke as it is, a
// full-width digit or letter (U+FF10-FF19, U+FF21-FF3A, U+FF41-FF5A) as the ASCII digit or letter,
// any other keystroke as its first byte, which is no answer a prompt knows.
char answer_of(const Keystroke& key);

// One answer at a prompt: skips blanks, takes one keystroke and stores answer_of it in v. Gives
// false, leaving v unchanged, as read_nonblank_key does.
bool read_nonblank(Console& con, char& v);

// The rest of the typed line, for a file name: skips blanks and line ends (with
// skip_empty_lines false, only the blanks before the line end: an empty line gives an empty
// text), then takes every byte up to the line end (not stored) or the end of input, blanks around
// it dropped. At most capacity-1 bytes and a NUL are stored in buffer, and their number in length
// (a NUL typed in the line is stored like any byte: the length tells it from the end); a longer
// line is taken whole all the same, and then too_long is set. Gives false with an empty text in
// buffer when input ends first.
bool read_line(Console& con, char* buffer, int capacity, int& length, bool& too_long,
               bool skip_empty_lines = true);

// The most bytes a keystroke is shown in: each of its bytes as \xNN at the worst.
inline constexpr int max_keystroke_text = 4 * max_keystroke_bytes + 1;

// How a keystroke is shown on a miss line, in code page 932, written to text with a NUL after
// it: a printable character as itself, a character that code page 932 cannot hold as 〓, a byte
// that starts no character as \xNN, a control in caret form (^G, ^[[D, ^?). Gives its length.
int keystroke_text(const Keystroke& key, ConsoleEncoding encoding,
                   char (&text)[max_keystroke_text]);

// Writes a keystroke as keystroke_text shows it.
void write_keystroke(Console& con, const Keystroke& key);

// The columns a code page 932 text takes on a terminal: two for a double-byte character, one for
// any other byte.
int text_columns(const char* text, int length);

// Writes a byte as \xNN (two uppercase hexadecimal digits): how a byte that cannot be shown is.
void write_escaped(Console& con, unsigned char b);

// ---- Names: a lesson's name typed at the console, a command-line argument. Wherever one is
// shown (the screen, standard error, the log), it is read a character at a time in the encoding
// it was typed in, and what next_name_char says is not shown goes out as \xNN a byte, so that
// the line stays whole and nothing in a name acts on a terminal.

struct NameChar {
  char32_t cp;  // the character; 0 for a code page 932 pair that has no character assigned
  int length;   // its bytes, at least 1
  bool shown;   // false: a byte that starts no character of the encoding, or a control (C0,
                // DEL, C1), each of whose bytes is shown as \xNN instead
};

// The character at p, which has n bytes left (n > 0), in the encoding given.
NameChar next_name_char(const char* p, std::size_t n, ConsoleEncoding encoding);

// Writes a name typed at the console legibly, in code page 932: each character as itself, a
// code page 932 pair with no character as 〓 (as a keystroke is on a miss line), and as \xNN a
// byte a character code page 932 cannot hold and whatever next_name_char does not show.
void write_typed_name(Console& con, const char* name);

// A name from the command line (an argument, the log's name) for standard error, which is written
// in the console's own encoding as it is: read in the encoding platform::arguments gives, writes
// to out each character in the console's encoding (on Windows, where the arguments are UTF-8, a
// character code page 932 cannot hold as 〓) and what next_name_char does not show as \xNN,
// whole characters only, at most capacity bytes, and gives how many; no NUL.
std::size_t name_for_error(const char* name, char* out, std::size_t capacity);

// A full-width or Japanese character (half-width katakana included): what an input method left
// on types.
bool is_wide(const Keystroke& key);

}  // namespace gt
