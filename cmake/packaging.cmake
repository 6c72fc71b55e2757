# What `cmake --install` puts where, and the packages CPack makes of it:
# a .deb on Linux; an installer and a portable zip for Windows.
include(GNUInstallDirs)

set(MSGWAV_DATA ${PROJECT_SOURCE_DIR}/data)

if(WIN32)
  # Both programs side by side, as the portable zip holds them.
  install(TARGETS msgwav RUNTIME DESTINATION .)
  if(TARGET msgwav-gui)
    install(TARGETS msgwav-gui RUNTIME DESTINATION .)
  endif()
  if(TARGET msgwav-media)
    # The modules beside the programs, with FFmpeg's and libsoxr's DLLs, each
    # replaceable as their licences (LGPL) ask, and those licences.
    install(TARGETS msgwav-media msgwav-rate LIBRARY DESTINATION .)
    install(FILES ${MSGWAV_MEDIA_DLLS} DESTINATION .)
    install(DIRECTORY ${MSGWAV_WIN_MEDIA_PREFIX}/share/licenses/ DESTINATION licenses)
  endif()
  # libgsm is inside the programs and the module.
  install(FILES ${MSGWAV_LIBGSM_COPYRIGHT} DESTINATION licenses/libgsm RENAME copyright)
  configure_file(${MSGWAV_DATA}/README-windows.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

  # What the installer's licence page shows, and LICENSE.txt beside the
  # programs: msgwav's terms, then each library's as the build kept them.
  set(VERSION ${PROJECT_VERSION})
  configure_file(${MSGWAV_DATA}/licence-windows.txt ${PROJECT_BINARY_DIR}/licence-head.txt @ONLY)
  file(READ ${PROJECT_BINARY_DIR}/licence-head.txt licence)
  if(TARGET msgwav-media)
    file(READ ${MSGWAV_DATA}/licence-windows-libraries.txt libraries)
    file(READ ${MSGWAV_WIN_MEDIA_PREFIX}/share/win-media-libs.txt built)
    string(APPEND licence "${libraries}${built}")
    file(GLOB names RELATIVE ${MSGWAV_WIN_MEDIA_PREFIX}/share/licenses ${MSGWAV_WIN_MEDIA_PREFIX}/share/licenses/*)
    list(SORT names)
    foreach(name IN LISTS names)
      file(GLOB texts ${MSGWAV_WIN_MEDIA_PREFIX}/share/licenses/${name}/*)
      list(SORT texts)
      foreach(text IN LISTS texts)
        get_filename_component(file ${text} NAME)
        file(READ ${text} words)
        string(APPEND licence "\n\n==== ${name}: ${file} ====\n\n${words}")
      endforeach()
    endforeach()
  endif()
  file(READ ${MSGWAV_LIBGSM_COPYRIGHT} words)
  string(APPEND licence "\n\n==== libgsm: copyright ====\n\n${words}")
  # In CRLF, and UTF-8 with its byte order mark: NSIS reads a text file
  # without one in the ANSI code page.
  string(REPLACE "\r\n" "\n" licence "${licence}")
  string(REPLACE "\n" "\r\n" licence "${licence}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${PROJECT_BINARY_DIR}/LICENSE.txt "${bom}${licence}")
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
else()
  install(TARGETS msgwav RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # libgsm, Debian's static library, is inside the programs and the module.
  install(FILES ${MSGWAV_LIBGSM_COPYRIGHT} DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses/libgsm RENAME copyright)
  if(TARGET msgwav-media)
    # Where msgwav looks for them: lib/msgwav/ beside bin/; the licences of
    # libsoxr and glibc's functions, which they hold.
    install(TARGETS msgwav-media msgwav-rate LIBRARY DESTINATION lib/msgwav)
    install(DIRECTORY ${MSGWAV_NATIVE_SOXR}/share/licenses/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses)
  endif()
  set(pages msgwav.1)
  if(TARGET msgwav-gui)
    install(TARGETS msgwav-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${MSGWAV_DATA}/msgwav-gui.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${MSGWAV_DATA}/icons/msgwav.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    install(FILES ${MSGWAV_DATA}/icons/msgwav.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    list(APPEND pages msgwav-gui.1)
  endif()
  # Manual pages are installed compressed, as Debian keeps them.
  foreach(page IN LISTS pages)
    set(VERSION ${PROJECT_VERSION})
    configure_file(${MSGWAV_DATA}/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
                       COMMAND gzip -9nf -k ${page}
                       WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/man
                       DEPENDS ${PROJECT_BINARY_DIR}/man/${page})
    list(APPEND compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  endforeach()
  # The command line's page in Russian too, where man finds it for a Russian locale.
  set(VERSION ${PROJECT_VERSION})
  configure_file(${MSGWAV_DATA}/ru/msgwav.1 ${PROJECT_BINARY_DIR}/man/ru/msgwav.1 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/ru/msgwav.1.gz
                     COMMAND gzip -9nf -k msgwav.1
                     WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/man/ru
                     DEPENDS ${PROJECT_BINARY_DIR}/man/ru/msgwav.1)
  add_custom_target(manpages ALL DEPENDS ${compressed} ${PROJECT_BINARY_DIR}/man/ru/msgwav.1.gz)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/man/ru/msgwav.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
endif()

set(CPACK_PACKAGE_NAME msgwav)
set(CPACK_PACKAGE_VENDOR msgwav)
set(CPACK_PACKAGE_CONTACT "msgwav maintainers <maintainers@users.noreply.c-seed-107a9594.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Voice message converter for TR62XX and MB17X devices and telephone systems")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "msgwav converts voice messages between ordinary WAV files and the message\n"
       "files of TR62XX (.tr, 4-bit IMA ADPCM) and MB17X (.mb, 8-bit A-law)\n"
       "telephone message devices, to the exact bytes the devices expect. It has a\n"
       "one-window desktop program, msgwav-gui, and a command line, msgwav.\n"
       "The command line also writes and reads the prompt formats of telephone\n"
       "systems (G.711, G.722, GSM 06.10, Dialogic VOX, Sun audio, raw 16-bit\n"
       "and WAV of each kind), with a preset for each system and the speech\n"
       "level set as ITU-T P.56 measures it.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY msgwav)
set(CPACK_STRIP_FILES ON)
# Per-generator file names are set there.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package-names.cmake)

if(WIN32)
  set(CPACK_GENERATOR "NSIS;ZIP")
  set(CPACK_SYSTEM_NAME win64)
  # msgwav's own installer script (cmake/NSIS.template.in), in place of CPack's.
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
  # A 64-bit installer, which writes the uninstaller's entry where 64-bit Windows looks.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  # One key for every version, so that a newer one finds the older to remove.
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY msgwav)
  set(CPACK_NSIS_PACKAGE_NAME "msgwav ${PROJECT_VERSION}")
  set(CPACK_NSIS_DISPLAY_NAME "msgwav")
  set(CPACK_NSIS_MUI_ICON ${MSGWAV_DATA}/icons/msgwav.ico)
  set(CPACK_NSIS_MUI_UNIICON ${MSGWAV_DATA}/icons/msgwav.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME msgwav-gui.exe)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  # The Start menu's shortcut opens the window.
  set(CPACK_PACKAGE_EXECUTABLES msgwav-gui msgwav)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  # "Open with" for the devices' messages and every recording the module
  # reads (media/interface/recordings.h), under one ProgID of msgwav-gui's.
  set(CPACK_MSGWAV_PROGID msgwav.audio)
  set(CPACK_MSGWAV_PROGID_NAME "Voice message or recording (msgwav)")
  file(READ ${PROJECT_SOURCE_DIR}/media/interface/recordings.h recordings)
  string(REGEX MATCHALL "{\"[a-z0-9]+\"[,}]" recordings "${recordings}")
  set(extensions tr mb)
  foreach(recording IN LISTS recordings)
    string(REGEX REPLACE "{\"([a-z0-9]+)\".*" "\\1" extension "${recording}")
    list(APPEND extensions ${extension})
  endforeach()
  set(CPACK_MSGWAV_NSIS_OFFER "")
  set(CPACK_MSGWAV_NSIS_WITHDRAW "")
  foreach(extension IN LISTS extensions)
    string(APPEND CPACK_MSGWAV_NSIS_OFFER "  !insertmacro MsgwavOfferFor ${extension}\n")
    string(APPEND CPACK_MSGWAV_NSIS_WITHDRAW "    !insertmacro MsgwavWithdrawFrom ${extension}\n")
  endforeach()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
