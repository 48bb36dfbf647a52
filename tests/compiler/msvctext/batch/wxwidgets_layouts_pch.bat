@echo off
cd /d "%~dp0"
chcp 65001 > nul
call "C:/VS/vcvars64.bat"
cd /d "C:/p/out"
set "INCLUDE=%INCLUDE%;C:/wx/include"
set "INCLUDE=%INCLUDE%;C:/wx/include/msvc"
set "INCLUDE=%INCLUDE%;C:/wx"
set "LIB=%LIB%;C:/wx"
set "INCLUDE=%INCLUDE%;C:/nq/Taitank/src"
  cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /I "C:/nq/Taitank/src" /D TAITANK_AVAILABLE /c "C:/nq/Taitank/src/taitank.cc" /Fo"taitank.obj"
if errorlevel 1 exit /b 1
  cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /I "C:/nq/Taitank/src" /D TAITANK_AVAILABLE /c "C:/nq/Taitank/src/taitank_node.cc" /Fo"taitank_node.obj"
if errorlevel 1 exit /b 1
if exist "pch.pch" goto nq_pch_done_main
  cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /I "C:/nq/Taitank/src" /D TAITANK_AVAILABLE /I "C:/nq/Taitank/src" /D TAITANK_AVAILABLE /Ycpch.h /c pch.cpp /Fp"pch.pch" /Fo"pch.obj"
if errorlevel 1 exit /b 1
:nq_pch_done_main
  cl.exe /nologo /MD /EHsc /utf-8 /W3 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /wd4996 /wd4244 /wd4334 /wd4065 /Zc:inline /I "C:/nq/Taitank/src" /D TAITANK_AVAILABLE /I "C:/nq/Taitank/src" /D TAITANK_AVAILABLE /Yupch.h /Fp"pch.pch" /c main.cpp /Fo"main.obj"
if errorlevel 1 exit /b 1
  link.exe pch.obj main.obj taitank.obj taitank_node.obj /OUT:"C:/p/out/Demo.exe" @link_opts.rsp
exit /b %ERRORLEVEL%
