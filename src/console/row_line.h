// The row being typed in live practice, drawn on one screen line and drawn again in place on each
// key, as linenoise's single-line mode draws its line: CR, the line, erase what follows, and the
// cursor put in its column. Only for a terminal that takes the ANSI control sequences
// (KeyInput::redraw_columns); the sequences written are these and no others:
//   CR           to the line's first column
//   ESC [ J      erase from the cursor to the screen's end: the rest of the line, and what a
//                terminal that rewraps its lines on a resize moved below it (the row line is the
//                last thing on the screen while it is typed); written only after text, as Wine's
//                console erases wrongly right after a CR
//   ESC [ n G    cursor to column n of the line (linenoise's CR and ESC [ n C, which Wine's
//                console does not keep apart)
//   ESC [ 1 m    bold: the part typed
//   ESC [ 7 m    reverse video: a wrong key
//   ESC [ 2 m    dim: a hint in recall practice (a console that lacks it shows the hint plain)
//   ESC [ 4 m    underline: the words given, once a row typed from memory is complete
//   ESC [ 0 m    back to plain
// The line is a window no wider than the terminal less one column, so that nothing ever wraps
// and a resize needs no tracking: the width is given anew at each drawing, and the window's place
// follows from the cursor and the width alone. (A terminal that rewraps lines, narrowed to fewer
// columns than the cursor stood in, keeps the old line's head above the row line.)
#pragma once

#include <string_view>

#include "console/console.h"

namespace gt {

struct RowLine {
  std::string_view typed;    // the part typed (ASCII; a blank shows as a space), set apart
  std::string_view wrong;    // a wrong key at the cursor (code page 932), in reverse video
  std::string_view rest[2];  // what is left to type (ASCII), in two parts: the cursor is on its
                             // first character
  bool rest_dim = false;     // the rest is a hint, dimmed
};

// The first column of the line that the window shows, for a cursor in `cursor` (a column of the
// whole line) and a window `width` columns wide (1 or more): 0 while the cursor is short of the
// window's last quarter, then moved on by half a window at a time, so that the cursor always
// stands in the window with a quarter of it still ahead, and the line jumps now and then rather
// than at every key.
int row_window_start(int cursor, int width);

// Draws the row line in place on the screen line the cursor is on, in a terminal `columns` wide
// (2 or more; a smaller or unknown width is taken as 80), the cursor left on the first character
// of the rest.
void redraw_row_line(Console& con, const RowLine& line, int columns);

// Draws the whole row as typed, plain, over the row line, and ends the screen line: the next
// line starts below it. With `underlined` (a flag for each byte of `typed`), those bytes are
// underlined.
void finish_row_line(Console& con, std::string_view typed, const bool* underlined = nullptr);

// Writes a line of text (no line end in it) over the row line, and a line end: the row line is to
// be drawn again on the line after it.
void write_line_over_row(Console& con, std::string_view text);

}  // namespace gt
