# The collocation and example look-up window frmCollocation. Its logic is
# window-free (vm_lookup, records/lookup.cmake).

# The window's pictures, drawn in code with the art kit; the build writes
# them into the program folder's ui/.
set(_vm_lookup_pictures lookup_background.png lookup_arrow.png)
foreach(index RANGE 0 3)
  list(APPEND _vm_lookup_pictures lookup_tab${index}_on.png lookup_tab${index}_off.png)
endforeach()
vm_art_button_files(_vm_lookup_pictures lookup_button0 lookup_button1)
vm_add_art_set(vm_lookup
  ART ${CMAKE_CURRENT_LIST_DIR}/LookupArt.cpp
  TOOL ${CMAKE_CURRENT_LIST_DIR}/LookupArtTool.cpp
  FILES ${_vm_lookup_pictures}
  COMMENT "Drawing the look-up window's pictures into ui/")

add_library(vm_lookup_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LookupInstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmCollocation.cpp
)
target_link_libraries(vm_lookup_ui PUBLIC vm_lookup vm_lookup_art vm_checking_ui vm_startup_ui
                                          vm_browser_ui Qt6::Widgets)
add_dependencies(vm_lookup_ui vm_lookup_pictures)
vm_program_library(vm_lookup_ui)
