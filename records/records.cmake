# The window-free heart of the learner's records: the sentence list with its
# export, deletion and re-check, and the daily work record with its day
# table. The windows implement SentenceListView and DailyRecordView and call
# into it.
add_library(vm_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DailyRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordDates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordMarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelectAllBoxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentenceExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentenceList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentenceListPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentenceRecheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkRecPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckedRow.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordsBar.h
)
target_link_libraries(vm_records PUBLIC vm_errstats vm_services vm_settings vm_startup vm_platform Qt6::Core)
vm_program_library(vm_records)
