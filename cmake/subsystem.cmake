# The layers are held by the build: a folder's headers are reached only
# through an include root of its own, which holds a link to that folder alone.
# A target sees its own folder and the folders of the libraries it links
# (each passes its root on to what links it), so an include of a folder it
# does not declare below it does not compile.
function(add_include_root target scope)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "-" root_name ${folder})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${root_name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# One static library per subsystem folder: every *.cpp of the folder except
# the program entry points (*_main.cpp), which become executables. DEPS are
# the libraries of the layers below that its files include.
function(add_subsystem name)
  cmake_parse_arguments(SUB "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    add_include_root(${name} PUBLIC)
    target_link_libraries(${name} PUBLIC ${SUB_DEPS})
  else()
    add_library(${name} INTERFACE)
    add_include_root(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${SUB_DEPS})
  endif()
endfunction()

function(add_program name main)
  cmake_parse_arguments(PROG "" "" "DEPS" ${ARGN})
  if(NOT EXISTS ${main})
    return()
  endif()
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${PROG_DEPS})
  if(STATIC_PROGRAMS)
    target_link_options(${name} PRIVATE -static)
  endif()
endfunction()
