# cmake -DQEMU=qemu-x86_64 -DMEDIA_TEST=media_test -P same_on_every_processor.cmake
#
# The media corpus and --hq's digests at every pair of rates, recorded on a
# processor with FMA, on emulated processors that glibc's libm runs other
# code on: without FMA (Nehalem), with AVX but not FMA (SandyBridge), and
# with only what every x86-64 has (qemu64).
cmake_minimum_required(VERSION 3.25)
set(failed "")
foreach(cpu Nehalem SandyBridge qemu64)
  execute_process(COMMAND ${QEMU} -cpu ${cpu} ${MEDIA_TEST} --gtest_filter=MediaCorpus.*:SoxrDigests.*
                  OUTPUT_VARIABLE log ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message("${log}")
    list(APPEND failed ${cpu})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "Other bytes than recorded under qemu's ${failed}")
endif()
