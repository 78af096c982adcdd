# Runs the table generator into OUT and fails unless its files equal the committed TABLES
# and DIGEST byte for byte.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT}/gb18030_tables.cpp ${OUT}/gb18030_digest.h RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed (${result})")
endif()
foreach(pair "gb18030_tables.cpp;${TABLES}" "gb18030_digest.h;${DIGEST}")
  list(GET pair 0 made)
  list(GET pair 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${made} ${committed} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${committed} differs from what ICU gives today (${OUT}/${made}); "
                        "rebuild gb18030_tables and copy its output over if ICU's mapping really changed")
  endif()
endforeach()
