# Runs a Qt Test program under Wine and prints its results: Wine does not pass a console
# program's standard output through reliably, so the results go to a file first.
#   cmake -DEMULATOR=wine -DPROGRAM=x.exe -DOUTPUT=x.txt -P RunQtTestUnderWine.cmake
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} -o ${OUTPUT},txt
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} results)
  message("${results}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
