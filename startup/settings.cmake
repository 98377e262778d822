# Settings files, record ids and dates, text utilities and MD5.
add_library(vm_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SetFileLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineSettings.cpp
)
target_link_libraries(vm_settings PUBLIC vm_startup vm_secretbox)
