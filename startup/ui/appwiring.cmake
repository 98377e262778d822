# The program's windows joined to the start-up and the shared services; the
# main program is built on it.
add_library(vm_app_wiring STATIC ${CMAKE_CURRENT_LIST_DIR}/AppWiring.cpp)
# The main bar's library is declared later, by the checking folder.
target_link_libraries(vm_app_wiring PUBLIC vm_environment vm_startup_ui vm_browser_ui
                                           vm_checking_ui vm_account vm_account_ui vm_campus_login_ui
                                           vm_records_ui vm_errstats_ui vm_lookup_ui vm_essay_ui vm_essay_topics_ui
                                           Qt6::Widgets)
