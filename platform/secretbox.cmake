# Per-user protection of stored secrets (libsodium secretbox).
add_library(vm_secretbox STATIC ${CMAKE_CURRENT_LIST_DIR}/SecretBox.cpp)
target_link_libraries(vm_secretbox PUBLIC vm_platform PkgConfig::SODIUM)
