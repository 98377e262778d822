# The account windows: the settings window, the old-account login, the
# feedback form and the publisher's news window. Their logic is window-free
# (vm_settings_window); the windows hold the controls.

# Their pictures, drawn in code (Qt Gui only), written into the program
# folder's ui/ by the build.
set(_vm_account_pictures)
foreach(window setup synclogin feedback publisher)
  list(APPEND _vm_account_pictures account_${window}_background.png)
endforeach()
foreach(button cancel save import close send)
  vm_art_button_files(_vm_account_pictures account_button_${button})
endforeach()
vm_add_art_set(vm_account
  ART AccountArt.cpp
  TOOL AccountArtTool.cpp
  FILES ${_vm_account_pictures}
  COMMENT "Drawing the account windows' pictures into ui/")

add_library(vm_account_ui STATIC
  AccountPictures.cpp
  AccountWindows.cpp
  ClickLabel.cpp
  LiveOpacity.cpp
  frmFeedback.cpp
  frmPublisher.cpp
  frmSetup.cpp
  frmSyncLogin.cpp
)
target_link_libraries(vm_account_ui PUBLIC vm_settings_window vm_account vm_account_art
                                           vm_checking_ui vm_startup_ui vm_browser_ui Qt6::Widgets)
add_dependencies(vm_account_ui vm_account_pictures)
vm_program_library(vm_account_ui)
