# Downloads into a file with progress, cancel and time-outs (libcurl), on the
# calling thread.
add_library(vm_download STATIC ${CMAKE_CURRENT_LIST_DIR}/Download.cpp)
target_link_libraries(vm_download PUBLIC Qt6::Core PRIVATE vm_http PkgConfig::CURL)
