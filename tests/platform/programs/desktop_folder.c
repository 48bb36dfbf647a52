/* Asks for the Desktop folder as the runtime's file commands do (SHGetFolderPathW without
   CSIDL_FLAG_CREATE), leaves the file "desktop-check.txt" there and prints the folder. Exit 2: no
   folder; 3: no file made there. */
#include <windows.h>
#include <shlobj.h>
#include <stdio.h>
#include <wchar.h>

int main(void)
{
    wchar_t folder[MAX_PATH];
    const HRESULT result = SHGetFolderPathW(NULL, CSIDL_DESKTOP, NULL, 0, folder);
    if (FAILED(result)) {
        printf("SHGetFolderPathW failed: 0x%08lx\n", (unsigned long)result);
        return 2;
    }
    wchar_t file[MAX_PATH + 32];
    swprintf(file, sizeof file / sizeof file[0], L"%ls\\desktop-check.txt", folder);
    HANDLE made = CreateFileW(file, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (made == INVALID_HANDLE_VALUE)
        return 3;
    CloseHandle(made);
    printf("%ls\n", folder);
    return 0;
}
