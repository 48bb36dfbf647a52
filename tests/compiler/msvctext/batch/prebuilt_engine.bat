@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "C:/VS/vcvars64.bat"
cd /d "C:/p/out"
cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /I "$FIXTURES/quickjs" /Fe:"C:/p/out/Demo.exe" "C:/p/out/main.cpp" /link /NOEXP @link_opts.rsp "C:\qjs\lib\quickjs.lib" "C:\qjs\lib\other.lib" 
exit /b %ERRORLEVEL%
