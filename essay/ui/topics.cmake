# The topic chooser, the own-topic dialog and the essay list. Their logic and
# pages are window-free (vm_essay_topics, essay/topics.cmake); the windows
# hold the controls.

# Their pictures, drawn in code with the art kit of start-up; the build
# writes them into the program folder's ui/.
set(_vm_essay_topics_pictures topics_background.png owntopic_background.png
    collect_background.png collect_check0.png collect_check1.png)
foreach(kind chooser collect)
  vm_art_button_files(_vm_essay_topics_pictures ${kind}_button0 ${kind}_button1 ${kind}_button2)
endforeach()
vm_add_art_set(vm_essay_topics
  ART ${CMAKE_CURRENT_LIST_DIR}/TopicsArt.cpp
  TOOL ${CMAKE_CURRENT_LIST_DIR}/TopicsArtTool.cpp
  FILES ${_vm_essay_topics_pictures}
  COMMENT "Drawing the topic chooser's and the essay list's pictures into ui/")

add_library(vm_essay_topics_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EssayTopicsWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmEssayCollect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmEssayInputEdu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmEssayInputForm.cpp
)
target_link_libraries(vm_essay_topics_ui PUBLIC vm_essay_topics vm_essay_topics_art vm_checking_ui
                                                vm_startup_ui vm_browser_ui vm_account Qt6::Widgets)
add_dependencies(vm_essay_topics_ui vm_essay_topics_pictures)
vm_program_library(vm_essay_topics_ui)
