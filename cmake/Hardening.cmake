# Builds the project's own code the way the operating systems build theirs: stack protector,
# fortified C library calls, stack clash and control-flow protection, full RELRO and immediate
# binding on Linux; and reproducibly: no build folder path and no link time in the binaries.
# TAVRILO_HARDENING=OFF leaves the protection flags out (the sanitizer build keeps its own).
option(TAVRILO_HARDENING "Build with the stack protector, fortified calls and immediate binding" ON)

# Source and build folders are mapped to fixed names, so that two checkouts in different
# folders give the same bytes (assert messages, debug information).
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=tavrilo"
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

if(TAVRILO_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fstack-protector-strong)
  # _FORTIFY_SOURCE works only with optimisation, and glibc warns without it.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  if(WIN32)
    # mingw-w64's stack protector and fortified calls live in libssp, linked statically with
    # the rest of the runtime.
    add_link_options(-fstack-protector-strong)
    link_libraries(ssp)
  else()
    add_compile_options(-fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
      add_compile_options(-fcf-protection)
    endif()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
  endif()
endif()

if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # No link time in the PE header: the same sources then link to the same bytes.
  add_link_options(LINKER:--no-insert-timestamp)
endif()
