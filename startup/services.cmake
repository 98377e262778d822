# Shared services: the page frame of generated HTML pages, the escaping of
# the values pages write, the installed stand-ins of the faces they name, and
# the message table.
add_library(vm_services STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HtmlFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HtmlText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageFonts.cpp
)
target_link_libraries(vm_services PUBLIC vm_startup vm_process Qt6::Core)
