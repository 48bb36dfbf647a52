@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "C:/VS/vcvars64.bat"
cd /d "C:/Users/a%%b/out"
cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /Fe:"C:/Users/a%%b/out/100%%!.exe" "C:/Users/a%%b/out/main.cpp" /link @link_opts.rsp
exit /b %ERRORLEVEL%
