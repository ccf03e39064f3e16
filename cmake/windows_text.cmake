# Writes a UTF-8 text file as Windows readers get it: a byte-order mark, so that older Notepad
# reads it as UTF-8, and CR LF line ends, so that it shows lines at all. A Markdown source
# (MARKDOWN=ON) reads as plain text: headings marked with ■ and ◆, backquotes dropped.
#   cmake -DINPUT=file.md -DOUTPUT=file.txt [-DMARKDOWN=ON] -P cmake/windows_text.cmake
file(READ "${INPUT}" text)
if(MARKDOWN)
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "^# " "" text "${text}")
  string(REPLACE "\n## " "\n■ " text "${text}")
  string(REPLACE "\n### " "\n◆ " text "${text}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
string(FIND "${text}" "${byte_order_mark}" mark_at)
if(NOT mark_at EQUAL 0)
  set(text "${byte_order_mark}${text}")
endif()
file(WRITE "${OUTPUT}" "${text}")
