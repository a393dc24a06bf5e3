# Every folder of the library is one target: an OBJECT library over the
# folder's sources (an INTERFACE target while it has none). The shared
# library `zu` links the objects of all of them, so each piece of state
# exists once in the process.

add_library(zu_settings INTERFACE)
target_include_directories(zu_settings INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zu_settings INTERFACE -Wall -Wextra)
target_link_libraries(zu_settings INTERFACE Threads::Threads)

# zu_add_folder(<target> [DEPS <targets or libraries>...])
function(zu_add_folder target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} OBJECT ${srcs})
    target_link_libraries(${target} PUBLIC zu_settings ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE zu_settings ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZU_FOLDER_TARGETS ${target})
endfunction()

function(zu_add_shared_library name)
  get_property(folders GLOBAL PROPERTY ZU_FOLDER_TARGETS)
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name} PUBLIC ${folders})
endfunction()
