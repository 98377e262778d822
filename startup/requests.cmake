# The server request layer, one helper per server page, and the hidden-form
# page that posts a form through a browser control.
add_library(vm_requests STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ServerRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestBudget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HiddenFormPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebEngineLocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PeerAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.cpp
)
target_link_libraries(vm_requests PUBLIC vm_startup vm_http vm_settings vm_services)
