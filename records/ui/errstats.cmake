# The error-statistics window and the error-sentence window. Their logic and
# pages are window-free (vm_errstats, records/errstats.cmake).

# The pictures of these windows, drawn in code with the art kit of start-up;
# the build writes them into the program folder's ui/.
set(_vm_errstats_pictures errlist_background.png errsentence_title.png
    errsentence_background.png folder-off.gif folder-on.gif)
vm_art_button_files(_vm_errstats_pictures errlist_button)
vm_add_art_set(vm_errstats
  ART ${CMAKE_CURRENT_LIST_DIR}/ErrStatsArt.cpp
  TOOL ${CMAKE_CURRENT_LIST_DIR}/ErrStatsArtTool.cpp
  FILES ${_vm_errstats_pictures}
  COMMENT "Drawing the error statistics' pictures into ui/")

add_library(vm_errstats_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ErrStatsPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorStatisticsInstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmErrList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmErrSentence.cpp
)
target_link_libraries(vm_errstats_ui PUBLIC vm_errstats vm_errstats_art vm_checking_ui vm_startup_ui
                                            vm_browser_ui Qt6::Widgets)
add_dependencies(vm_errstats_ui vm_errstats_pictures)
vm_program_library(vm_errstats_ui)
