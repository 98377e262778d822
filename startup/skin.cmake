# Window-free logic of the skinned windows and the window helpers: fades as
# numbers, twips, key filters, the e-mail test, the message box's layout and
# the word-bank query.
add_library(vm_skin STATIC
  ${CMAKE_CURRENT_LIST_DIR}/skin/FadeState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin/InputFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin/MessageLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin/Twips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin/WordBankQuery.cpp
)
target_link_libraries(vm_skin PUBLIC vm_startup vm_platform Qt6::Core)
