# Process services: start programs with an argument vector, watch and end
# the user's processes, wait for an exit code or for the end of a started
# program as an event.
add_library(vm_process STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessExitWatch.cpp
)
target_link_libraries(vm_process PUBLIC vm_platform Qt6::Core)
