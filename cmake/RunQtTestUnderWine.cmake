# Runs a Qt Test program under Wine and prints its results: Wine does not pass a console
# program's standard output through reliably, so the results go to a file first.
#   cmake -DEMULATOR=wine -DPROGRAM=x.exe -DOUTPUT=x.txt -P RunQtTestUnderWine.cmake
# The file is the program's output for scripts/wine-start.sh, the Windows build's emulator.
file(REMOVE ${OUTPUT})
set(ENV{TAVRILO_OUTPUT_FILE} ${OUTPUT})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -o ${OUTPUT},txt
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(errors MATCHES "wine-start: [^\n]*")
  message("${CMAKE_MATCH_0}")
endif()
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} results)
  message("${results}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
