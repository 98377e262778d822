# The error-statistics window and the error-sentence window. Their logic and
# pages are window-free (vm_errstats, records/errstats.cmake).

# The pictures of these windows, drawn in code (Qt Gui only).
add_library(vm_errstats_art STATIC ${CMAKE_CURRENT_LIST_DIR}/ErrStatsArt.cpp)
target_link_libraries(vm_errstats_art PUBLIC Qt6::Gui)

# The build writes them into the program folder's ui/; cmake --install ships
# them there.
add_executable(vm_errstats_art_tool ${CMAKE_CURRENT_LIST_DIR}/ErrStatsArtTool.cpp)
target_link_libraries(vm_errstats_art_tool PRIVATE vm_errstats_art)
set(_vm_errstats_pictures errlist_background.png errlist_button_off.png errlist_button_over.png
    errlist_button_on.png errsentence_title.png errsentence_background.png folder-off.gif
    folder-on.gif)
list(TRANSFORM _vm_errstats_pictures PREPEND ${VELMORA_PROGRAM_DIR}/ui/)
add_custom_command(OUTPUT ${_vm_errstats_pictures}
  COMMAND vm_errstats_art_tool ${VELMORA_PROGRAM_DIR}/ui
  DEPENDS vm_errstats_art_tool
  COMMENT "Drawing the error statistics' pictures into ui/" VERBATIM)
add_custom_target(vm_errstats_pictures ALL DEPENDS ${_vm_errstats_pictures})
install(FILES ${_vm_errstats_pictures} DESTINATION ui)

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
