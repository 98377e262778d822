# The packed data and engine archives: written by the build, unpacked by the
# program itself.
add_library(vm_archive STATIC ${CMAKE_CURRENT_LIST_DIR}/Archive.cpp)
target_link_libraries(vm_archive PUBLIC vm_platform PkgConfig::LIBARCHIVE)
