@echo off
setlocal
chcp 65001 >nul 2>&1
set "PATH=C:\mingw64\bin;%PATH%"
if not exist "C:\mingw64\bin\g++.exe" (
    echo [FATAL ERROR] g++.exe not found at: C:\mingw64\bin\g++.exe
    exit /b 254
)
cd /d "C:\Temp\narvo-%%TEMP%%"
if errorlevel 1 (
    echo [ERROR] Cannot change to build directory: C:\Temp\narvo-%%TEMP%%
    exit /b 253
)
del /q *.o 2>nul
echo [WINDRES] Compiling resource file...
"C:\mingw64\bin\windres.exe" -c 65001 -i "C:\Temp\narvo-%%TEMP%%\app_resource.rc" -o "C:\Temp\narvo-%%TEMP%%\app_resource.o" 2>&1
if errorlevel 1 (
    echo [WINDRES_ERROR] Resource compilation failed
    exit /b 252
)
echo [WINDRES] Resource compiled successfully
echo [G++] Starting compilation...
"C:\mingw64\bin\g++.exe" -static -Wl,--gc-sections -s -mwindows -municode -O2 -fno-diagnostics-show-caret -ffunction-sections -fdata-sections -o "C:\Users\甲\100%% 项目\build\x64\release\演示!.exe" "C:\Users\甲\100%% 项目\build\x64\release\main.cpp" "C:\Temp\narvo-%%TEMP%%\app_resource.o" -lgdi32 -luser32 -lcomctl32 -lcomdlg32 -lole32 -loleaut32 -luuid -lws2_32 -lwininet -lwinhttp -lgdiplus -limm32 -lmsimg32 -liphlpapi -lwinmm -lrpcrt4 -lshell32 -ladvapi32 -lpsapi -luxtheme -ldwmapi -lcrypt32 2>&1
set "COMPILE_RESULT=%ERRORLEVEL%"
echo.
echo [COMPILE_EXIT_CODE] %COMPILE_RESULT%
if exist "C:\Users\甲\100%% 项目\build\x64\release\演示!.exe" (
    echo [OUTPUT_FILE] EXISTS
) else (
    echo [OUTPUT_FILE] NOT_FOUND
)
endlocal & exit /b %COMPILE_RESULT%
