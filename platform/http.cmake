# HTTP transport over libcurl: requests on a worker thread waited for with
# the event loop running, a shared connection pool, time-outs, and the
# libcurl set-up every transfer shares.
find_package(Threads REQUIRED)
add_library(vm_http STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CurlTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp
)
target_link_libraries(vm_http PUBLIC Qt6::Core PRIVATE vm_platform PkgConfig::CURL Threads::Threads)
