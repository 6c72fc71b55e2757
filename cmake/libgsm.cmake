# libgsm, GSM 06.10's reference and the engine's codec for it, as the
# target msgwav_gsm. On Linux Debian's libgsm1-dev, its static archive, so
# that the programs need no library beyond the system's; for Windows and the
# page, Debian's source of the same version, compiled here (seconds) with the
# options Debian's build of it uses: signed shifts, the WAV49 packing, the
# exact float multiplications. MSGWAV_LIBGSM_COPYRIGHT is its notice, which
# goes wherever the programs go.
if(TARGET msgwav_gsm)
  return()
endif()
if(WIN32 OR EMSCRIPTEN)
  set(MSGWAV_LIBGSM_SOURCE "" CACHE PATH "Debian's libgsm source: what tools/libgsm-source prints")
  if(NOT MSGWAV_LIBGSM_SOURCE)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/libgsm-source
                    OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "tools/libgsm-source failed: libgsm's source is needed for GSM 06.10.")
    endif()
    set(MSGWAV_LIBGSM_SOURCE ${fetched} CACHE PATH "Debian's libgsm source: what tools/libgsm-source prints" FORCE)
  endif()
  set(gsm_sources add code debug decode long_term lpc preprocess rpe gsm_destroy gsm_decode gsm_encode
                  gsm_explode gsm_implode gsm_create gsm_print gsm_option short_term table)
  list(TRANSFORM gsm_sources PREPEND ${MSGWAV_LIBGSM_SOURCE}/src/)
  list(TRANSFORM gsm_sources APPEND .c)
  add_library(msgwav_gsm STATIC ${gsm_sources})
  target_include_directories(msgwav_gsm PUBLIC ${MSGWAV_LIBGSM_SOURCE}/inc)
  target_compile_definitions(msgwav_gsm PRIVATE SASR WAV49 USE_FLOAT_MUL NeedFunctionPrototypes=1)
  # Its own code, as it comes: its warnings are not ours to keep clean.
  target_compile_options(msgwav_gsm PRIVATE -O2 -w)
  set(MSGWAV_LIBGSM_COPYRIGHT ${MSGWAV_LIBGSM_SOURCE}/debian/copyright CACHE INTERNAL "libgsm's notice")
else()
  find_path(MSGWAV_GSM_INCLUDE gsm.h PATH_SUFFIXES gsm REQUIRED)
  find_library(MSGWAV_GSM_LIBRARY NAMES libgsm.a gsm REQUIRED)
  add_library(msgwav_gsm STATIC IMPORTED GLOBAL)
  set_target_properties(msgwav_gsm PROPERTIES IMPORTED_LOCATION ${MSGWAV_GSM_LIBRARY}
                                              INTERFACE_INCLUDE_DIRECTORIES ${MSGWAV_GSM_INCLUDE})
  set(MSGWAV_LIBGSM_COPYRIGHT /usr/share/doc/libgsm1-dev/copyright CACHE INTERNAL "libgsm's notice")
endif()
