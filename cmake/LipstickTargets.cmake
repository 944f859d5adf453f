# How the project's libraries are made.
#
# Every library is a static archive of one folder's sources with its own
# target, which names the libraries it uses: a program links only the
# archives it uses and, within them, only the objects it reaches, since
# registration is explicit (each module's init is called from the program's
# module list) and nothing depends on a static initialiser being linked in.
#
# Which source folder may include which: each library records its folder
# and the folders it uses. The layering test checks every include of the
# tree against this table.
function(lipstick_record_layer folder)
  list(JOIN ARGN "," uses)
  set_property(GLOBAL APPEND_STRING PROPERTY LIPSTICK_LAYERS "${folder}:${uses}\n")
endfunction()

# Drops from the list in `var` the sources of the other target: files named
# *_web.cpp are built only for the browser, *_desktop.cpp only for the
# desktop (the two forms of one part, such as the frame loop).
function(lipstick_target_sources var)
  if(EMSCRIPTEN)
    list(FILTER ${var} EXCLUDE REGEX "_desktop\\.cpp$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "_web\\.cpp$")
  endif()
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# The settings every library of the project shares: C++20, the include root
# (the source tree while building, include/lipstick once installed), and the
# name Lipstick::<export name> for users in the same build.
function(lipstick_library_settings target export_name)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF EXPORT_NAME ${export_name})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/lipstick>)
  add_library(Lipstick::${export_name} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY LIPSTICK_INSTALLED_TARGETS ${target})
endfunction()

# The program's own library (its commands, for the tests): the same
# settings, not installed.
function(lipstick_program_library_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# lipstick_library(<target> (EXPORT <name> | PROGRAM) USES <targets...>
# [LIBS <private libraries...>] [EXCLUDE <files...>]): a static library of the
# current folder's sources, sub-folders included, known to users as
# Lipstick::<name>, or the program's own (not installed).
function(lipstick_library target)
  cmake_parse_arguments(L "PROGRAM" "EXPORT" "USES;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(TRANSFORM L_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(REMOVE_ITEM sources ${L_EXCLUDE})
  lipstick_target_sources(sources)
  add_library(${target} STATIC ${sources})
  if(L_PROGRAM)
    lipstick_program_library_settings(${target})
  else()
    lipstick_library_settings(${target} ${L_EXPORT})
  endif()
  target_link_libraries(${target} PUBLIC ${L_USES} PRIVATE ${L_LIBS})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(used_folders "")
  foreach(used IN LISTS L_USES)
    get_target_property(aliased ${used} ALIASED_TARGET)
    if(aliased)
      set(used ${aliased})
    endif()
    get_target_property(used_folder ${used} LIPSTICK_FOLDER)
    list(APPEND used_folders ${used_folder})
  endforeach()
  set_target_properties(${target} PROPERTIES LIPSTICK_FOLDER ${folder})
  lipstick_record_layer(${folder} ${used_folders})
endfunction()
