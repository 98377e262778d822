# The essay window with its report and the first-text view. The check, the
# report page and the first-text page are window-free (vm_essay,
# vm_essay_report); the windows hold the controls.

# Their pictures, drawn in code with the art kit of start-up; the build
# writes them into the program folder's ui/.
set(_vm_essay_pictures essay_background.png essay_compare_background.png)
foreach(kind essay_button essay_command)
  vm_art_button_files(_vm_essay_pictures ${kind}0 ${kind}1 ${kind}2)
endforeach()
vm_add_art_set(vm_essay
  ART ${CMAKE_CURRENT_LIST_DIR}/EssayArt.cpp
  TOOL ${CMAKE_CURRENT_LIST_DIR}/EssayArtTool.cpp
  FILES ${_vm_essay_pictures}
  COMMENT "Drawing the essay windows' pictures into ui/")

add_library(vm_essay_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EssayInputBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmEssay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmEssayCompare.cpp
)
target_link_libraries(vm_essay_ui PUBLIC vm_essay_report vm_essay vm_essay_art vm_essay_topics_ui
                                         vm_checking_ui vm_startup_ui vm_browser_ui vm_account
                                         Qt6::Widgets)
add_dependencies(vm_essay_ui vm_essay_pictures)
vm_program_library(vm_essay_ui)
