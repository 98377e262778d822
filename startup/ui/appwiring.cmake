# The program's windows joined to the start-up and the shared services; the
# main program is built on it.
add_library(vm_app_wiring STATIC ${CMAKE_CURRENT_LIST_DIR}/AppWiring.cpp)
target_link_libraries(vm_app_wiring PUBLIC vm_environment vm_startup_ui vm_browser_ui
                                           Qt6::Widgets)

# The main program is declared after the window folders: link it once every
# folder has declared its targets.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
               CALL target_link_libraries velmora PRIVATE vm_app_wiring)
