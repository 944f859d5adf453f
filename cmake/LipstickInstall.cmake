# The installed package: the libraries' archives, their headers under
# include/lipstick/ (included as in the source tree, "platform/scene/engine.h",
# "libs/core/object_util.h"), and the package files that let
# find_package(Lipstick) make the Lipstick:: targets again.
include(CMakePackageConfigHelpers)

get_property(installed_targets GLOBAL PROPERTY LIPSTICK_INSTALLED_TARGETS)
install(TARGETS ${installed_targets} EXPORT LipstickTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
set(header_folders platform libs)
if(TARGET lipstick_game)
  list(APPEND header_folders game)
endif()
# Without the backends, their headers are left out too.
set(left_out "")
if(NOT LIPSTICK_BACKENDS)
  set(left_out PATTERN "window/sdl" EXCLUDE PATTERN "render/gl" EXCLUDE PATTERN "physics/bullet" EXCLUDE)
endif()
foreach(folder IN LISTS header_folders)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lipstick/${folder}
          FILES_MATCHING PATTERN "*.h" ${left_out})
endforeach()

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Lipstick)
install(EXPORT LipstickTargets NAMESPACE Lipstick:: DESTINATION ${package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/LipstickConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/LipstickConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LipstickConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/LipstickConfig.cmake ${PROJECT_BINARY_DIR}/LipstickConfigVersion.cmake
        DESTINATION ${package_dir})
