@echo off
rem Live practice by double-click: every key is checked as it is pressed, with the time,
rem speed and accuracy, in a window of its own that closes when the program ends; the options
rem after it, if any, are passed on.
cd /d "%~dp0"
grammar-typing.exe --live %*
