# Builds a C program against an installed libzentu, as someone else's program would be built,
# and runs it. Fails when the package files are missing or wrong, when the program does not
# build, or when it fails.
#
#   cmake -DMODE=pkg-config|cmake -DROOT=<staging root> -DPREFIX=<prefix> -DLIBDIR=<libdir>
#         -DVERSION=<expected version> -DSOURCE=<program.c> -DCONSUMER_PROJECT=<consumer/>
#         -DCOMPILER=<cc> "-DFLAGS=<flags>" -DWORK_DIR=<dir> [-DINSTALL_FROM=<build dir>]
#         [-DSONAME=libzentu.so.1] -P check_consumer.cmake
#
# The installed files are under ROOT, as `DESTDIR=ROOT cmake --install` or `dpkg -x` put them:
# the library in ROOT/PREFIX/LIBDIR, the header in ROOT/PREFIX/include. With INSTALL_FROM, ROOT
# is made anew first from that build's zentu_runtime and zentu_development components.
#   MODE pkg-config: compiles with `pkg-config --cflags --libs zentu` (zentu.pc of ROOT only).
#   MODE cmake: configures and builds consumer/, which calls find_package(zentu VERSION).
# The program runs with ROOT's library folder on LD_LIBRARY_PATH. With SONAME, the library
# must answer to that soname, with libzentu.so a link for the linker.
foreach(required MODE ROOT PREFIX LIBDIR VERSION SOURCE COMPILER WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check_consumer.cmake needs -D${required}=...")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(DEFINED INSTALL_FROM)
  file(REMOVE_RECURSE "${ROOT}")
  foreach(component zentu_runtime zentu_development)
    run("installing ${component}" ${CMAKE_COMMAND} -E env DESTDIR=${ROOT}
        ${CMAKE_COMMAND} --install ${INSTALL_FROM} --component ${component})
  endforeach()
endif()

set(library_dir "${ROOT}${PREFIX}/${LIBDIR}")
# The run-time library answers to its soname, libzentu.so.<ABI version>; libzentu.so, what the
# linker looks for, is a link to it.
if(DEFINED SONAME)
  if(NOT EXISTS "${library_dir}/${SONAME}" OR NOT IS_SYMLINK "${library_dir}/libzentu.so")
    message(FATAL_ERROR "${library_dir} lacks ${SONAME} or the link libzentu.so")
  endif()
  find_program(READELF readelf REQUIRED)
  run("readelf -d ${SONAME}" ${READELF} -d "${library_dir}/${SONAME}")
  if(NOT run_output MATCHES "\\(SONAME\\)[^\n]*\\[${SONAME}\\]")
    message(FATAL_ERROR "${library_dir}/${SONAME} does not carry the soname ${SONAME}")
  endif()
endif()
set(program "${WORK_DIR}/zentu_consumer")
if(MODE STREQUAL "pkg-config")
  find_program(PKG_CONFIG pkg-config REQUIRED)
  # Only ROOT's zentu.pc is seen, and its folders are taken inside ROOT, even /usr/include and
  # /usr/lib, which pkg-config would otherwise leave out as the system's own.
  set(pkg_config ${CMAKE_COMMAND} -E env
      PKG_CONFIG_LIBDIR=${library_dir}/pkgconfig PKG_CONFIG_PATH= PKG_CONFIG_SYSROOT_DIR=${ROOT}
      PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 ${PKG_CONFIG})
  run("pkg-config --modversion zentu" ${pkg_config} --modversion zentu)
  string(STRIP "${run_output}" found_version)
  if(NOT found_version STREQUAL VERSION)
    message(FATAL_ERROR "zentu.pc says version ${found_version}, not ${VERSION}")
  endif()
  run("pkg-config --cflags --libs zentu" ${pkg_config} --cflags --libs zentu)
  separate_arguments(package_flags UNIX_COMMAND "${run_output}")
  run("building the program with pkg-config's flags"
      ${COMPILER} ${FLAGS} ${SOURCE} -o ${program} ${package_flags})
elseif(MODE STREQUAL "cmake")
  if(NOT DEFINED CONSUMER_PROJECT)
    message(FATAL_ERROR "check_consumer.cmake needs -DCONSUMER_PROJECT=... for MODE cmake")
  endif()
  string(REPLACE ";" " " flags "${FLAGS}")
  run("configuring the program with find_package(zentu)"
      ${CMAKE_COMMAND} -S ${CONSUMER_PROJECT} -B ${WORK_DIR}/build
      -DCMAKE_C_COMPILER=${COMPILER} "-DCMAKE_C_FLAGS=${flags}" -DCMAKE_BUILD_TYPE=Debug
      -DCMAKE_PREFIX_PATH=${ROOT}${PREFIX} -DZENTU_VERSION=${VERSION}
      -DZENTU_CLIENT_SOURCE=${SOURCE})
  # The package found must be ROOT's, never one installed on this machine.
  if(NOT run_output MATCHES "zentu ${VERSION} found in ([^\n]*)")
    message(FATAL_ERROR "find_package(zentu) did not say what it found:\n${run_output}")
  endif()
  string(FIND "${CMAKE_MATCH_1}" "${ROOT}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "find_package(zentu) found ${CMAKE_MATCH_1}, outside ${ROOT}")
  endif()
  run("building the program with zentu::zentu" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
  set(program "${WORK_DIR}/build/zentu_consumer")
else()
  message(FATAL_ERROR "unknown MODE ${MODE}: pkg-config or cmake")
endif()

run("the program built against the installed zentu"
    ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${library_dir} ${program})
message(STATUS "a program built through ${MODE} against ${ROOT}${PREFIX} runs")
