# The sentence list, its export layout dialog and the daily record. Their
# logic and pages are window-free (vm_records, records/records.cmake).

# The pictures of these windows, drawn in code (Qt Gui only) with the art kit
# of start-up; the build writes them into the program folder's ui/.
set(_vm_sentences_pictures sentences_background.png diary_background.png
    bindselect_background.png records_check_off.png records_check_on.png)
foreach(key export delete analyse listdays ok cancel)
  vm_art_button_files(_vm_sentences_pictures records_button_${key})
endforeach()
vm_add_art_set(vm_sentences
  ART ${CMAKE_CURRENT_LIST_DIR}/SentencesArt.cpp
  TOOL ${CMAKE_CURRENT_LIST_DIR}/SentencesArtTool.cpp
  FILES ${_vm_sentences_pictures}
  COMMENT "Drawing the record windows' pictures into ui/")

add_library(vm_records_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MainBarRecordsBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordListWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentencesPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmBindSelect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmDiary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmSentences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentencesLayout.h
)
target_link_libraries(vm_records_ui PUBLIC vm_records vm_sentences_art vm_checking_ui vm_startup_ui
                                           vm_browser_ui Qt6::Widgets)
add_dependencies(vm_records_ui vm_sentences_pictures)
vm_program_library(vm_records_ui)
