# Process services: start programs with an argument vector, watch and end
# the user's processes, wait for an exit code.
add_library(vm_process STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessList.cpp
)
target_link_libraries(vm_process PUBLIC vm_platform Qt6::Core)
