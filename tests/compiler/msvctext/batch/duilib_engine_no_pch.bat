@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "C:/VS/vcvars64.bat"
cd /d "C:/p/out"
set "INCLUDE=%INCLUDE%;C:/nq/duilib/include"
cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /I "$FIXTURES/duktape" /I "C:/nq/duilib/include" /wd4828 /D UILIB_STATIC /Fe:"C:/p/out/Demo.exe" "C:/p/out/main.cpp" "$FIXTURES/duktape/source/duktape.c" /link @link_opts.rsp
exit /b %ERRORLEVEL%
