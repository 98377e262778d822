# The campus login window frmVLQLogin; its logic is window-free
# (vm_campus_login).

# Its pictures, drawn in code; the build writes them into the program
# folder's ui/.
add_library(vm_campus_login_art STATIC ${CMAKE_CURRENT_LIST_DIR}/CampusLoginArt.cpp)
target_link_libraries(vm_campus_login_art PUBLIC vm_skin_art Qt6::Gui)

add_executable(vm_campus_login_art_tool ${CMAKE_CURRENT_LIST_DIR}/CampusLoginArtTool.cpp)
target_link_libraries(vm_campus_login_art_tool PRIVATE vm_campus_login_art)
set(_vm_campus_login_pictures vlqlogin_background.png)
vm_art_button_files(_vm_campus_login_pictures vlqlogin_button0 vlqlogin_button1)
vm_add_art_pictures(vm_campus_login_pictures TOOL vm_campus_login_art_tool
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
