# Window-free logic of the program's browser controls: which links are
# commands, which addresses may leave the program, how written pages are
# encoded, and the scripts that read a page's fields.
add_library(vm_browser STATIC
  ${CMAKE_CURRENT_LIST_DIR}/browser/BrowserCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser/BrowserLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser/PageScripts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser/WrittenPage.cpp
)
target_link_libraries(vm_browser PUBLIC vm_startup vm_services vm_settings vm_http Qt6::Core)
