# The window-free logic of the settings window, the old-account login and
# import, and the feedback form: what the controls show, what Save writes,
# the checks and the page of a feedback send.
add_library(vm_settings_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AccountImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeedbackForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeedbackPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OldAccountLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SetupChoices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SetupSave.cpp
)
target_link_libraries(vm_settings_window PUBLIC vm_requests vm_settings vm_environment vm_skin
                                                vm_startup Qt6::Core)
vm_program_library(vm_settings_window)
