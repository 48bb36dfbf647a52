@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "C:/VS/vcvarsall.bat" x86
cd /d "C:/p/build/x86/release"
cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /Fe:"C:/p/build/x86/release/Demo.exe" "C:/p/build/x86/release/main.cpp" /link @link_opts.rsp
exit /b %ERRORLEVEL%
