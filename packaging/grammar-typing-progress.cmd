@echo off
rem The learner's progress by double-click, in a window that waits for a key before it closes,
rem as the report is all there is to read. The options after it, if any, are passed on.
cd /d "%~dp0"
grammar-typing.exe --progress %*
pause
