# The campus edition's login without its window: the server look-up, the
# login on the campus server and the remembered vlqcert.set. The window
# (account/ui/campuslogin.cmake) implements CampusLoginView and calls it.
add_library(vm_campus_login STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CampusCert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CampusLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CampusCert.h
  ${CMAKE_CURRENT_LIST_DIR}/CampusLogin.h
  ${CMAKE_CURRENT_LIST_DIR}/CampusLoginView.h
)
target_link_libraries(vm_campus_login PUBLIC vm_requests vm_settings vm_environment vm_services
                                             vm_secretbox Qt6::Core)
vm_program_library(vm_campus_login)
