# Read by CPack for each generator: the names under which the packages are published.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "msgwav-${CPACK_PACKAGE_VERSION}-win64-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "msgwav-${CPACK_PACKAGE_VERSION}-win64")
endif()
