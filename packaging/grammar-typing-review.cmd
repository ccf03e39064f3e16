@echo off
rem Review by double-click: the sentences due today, in a window of its own; the window waits
rem for a key before it closes, so that "nothing is due" and its date can be read. The options
rem after it, if any, are passed on.
cd /d "%~dp0"
grammar-typing.exe --live --review %*
pause
