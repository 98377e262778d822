# The synchronisation of the learner's records with the server account.

# The records' checksum: one definition for the program and the local server.
add_library(vm_sync_checksum STATIC ${CMAKE_CURRENT_LIST_DIR}/SyncChecksum.cpp)
target_link_libraries(vm_sync_checksum PUBLIC vm_settings Qt6::Core)

# The run (SyncProgress) with its upload, checksum comparison and download,
# and the one-second tick other windows wait with; window-free.
add_library(vm_account STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ChecksumCompare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DownloadBackup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DownloadPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportOutcome.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordDownload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordUpload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SyncProgressBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SyncRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SyncTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UploadForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaitTickTimer.cpp
)
target_link_libraries(vm_account PUBLIC vm_sync_checksum vm_requests vm_settings vm_environment
                                        vm_startup Qt6::Core)

# The local server's synchronisation pages compute the same checksum; the
# server is declared after this folder.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
               CALL target_link_libraries vm_server PRIVATE vm_sync_checksum)
