# Settings files, record ids and dates, text utilities and MD5.
add_library(vm_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SetFileLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SetupSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordIds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordDeletion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5.cpp
)
target_link_libraries(vm_settings PUBLIC vm_startup vm_secretbox PkgConfig::OPENCC)
