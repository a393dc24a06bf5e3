# Installing Zu: libzu.so, the headers a host includes, and the package
# configuration for find_package(zu CONFIG), which gives the target zu::zu.
#
#   <prefix>/lib/libzu.so
#   <prefix>/include/zu/Zu.h, and every header it reaches (platform/afx/String.h...)
#   <prefix>/lib/cmake/zu/zuConfig.cmake, zuConfigVersion.cmake, zuTargets.cmake
include(CMakePackageConfigHelpers)

set(ZU_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/zu)

install(TARGETS zu EXPORT zuTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The headers are found when installing, from Zu.h's includes, so that the
# set never lags behind the sources.
install(CODE "set(ZU_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(ZU_INCLUDE_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}/zu\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZuInstallHeaders.cmake)

install(EXPORT zuTargets NAMESPACE zu:: DESTINATION ${ZU_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zuConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zuConfig.cmake
  INSTALL_DESTINATION ${ZU_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zuConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zuConfig.cmake ${PROJECT_BINARY_DIR}/zuConfigVersion.cmake
  DESTINATION ${ZU_INSTALL_CMAKEDIR})
