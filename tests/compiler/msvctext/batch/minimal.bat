@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "C:/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build/vcvars64.bat"
cd /d "C:/p/build/x64/release"
cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /Fe:"C:/p/build/x64/release/Demo.exe" "C:/p/build/x64/release/main.cpp" "C:/p/build/x64/release/app_resource.res" /link @link_opts.rsp
exit /b %ERRORLEVEL%
