# msgwav_program_resources(TARGET [ICON file.ico] [MANIFEST file.manifest | WIN32_FORMS])
# gives a Windows program its version information, and its icon and manifest
# where given; WIN32_FORMS: the manifest of the Win32 backend, whose forms it shows.
function(msgwav_program_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WIN32_FORMS" "ICON;MANIFEST" "")
  if(arg_WIN32_FORMS)
    get_target_property(arg_MANIFEST msgwav_ui_win32 MSGWAV_MANIFEST)
  endif()
  set(MSGWAV_RC_NAME ${target})
  set(MSGWAV_RC_LINES "")
  if(arg_ICON)
    # The window's icon too: the backend takes icon 1.
    string(APPEND MSGWAV_RC_LINES "1 ICON \"${arg_ICON}\"\n")
  endif()
  if(arg_MANIFEST)
    string(APPEND MSGWAV_RC_LINES "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${arg_MANIFEST}\"\n")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # windres reads them, which no dependency scan sees.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
                              OBJECT_DEPENDS "${arg_ICON};${arg_MANIFEST}")
endfunction()
