# The campus login window frmVLQLogin; its logic is window-free
# (vm_campus_login).

# Its pictures, drawn in code; the build writes them into the program
# folder's ui/.
set(_vm_campus_login_pictures vlqlogin_background.png)
vm_art_button_files(_vm_campus_login_pictures vlqlogin_button0 vlqlogin_button1)
vm_add_art_set(vm_campus_login
  ART ${CMAKE_CURRENT_LIST_DIR}/CampusLoginArt.cpp
  TOOL ${CMAKE_CURRENT_LIST_DIR}/CampusLoginArtTool.cpp
  FILES ${_vm_campus_login_pictures}
  COMMENT "Drawing the campus login's pictures into ui/")

add_library(vm_campus_login_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmVLQLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmVLQLogin.h
)
target_link_libraries(vm_campus_login_ui PUBLIC vm_campus_login vm_campus_login_art vm_startup_ui
                                                Qt6::Widgets)
add_dependencies(vm_campus_login_ui vm_campus_login_pictures)
vm_program_library(vm_campus_login_ui)
