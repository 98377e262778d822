# The window-free side of the main bar and its suggestion pop-up: the fade
# numbers, the layout, the menu commands, the suggestion lists, the pop-up's
# page and the choice of a suggestion. The windows in ui/ hold the controls.
add_library(vm_checking_bar STATIC
  ${CMAKE_CURRENT_LIST_DIR}/bar/CollocationLookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar/MainBarFade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar/MainBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar/MainBarMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar/SuggestChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar/SuggestList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar/SuggestPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar/SuggestPlace.cpp
)
target_link_libraries(vm_checking_bar PUBLIC vm_checking vm_services vm_settings vm_startup vm_platform
                                             Qt6::Core)
