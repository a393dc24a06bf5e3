# cmake -DFORM=installed|subdirectory -DZU_SOURCE_DIR=... -DZU_BUILD_DIR=...
#       -DWORK_DIR=... -DGENERATOR=... -DCXX=... -DC=... -DJOBS=...
#       -P RunHost.cmake
#
# Configures and builds the project in host/ out of Zu's tree, then runs its
# host headless on the sample skin and checks the commands it prints.
#   installed     installs Zu's build into WORK_DIR/prefix and finds it with
#                 find_package(zu CONFIG) through CMAKE_PREFIX_PATH;
#   subdirectory  builds Zu from its source tree with add_subdirectory.
# The host's build folder is kept between runs, so a rerun builds only what
# changed.
cmake_minimum_required(VERSION 3.25)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

set(work ${WORK_DIR}/${FORM})
set(args -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${C}
         -DZU_SAMPLE_DIR=${ZU_SOURCE_DIR}/samples/host)
if(FORM STREQUAL "installed")
  set(prefix ${work}/prefix)
  file(REMOVE_RECURSE ${prefix})
  run("installing Zu" ${CMAKE_COMMAND} --install ${ZU_BUILD_DIR} --prefix ${prefix})
  list(APPEND args -DCMAKE_PREFIX_PATH=${prefix})
elseif(FORM STREQUAL "subdirectory")
  list(APPEND args -DZU_SOURCE_DIR=${ZU_SOURCE_DIR})
else()
  message(FATAL_ERROR "FORM is installed or subdirectory, not \"${FORM}\"")
endif()

run("configuring the host" ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/host -B ${work}/build ${args})
run("building the host" ${CMAKE_COMMAND} --build ${work}/build -j ${JOBS})

# The skin goes to the scratch folder: the host writes its compiled copy
# beside it.
file(COPY ${ZU_SOURCE_DIR}/samples/host/host.xml DESTINATION ${work})
file(REMOVE ${work}/host.xml_)
run("running the host" ${work}/build/host ${work}/host.xml --headless)
set(expected "command: Host Hello hello\ncommand: App Quit quit\n")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the host printed:\n${output}\ninstead of:\n${expected}")
endif()
message(STATUS "the host (${FORM}) printed:\n${output}")
