@echo off
rem Recall practice (the English typed from memory) by double-click, in a window of its own
rem that closes when the program ends; the options after it, if any, are passed on.
cd /d "%~dp0"
grammar-typing.exe --recall %*
