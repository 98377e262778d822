# The packed data and engine archives: written by the build, unpacked by the
# program itself; the all-or-nothing folder changes that unpacking and
# updates make.
add_library(vm_archive STATIC ${CMAKE_CURRENT_LIST_DIR}/Archive.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/FolderAt.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/FolderMerge.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/InstallRecovery.cpp)
target_link_libraries(vm_archive PUBLIC vm_platform PkgConfig::LIBARCHIVE)
