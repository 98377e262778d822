# The check code of every engine call and the scrambling of the local
# engine's result page; window-free, shared by the clients and the engines.
add_library(vm_checkcodes STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EngineCheckCode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultScrambler.cpp
)
target_link_libraries(vm_checkcodes PUBLIC vm_platform Qt6::Core)
