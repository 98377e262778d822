# The collocation and example look-up without its window: the word-bank
# clients (local program and web engine), the part-of-speech codes, the web
# site lists with the remembered choices, the web searches and what the window
# takes over from the main bar. The window in ui/ holds the controls.
add_library(vm_lookup STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lookup/CollectItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/LocalWordBankClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/LookupOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/MainBarPrefill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/WebSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/WebSourceLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/WebWordBankClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/WordBankEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup/WordBankSteps.cpp
)
target_link_libraries(vm_lookup PUBLIC
  vm_checking_bar vm_checking vm_browser vm_requests vm_settings vm_services vm_skin vm_process
  vm_startup vm_platform Qt6::Core)
vm_program_library(vm_lookup)
