# Fails unless EXE imports only DLLs that every Windows 10 and 11 has, or
# those named in ALSO, which are shipped beside it.
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DEXE=msgwav.exe [-DALSO="a.dll;b.dll"] -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls
    advapi32 bcrypt comctl32 comdlg32 gdi32 kernel32 msvcrt ntdll ole32 oleaut32 shell32 shlwapi
    user32 uxtheme version)
string(TOLOWER "${ALSO}" beside)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(foreign)
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: (.+)\\.[dD][lL][lL]" "\\1" name "${line}")
  string(TOLOWER "${name}" name)
  message(STATUS "${EXE} imports ${name}.dll")
  if(NOT name IN_LIST system_dlls AND NOT "${name}.dll" IN_LIST beside)
    list(APPEND foreign ${name}.dll)
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${EXE} needs DLLs that Windows does not have: ${foreign}")
endif()
