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
#   zu_warnings  -Wall -Wextra (and -Werror with ZU_WERROR), for Zu's own
#                code only.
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
target_compile_options(zu_warnings INTERFACE -Wall -Wextra $<$<BOOL:${ZU_WERROR}>:-Werror>)

add_library(zu_settings INTERFACE)
target_link_libraries(zu_settings INTERFACE zu_warnings)

# zu_add_folder(<target> [GROUP <group>] [DEPS <targets or libraries>...])
#
# DEPS are what the folder's code uses: the folders below it (their
# targets) and outside libraries. These declarations are the layering: the
# include check (scripts/check-includes.py, a test) lets a folder include
# only its own headers, its group's and those of the folders its DEPS
# reach.
#
# The folders of one GROUP use one another by design and may include each
# other's headers. CMake allows no cycle among these targets, so members do
# not name each other: each links the group, an INTERFACE target carrying
# the DEPS of all members. A folder that names a member in its DEPS depends
# on the whole group.
function(zu_add_folder target)
  cmake_parse_arguments(ARG "" "GROUP" "DEPS" ${ARGN})
  set(deps ${ARG_DEPS})
  if(ARG_GROUP)
    if(NOT TARGET ${ARG_GROUP})
      add_library(${ARG_GROUP} INTERFACE)
    endif()
    target_link_libraries(${ARG_GROUP} INTERFACE ${ARG_DEPS})
    set(deps ${ARG_GROUP})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} OBJECT ${srcs})
    target_link_libraries(${target} PUBLIC zu_base ${deps} PRIVATE zu_warnings)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE zu_base ${deps})
  endif()
  target_link_libraries(zu_settings INTERFACE ${target})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    ZU_FOLDER "${folder}" ZU_GROUP "${ARG_GROUP}" ZU_DEPS "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY ZU_FOLDER_TARGETS ${target})
endfunction()

# zu_write_folder_graph(<file>): the folders as declared, for the include
# check, one line each: <folder> <target> <group, or -> [<dep>...], the
# folder relative to the source root.
function(zu_write_folder_graph file)
  get_property(targets GLOBAL PROPERTY ZU_FOLDER_TARGETS)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} ZU_FOLDER)
    get_target_property(group ${target} ZU_GROUP)
    get_target_property(deps ${target} ZU_DEPS)
    if(NOT group)
      set(group -)
    endif()
    if(NOT deps)
      set(deps "")
    endif()
    string(JOIN " " line ${folder} ${target} ${group} ${deps})
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file} "${text}")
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
