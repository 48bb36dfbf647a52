@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "C:/VS/vcvars64.bat"
cd /d "C:/p/build/x64/debug"
del /q "C:/p/build/x64/debug/app_resource.res" 2>nul
rc.exe /nologo /fo "C:/p/build/x64/debug/app_resource.res" "C:/p/build/x64/debug/app_resource.rc"
if errorlevel 1 exit /b 1
if exist "pch.pch" goto nq_pch_done_main
  cl.exe /nologo /MD /EHsc /utf-8 /W3 /Od /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Z7 /I "$FIXTURES/quickjs" /Ycpch.h /c pch.cpp /Fp"pch.pch" /Fo"pch.obj"
if errorlevel 1 exit /b 1
:nq_pch_done_main
  cl.exe /nologo /MD /EHsc /utf-8 /W3 /Od /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Z7 /I "$FIXTURES/quickjs" /Yupch.h /Fp"pch.pch" /c main.cpp /Fo"main.obj"
if errorlevel 1 exit /b 1
  cl.exe /nologo /MD /EHsc /utf-8 /W3 /Od /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Z7 /I "$FIXTURES/quickjs" /TC /c "$FIXTURES\quickjs\quickjs.c" /Fo"qjs_quickjs.obj" /TC /c "$FIXTURES\quickjs\quickjs-libc.c" /Fo"qjs_quickjs-libc.obj" /TC /c "$FIXTURES\quickjs\cutils.c" /Fo"qjs_cutils.obj" /TC /c "$FIXTURES\quickjs\libunicode.c" /Fo"qjs_libunicode.obj" /TC /c "$FIXTURES\quickjs\libregexp.c" /Fo"qjs_libregexp.obj" 
if errorlevel 1 exit /b 1
  link.exe pch.obj main.obj qjs_quickjs.obj qjs_quickjs-libc.obj qjs_cutils.obj qjs_libunicode.obj qjs_libregexp.obj "C:/p/build/x64/debug/app_resource.res" /OUT:"C:/p/build/x64/debug/Demo.exe" @link_opts.rsp
exit /b %ERRORLEVEL%
