# cmake -DQEMU=qemu-x86_64 -DMEDIA_TEST=media_test -DENGINE_TEST=engine_test -P same_on_every_processor.cmake
#
# The media corpus, --hq's digests at every pair of rates and those of the
# engine's exp, log10 and pow, recorded on a processor with FMA, on emulated
# processors that glibc's libm runs other code on: without FMA (Nehalem),
# with AVX but not FMA (SandyBridge), and with only what every x86-64 has
# (qemu64).
cmake_minimum_required(VERSION 3.25)
set(failed "")
foreach(cpu Nehalem SandyBridge qemu64)
  foreach(run "${MEDIA_TEST};--gtest_filter=MediaCorpus.*:SoxrDigests.*" "${ENGINE_TEST};--gtest_filter=GlibcMath.*")
    execute_process(COMMAND ${QEMU} -cpu ${cpu} ${run} OUTPUT_VARIABLE log ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message("${log}")
      list(APPEND failed ${cpu})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES failed)
if(failed)
  message(FATAL_ERROR "Other bytes than recorded under qemu's ${failed}")
endif()
