# Every folder of the library is one target: an OBJECT library over the
# folder's sources (an INTERFACE target while it has none). The shared
# library `zu` links the objects of all of them, so each piece of state
# exists once in the process.
#
# What a user of `zu` gets is `zu`'s own usage requirements: C++20, the
# include directory and Threads (the headers Zu.h reaches include nothing
# else). The folders' libraries (libxml2, X11, the font libraries) are
# linked into libzu.so privately, and the warnings stay on Zu's own targets.
#
#   zu_base      C++20, the source tree as include directory, Threads; every
#                folder and `zu` itself carry it.
#   zu_warnings  -Wall -Wextra, for Zu's own code only.
#   zu_settings  for the programs built with Zu (tests, benchmarks, samples,
#                fuzzers): the warnings and the usage requirements of every
#                folder, so that they may include any header and call the
#                folders' libraries directly. It links no objects: those
#                come from `zu`.

add_library(zu_base INTERFACE)
target_include_directories(zu_base INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
target_compile_features(zu_base INTERFACE cxx_std_20)
target_link_libraries(zu_base INTERFACE Threads::Threads)

add_library(zu_warnings INTERFACE)
target_compile_options(zu_warnings INTERFACE -Wall -Wextra)

add_library(zu_settings INTERFACE)
target_link_libraries(zu_settings INTERFACE zu_warnings)

# zu_add_folder(<target> [DEPS <targets or libraries>...])
function(zu_add_folder target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} OBJECT ${srcs})
    target_link_libraries(${target} PUBLIC zu_base ${ARG_DEPS} PRIVATE zu_warnings)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE zu_base ${ARG_DEPS})
  endif()
  target_link_libraries(zu_settings INTERFACE ${target})
  set_property(GLOBAL APPEND PROPERTY ZU_FOLDER_TARGETS ${target})
endfunction()

# zu_add_shared_library(<name>): the library of every folder's objects.
# Built in the tree it also answers to zu::<name>, the name an installed
# package gives it.
function(zu_add_shared_library name)
  get_property(folders GLOBAL PROPERTY ZU_FOLDER_TARGETS)
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  add_library(zu::${name} ALIAS ${name})
  target_link_libraries(${name} PRIVATE ${folders} zu_warnings)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zu>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC Threads::Threads)
endfunction()
